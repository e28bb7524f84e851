/*
 * Runs the order withdraw dialog. It is prefilled from one order of the order table, and each of
 * board, security, account, firm and user can be switched to "All". On OK, ResolveWithdraw
 * receives a snapshot of the controls from Screen. Its result either names an error and a field to
 * focus, or gives criteria that become a withdraw record sent by VORLTransaction. A few rule
 * methods keep the controls consistent: AccountRule can uncheck "All firms" and re-run AllClicked,
 * and OrderNumberRule enables the order number only for the "All" combinations that
 * WithdrawOrderNumberEnabled allows. KvPaintOrderSide is free-standing and colours any widget by
 * side.
 */
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"

#include <QApplication>
#include <QKeyEvent>

#include "fw/core/msgbox.h"
#include "fw/ui/dataexchange.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/app/session_core.h"
#include "kvcore/ui/num_edit_widget.h"

namespace {

// Ties each "All" check box to the list it disables and to that list's label.
struct AllBox {
    uint32_t box, list, label;
};
// AllClicked compares an index with kAllAccount, and AccountRule passes kAllFirm, so the row order
// must agree with those constants.
constexpr AllBox kAll[kWithdrawAllCount] = {
    { IDC_WD_ALL_BOARD, IDC_ORD_BOARD, IDC_WD_BOARD_LABEL },
    { IDC_WD_ALL_SECURITY, IDC_WD_SECURITY, IDC_WD_SECURITY_LABEL },
    { IDC_WD_ALL_ACCOUNT, IDC_ORD_ACCOUNT, IDC_WD_ACCOUNT_LABEL },
    { IDC_WD_ALL_FIRM, IDC_ORD_FIRM, IDC_WD_FIRM_LABEL },
    { IDC_WD_ALL_USER, IDC_ORD_USER, IDC_WD_USER_LABEL },
};

} // namespace

void KvPaintOrderSide(QWidget& dialog, char side)
{
    // Starting from the application palette means that a side other than 'B' or 'S', or the option
    // turned off, brings back the standard colours even after an earlier paint.
    QPalette palette = QApplication::palette(&dialog);
    const CSession* session = KvSession();
    if (session != nullptr && session->m_settings.options.orderColor != 0 && (side == 'B' || side == 'S')) {
        const fw::Color c = side == 'B' ? session->m_colour1 : session->m_colour2;
        const QColor colour(c.red(), c.green(), c.blue());
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Button, colour);
    }
    // Without auto-fill, the Window colour of the palette would not paint the dialog's background.
    dialog.setAutoFillBackground(true);
    dialog.setPalette(palette);
}

CWithdrawDlg::CWithdrawDlg(int orderRow, QWidget* parent)
    : CKvDialog(Kv32OrderDialog(IDD_WITHDRAW), parent)
{
    COrderTable& orders = KvTables().orders;
    // A row outside the table leaves every string empty and both sides unchecked, so the dialog
    // opens blank.
    if (orderRow >= 0 && orderRow < orders.GetCount()) {
        const COrderRec& o = *orders.GetRec(orderRow);
        m_sNumber = std::to_string(o.nOrderNo);
        m_sBoardName = o.szBoardName;
        m_sSecurity = o.szSecurity;
        m_sUserCode = o.szUser;
        // The side is found by comparing the order's text with the side strings; text that matches
        // neither leaves both flags false.
        m_bBuy = std::string(o.szBuySell) == Kv32TradingString(IDS_SIDE_BUY);
        m_bSell = std::string(o.szBuySell) == Kv32TradingString(IDS_SIDE_SELL);
    }
    commands().onNotify(IDC_ORD_BOARD, fw::Notify::SelChange, [this] { BoardChanged(); });
    for (int i = 0; i < kWithdrawAllCount; ++i)
        commands().onNotify(kAll[i].box, fw::Notify::Clicked, [this, i] { AllClicked(i); });
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::SelChange, [this] {
        AccountRule();
        ShowAccountName();
    });
    // While the account has the focus, its name is on the status bar; losing the focus restores
    // the bar's earlier text.
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::SetFocus, [this] { ShowAccountName(); });
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
    commands().onNotify(IDC_ORD_FIRM, fw::Notify::SelChange, [this] { FirmChanged(); });
    commands().onNotify(IDC_ORD_BUY, fw::Notify::Clicked, [this] { PaintSide(); });
    commands().onNotify(IDC_ORD_SELL, fw::Notify::Clicked, [this] { PaintSide(); });
}

void CWithdrawDlg::PaintSide()
{
    KvPaintOrderSide(
        *this, WithdrawSide(isButtonChecked(IDC_ORD_BUY) != 0, isButtonChecked(IDC_ORD_SELL) != 0));
}

