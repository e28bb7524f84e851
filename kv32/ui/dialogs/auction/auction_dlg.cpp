/*
 * CAuctionDlg is a view of KvAuctionForm. Every notification calls a form method and then After,
 * which runs Show and then moves the focus if the form asks for it. Show copies the form's
 * per-control state (list items, selection, check, text, enabled) into the widgets and refreshes
 * the grid, which is attached to the form's cells. m_bSyncing is set during those writes so that
 * the change, kill-focus and click notifications they cause are not sent back to the form. The
 * primary and buy-back subclasses only fix the kind, and KvRunAuctionDialog picks one of them.
 */
#include "kv32/ui/dialogs/auction/auction_dlg.h"

#include <QComboBox>

#include <algorithm>
#include <iterator>

#include "fw/ui/text.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/ui/dialogs/auction/dialog_grid.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kvcore/controls/num_exchange.h"
#include "kvcore/ui/num_edit_widget.h"

namespace {

// kEdits are the edits whose Change notifications go to the form's Type; Show writes their text,
// and that of kValues, only when it differs.
constexpr uint32_t kEdits[] = { IDC_AU_MIN, IDC_AU_MAX, IDC_AU_INCREMENT, IDC_AU_PRICE };
// Statics whose text the form may empty.
constexpr uint32_t kValues[] = { IDC_AU_ORDERS, IDC_AU_BID_QTY, IDC_AU_MKT_QTY, IDC_AU_CONVERTED };

} // namespace

CAuctionDlg::CAuctionDlg(KvAuctionKind kind, QWidget* parent)
    : CKvDialog(Kv32AuctionDialog(IDD_AUCTION), parent)
    , m_form(kind)
{
    fw::CommandMap& map = commands();
    map.onNotify(IDC_AU_BOARD, fw::Notify::SelChange, [this] {
        m_form.SelectBoard(curSel(IDC_AU_BOARD));
        After();
    });
    map.onNotify(IDC_AU_SECURITY, fw::Notify::SelChange, [this] {
        m_form.SelectSecurity(curSel(IDC_AU_SECURITY));
        After();
    });
    for (uint32_t id : kEdits)
        map.onNotify(id, fw::Notify::Change, [this, id] {
            if (m_bSyncing)
                return;
            m_form.Type(id, itemText(id));
            After();
        });
    // Only the price field reports losing the focus to the form.
    map.onNotify(IDC_AU_PRICE, fw::Notify::KillFocus, [this] {
        if (m_bSyncing)
            return;
        m_form.Leave(IDC_AU_PRICE);
        After();
    });
    for (uint32_t id : { uint32_t(IDC_AU_YIELD), uint32_t(IDC_AU_CALCULATE) })
        map.onNotify(id, fw::Notify::Clicked, [this, id] {
            if (m_bSyncing)
                return;
            m_form.Click(id);
            After();
        });
    map.onNotify(IDC_AU_MOF, fw::Notify::Clicked, [this] { OpenDeal(); });
    map.onNotify(
        IDC_AU_EXPORT, fw::Notify::Clicked, [this] { m_grid.ExportCsv(m_form.Traits().firstTitleId); });
}

CAuctionDlg::~CAuctionDlg() = default;

// The grid and the number widgets are attached before the form's Init, so the first After writes
// into the final widgets. The caption is replaced only when the form gives a non-empty one.
bool CAuctionDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    if (const std::string caption = m_form.Caption(); !caption.empty())
        setWindowTitle(fw::toQt(caption));
    m_grid.Attach(*this, IDC_AU_GRID, m_form.Cells(), m_form.Traits().side);
    m_grid.Init(kAuctionInitialRows, kAuctionColumns, m_form.Traits().firstTitleId);
    AttachNumEdits();
    m_form.Init();
    After();
    return true;
}

// The two size edits take whole numbers only; the increment and the limit keep their own decimals.
void CAuctionDlg::AttachNumEdits()
{
    m_limitEdit.SetMaxDigits(kAuctionLimitWidth);
    // Only a buy-back's limit may be negative.
    m_limitEdit.SetMin(m_form.Traits().signedPrice ? -2147483648.0 : 0.0);
    AttachNumEdit(IDC_AU_PRICE, m_limitEdit);
    for (CDblEdit* size : { &m_minEdit, &m_maxEdit }) {
        size->SetDecMax(0);
        size->SetMaxDigits(kAuctionSizeDigits);
    }
    m_incrementEdit.SetMaxDigits(kAuctionSizeDigits);
    AttachNumEdit(IDC_AU_MIN, m_minEdit);
    AttachNumEdit(IDC_AU_MAX, m_maxEdit);
    AttachNumEdit(IDC_AU_INCREMENT, m_incrementEdit);
}

// A missing control, or one that is already a number widget, is left alone. The control's enabled
// state is read before the replacement and applied to the new widget.
void CAuctionDlg::AttachNumEdit(uint32_t id, CBaseNumEdit& edit)
{
    if (item(id) == nullptr || itemAs<KvNumEditWidget>(id) != nullptr)
        return;
    ExchangeNumControl(edit, itemText(id), true);
    edit.Clear();
    const bool enabled = isItemEnabled(id);
    setItemWidget(id, std::make_unique<KvNumEditWidget>(edit));
    enableItem(id, enabled);
}

// Nothing happens unless the number of decimals has changed. A blank limit is cleared again after
// SetDecMax so that it stays blank, and the field is repainted.
void CAuctionDlg::ShowLimitFormat()
{
    const int decimals = m_form.LimitDecimals();
    if (decimals == m_nLimitDecimals)
        return;
    m_nLimitDecimals = decimals;
    const bool blank = m_limitEdit.IsBlank();
    m_limitEdit.SetDecMax(decimals);
    if (blank)
        m_limitEdit.Clear();
    if (QWidget* w = item(IDC_AU_PRICE))
        w->update();
}

void CAuctionDlg::onOK()
{
    endDialog(fw::IDCANCEL);
}

void CAuctionDlg::OpenDeal()
{
    CNegDealDlg deal(m_form.Traits().side, -1, this);
    deal.doModal();
}

// Combo boxes are rebuilt only when their item texts differ from the form's. Each item gets its
// data from c.data, or 0 where c.data is shorter. The selection is set only when it differs. The
// two labels take text only when the form gives a non-empty one. Every listed control gets its
// enabled state.
void CAuctionDlg::Show()
{
    m_bSyncing = true;
    ShowLimitFormat();
    for (const auto& [id, c] : m_form.Controls()) {
        QWidget* w = item(id);
        if (w == nullptr)
            continue;
        if (qobject_cast<QComboBox*>(w) != nullptr) {
            // For example, a board list of 3 items whose texts all match is left as it is and
            // keeps its state.
            bool same = itemCount(id) == static_cast<int>(c.items.size());
            for (int i = 0; same && i < itemCount(id); ++i)
                same = itemString(id, i) == c.items[static_cast<size_t>(i)];
            if (!same) {
                setRedraw(id, false);
                resetContent(id);
                for (size_t i = 0; i < c.items.size(); ++i) {
                    addString(id, c.items[i]);
                    setItemData(
                        id, static_cast<int>(i), i < c.data.size() ? static_cast<uint64_t>(c.data[i]) : 0);
                }
                setRedraw(id, true);
            }
            if (curSel(id) != c.sel)
                setCurSel(id, c.sel);
        } else if (id == IDC_AU_YIELD) {
            checkButton(id, c.checked ? 1 : 0);
        } else if (std::find(std::begin(kEdits), std::end(kEdits), id) != std::end(kEdits)
            || std::find(std::begin(kValues), std::end(kValues), id) != std::end(kValues)) {
            if (itemText(id) != c.text)
                setItemText(id, c.text);
        } else if ((id == IDC_AU_PRICE_LABEL || id == IDC_AU_CONVERTED_LABEL) && !c.text.empty()) {
            setItemText(id, c.text);
        }
        enableItem(id, c.enabled);
    }
    m_bSyncing = false;
    // The grid is refreshed after m_bSyncing is cleared.
    m_grid.Refresh();
}

// The focus move is wrapped in m_bSyncing because leaving the price field would otherwise send a
// Leave to the form.
void CAuctionDlg::After()
{
    Show();
    if (const uint32_t focus = m_form.TakeFocus(); focus != 0 && item(focus) != nullptr) {
        m_bSyncing = true;
        gotoItem(focus);
        m_bSyncing = false;
    }
}

CPrimaryAuctionDlg::CPrimaryAuctionDlg(QWidget* parent)
    : CAuctionDlg(KvAuctionKind::Primary, parent)
{
}

CPrimaryAuctionDlg::~CPrimaryAuctionDlg() = default;

CBuyBackAuctionDlg::CBuyBackAuctionDlg(QWidget* parent)
    : CAuctionDlg(KvAuctionKind::BuyBack, parent)
{
}

CBuyBackAuctionDlg::~CBuyBackAuctionDlg() = default;

// Every kind other than Primary opens the buy-back dialog.
int KvRunAuctionDialog(KvAuctionKind kind)
{
    if (kind == KvAuctionKind::Primary) {
        CPrimaryAuctionDlg dlg;
        return dlg.doModal();
    }
    CBuyBackAuctionDlg dlg;
    return dlg.doModal();
}