void CWithdrawDlg::doDataExchange(fw::DataExchange& dx)
{
    CKvDialog::doDataExchange(dx);
    DDX_Control(dx, IDC_ORD_NUMBER, m_number, true);
    DDX_Value(dx, IDC_ORD_NUMBER, m_sNumber);
}

bool CWithdrawDlg::onInitDialog()
{
    m_number.SetMaxDigits(12);
    CKvDialog::onInitDialog();
    m_number.SetThousandSeparator(0); // an order number is read as it is written in the windows
    if (m_sNumber.empty())
        m_number.Clear();
    else
        m_number.SetValue(static_cast<double>(std::stoull(m_sNumber)));
    for (const std::string& name : BoardTable().FillList())
        addString(IDC_ORD_BOARD, name);
    // The board is selected before BoardChanged so that the security list belongs to the order's
    // board; only then can the order's security be found in it.
    setCurSel(IDC_ORD_BOARD, findStringExact(IDC_ORD_BOARD, -1, m_sBoardName));
    BoardChanged();
    setCurSel(IDC_WD_SECURITY, findStringExact(IDC_WD_SECURITY, -1, m_sSecurity));
    for (const std::string& name : ParticipantTable().FillBrokerNames())
        addString(IDC_ORD_FIRM, name);
    // The firm starts unselected, so the user list stays empty until a firm is picked and
    // FirmChanged runs.
    setCurSel(IDC_ORD_FIRM, -1);
    std::vector<std::string> accounts;
    int selected = -1;
    if (CTrAccLocalArray* local = GetCurrentSessionData();
        local != nullptr && local->FillList(accounts, selected, ""))
        for (const std::string& a : accounts)
            addString(IDC_ORD_ACCOUNT, a);
    setCurSel(IDC_ORD_ACCOUNT, -1);
    checkButton(IDC_ORD_BUY, m_bBuy ? 1 : 0);
    checkButton(IDC_ORD_SELL, m_bSell ? 1 : 0);
    checkButton(IDC_ORD_CONFIRM, ps != nullptr && ps->m_bConfirm != 0 ? 1 : 0);
    // The rules run last because they read the checks and texts set above.
    AccountRule();
    OrderNumberRule();
    PaintSide();
    return true;
}

void CWithdrawDlg::BoardChanged()
{
    const std::string previous = itemText(IDC_WD_SECURITY);
    resetContent(IDC_WD_SECURITY);
    for (const std::string& name : WithdrawSecurityNames(curSel(IDC_ORD_BOARD)))
        addString(IDC_WD_SECURITY, name);
    // A previous security that the new board does not list gives -1 and leaves nothing selected.
    // OK is disabled while the board lists no securities.
    setCurSel(IDC_WD_SECURITY, previous.empty() ? -1 : findStringExact(IDC_WD_SECURITY, -1, previous));
    enableItem(fw::kIdOk, itemCount(IDC_WD_SECURITY) > 0);
}

void CWithdrawDlg::AllClicked(int which)
{
    const bool all = isButtonChecked(kAll[which].box) != 0;
    enableItem(kAll[which].list, !all);
    enableItem(kAll[which].label, !all);
    // Only the account box feeds AccountRule; every box feeds OrderNumberRule.
    if (which == kAllAccount)
        AccountRule();
    OrderNumberRule();
}

void CWithdrawDlg::OrderNumberRule()
{
    bool all[kWithdrawAllCount];
    for (int i = 0; i < kWithdrawAllCount; ++i)
        all[i] = isButtonChecked(kAll[i].box) != 0;
    const bool enabled = WithdrawOrderNumberEnabled(all);
    enableItem(IDC_ORD_NUMBER, enabled);
    enableItem(IDC_WD_NUMBER_LABEL, enabled);
}

void CWithdrawDlg::AccountRule()
{
    const bool enabled
        = WithdrawAllFirmsEnabled(isButtonChecked(IDC_WD_ALL_ACCOUNT) != 0, itemText(IDC_ORD_ACCOUNT));
    // When "All firms" becomes unavailable while it is checked, it is unchecked. AllClicked then
    // re-enables the firm list and its label and re-checks the order number rule. AllClicked with
    // kAllFirm does not call AccountRule again, so there is no loop.
    if (!enabled && isButtonChecked(IDC_WD_ALL_FIRM) != 0) {
        checkButton(IDC_WD_ALL_FIRM, 0);
        AllClicked(kAllFirm);
    }
    enableItem(IDC_WD_ALL_FIRM, enabled);
}

void CWithdrawDlg::FirmChanged()
{
    resetContent(IDC_ORD_USER);
    const std::string firm = itemText(IDC_ORD_FIRM);
    if (firm.empty())
        return;
    // The user list holds the traders of the chosen firm. The opened order's user is selected when
    // that user's name is in the list; otherwise nothing is selected.
    for (const std::string& name : TraderTable().FillNamesOfFirm(firm.c_str()))
        addString(IDC_ORD_USER, name);
    const int user = TraderTable().FindByCode(m_sUserCode.c_str());
    setCurSel(
        IDC_ORD_USER, user < 0 ? -1 : findStringExact(IDC_ORD_USER, -1, TraderTable().GetRec(user)->szName));
}

void CWithdrawDlg::ShowAccountName()
{
    std::string name;
    if (CTrAccLocalArray* local = GetCurrentSessionData())
        local->FindName(itemText(IDC_ORD_ACCOUNT), name);
    m_statusPrompt.Show(name);
}

CWithdrawScreen CWithdrawDlg::Screen()
{
    CWithdrawScreen s;
    for (int i = 0; i < kWithdrawAllCount; ++i)
        s.all[i] = isButtonChecked(kAll[i].box) != 0;
    s.boardName = itemText(IDC_ORD_BOARD);
    s.security = itemText(IDC_WD_SECURITY);
    s.account = itemText(IDC_ORD_ACCOUNT);
    s.firmName = itemText(IDC_ORD_FIRM);
    s.userName = itemText(IDC_ORD_USER);
    // A disabled order number field gives an empty number, so ResolveWithdraw sees no number when
    // the "All" settings rule one out.
    s.orderNo = isItemEnabled(IDC_ORD_NUMBER) ? m_number.GetUnFormatedString() : std::string();
    s.buy = isButtonChecked(IDC_ORD_BUY) != 0;
    s.sell = isButtonChecked(IDC_ORD_SELL) != 0;
    return s;
}

void CWithdrawDlg::FocusField(KvWithdrawField field)
{
    // A field without an entry here moves no focus.
    static constexpr struct {
        KvWithdrawField field;
        uint32_t id;
    } kIds[] = { { KvWithdrawField::Board, IDC_ORD_BOARD }, { KvWithdrawField::Security, IDC_WD_SECURITY },
        { KvWithdrawField::Account, IDC_ORD_ACCOUNT }, { KvWithdrawField::Firm, IDC_ORD_FIRM },
        { KvWithdrawField::User, IDC_ORD_USER }, { KvWithdrawField::OrderNo, IDC_ORD_NUMBER },
        { KvWithdrawField::Buy, IDC_ORD_BUY } };
    for (const auto& k : kIds)
        if (k.field == field)
            gotoItem(k.id);
}

void CWithdrawDlg::onOK()
{
    const CWithdrawResolution r = ResolveWithdraw(Screen());
    if (r.error != KvWithdrawError::None) {
        // Any error kind not handled in the switch falls back to the generic invalid-value
        // message.
        uint32_t message = IDS_ORD_INVALID_VALUE;
        switch (r.error) {
        case KvWithdrawError::InvalidSecurity:
            message = IDS_ORD_INVALID_SECURITY;
            break;
        case KvWithdrawError::UnknownFirm:
            message = IDS_ORD_UNKNOWN_FIRM;
            break;
        case KvWithdrawError::UnknownUser:
            message = IDS_ORD_UNKNOWN_USER;
            break;
        case KvWithdrawError::NoSide:
            message = IDS_ORD_NO_SIDE;
            break;
        default:
            break;
        }
        KvMessageBox(Kv32OrderDialogString(message), fw::MB_ICONSTOP);
        FocusField(r.focus);
        return;
    }
    std::string record = KvOrderWithdrawRecord(KvRequestUser(), r.criteria);
    // An empty record is reported as an invalid value, and the dialog stays open.
    if (record.empty()) {
        KvMessageBox(Kv32OrderDialogString(IDS_ORD_INVALID_VALUE), fw::MB_ICONSTOP);
        return;
    }
    // The question is asked only while the Confirm box is checked; any answer but Yes keeps the
    // dialog open.
    if (isButtonChecked(IDC_ORD_CONFIRM) != 0
        && AreYouShureEx(true, Kv32OrderDialogString(IDS_ORD_WITHDRAW_QUESTION)) != fw::IDYES)
        return;
    // The dialog closes only when the transaction call returns nonzero; otherwise it stays open
    // with the same criteria.
    if (VORLTransaction(138, record.data(), static_cast<int>(record.size()), 1) != 0)
        endDialog(fw::IDOK);
}

void CWithdrawDlg::keyPressEvent(QKeyEvent* event)
{
    // F5 jumps to the security and F6 to the account; other keys go to the base dialog.
    if (event->key() == Qt::Key_F5) {
        gotoItem(IDC_WD_SECURITY);
        return;
    }
    if (event->key() == Qt::Key_F6) {
        gotoItem(IDC_ORD_ACCOUNT);
        return;
    }
    CKvDialog::keyPressEvent(event);
}
