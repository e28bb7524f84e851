/*
 * Edits the warning, hard and order limits of one cash limit row and sends them as one transaction
 * of the row's kind. Each limit field gets a whole-number edit filled from the row. When the
 * user's rights allow only the order limit, the other fields and options are locked. OK collects
 * the screen and lets CheckLimits name the first bad field. A valid screen is sent, but a kind
 * other than firm, user or account closes without sending.
 */
#include "kv32/ui/dialogs/supervision/set_limits_dlg.h"

#include "fw/core/msgbox.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/controls/num_exchange.h"
#include "kvcore/ui/num_edit_widget.h"

CSetLimitsDlg::CSetLimitsDlg(const CCashLimitRow& row, int kind, QWidget* parent)
    : CKvDialog(Kv32SupervisionADialog(IDD_SET_LIMITS), parent)
    , m_row(row)
    , m_nKind(kind)
{
}

bool CSetLimitsDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setItemText(IDC_SL_CASH_POOL, m_row.cashPool);
    // The order limit travels without a sign.
    m_orderEdit.SetMinVal(0);
    AttachLimitEdit(IDC_SL_WARN, m_warnEdit, m_row.warn);
    AttachLimitEdit(IDC_SL_HARD, m_hardEdit, m_row.hard);
    AttachLimitEdit(IDC_SL_ORDER, m_orderEdit, m_row.order);
    // Logging a warning starts on and allowing a breach starts off, whatever the row holds.
    checkButton(IDC_SL_LOG_WARN, 1);
    checkButton(IDC_SL_ALLOW_BREACH, 0);
    m_bOnlyOrderLimit = LimitsOnlyOrderLimit(m_nKind, KvTables().rights.GetValue(kUserLimitsRightType));
    if (m_bOnlyOrderLimit)
        for (uint32_t id : { IDC_SL_WARN, IDC_SL_HARD, IDC_SL_LOG_WARN, IDC_SL_ALLOW_BREACH })
            enableItem(id, false);
    return true;
}

void CSetLimitsDlg::AttachLimitEdit(uint32_t id, CSignDblEdit& edit, const std::optional<long long>& value)
{
    // The number edit is put in once. Every call clears it and writes the row's value as LimitText
    // renders it, an empty optional included.
    if (item(id) != nullptr && itemAs<KvNumEditWidget>(id) == nullptr) {
        ExchangeNumControl(edit, std::string(), true);
        edit.SetDecMax(0);
        edit.SetMaxDigits(kLimitDigits);
        edit.SetThousandSeparator('\0');
        setItemWidget(id, std::make_unique<KvNumEditWidget>(edit));
    }
    edit.Clear();
    setItemText(id, LimitText(value));
}

void CSetLimitsDlg::onOK()
{
    CLimitsScreen s;
    s.cashPool = itemText(IDC_SL_CASH_POOL);
    s.warn = itemText(IDC_SL_WARN);
    s.hard = itemText(IDC_SL_HARD);
    s.order = itemText(IDC_SL_ORDER);
    s.logWarn = isButtonChecked(IDC_SL_LOG_WARN) != 0;
    s.allowBreach = isButtonChecked(IDC_SL_ALLOW_BREACH) != 0;
    s.onlyOrderLimit = m_bOnlyOrderLimit;
    const KvLimitsField bad = CheckLimits(s);
    if (bad != KvLimitsField::None) {
        // Only a warning above the hard limit has its own message; every other bad field shows the
        // invalid-value text.
        const bool order = bad == KvLimitsField::WarnAboveHard;
        KvMessageBox(order ? Kv32SupervisionAString(IDS_SL_WARN_ABOVE_HARD) : Kv32DealDialogString(IDS_INVALID_VALUE),
            fw::MB_ICONSTOP);
        // Indexed by the KvLimitsField value cast to int, so its order must match the enum's.
        constexpr uint32_t kFieldIds[]
            = { 0, IDC_SL_CASH_POOL, IDC_SL_WARN, IDC_SL_HARD, IDC_SL_ORDER, IDC_SL_WARN };
        gotoItem(kFieldIds[static_cast<int>(bad)]);
        return;
    }
    if (m_nKind != kLimitFirm && m_nKind != kLimitUser && m_nKind != kLimitAccount) {
        endDialog(fw::IDOK);
        return;
    }
    CLimitsTransaction t = BuildLimitsTransaction(m_nKind, KvRequestUser(), m_row, s);
    // A code of 0 means no transaction could be built from the screen; the dialog stays open.
    if (t.code == 0) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        return;
    }
    // A refusal keeps the dialog open with what the user entered.
    if (VORLTransaction(t.code, t.record.data(), static_cast<int>(t.record.size()), 1) == 0)
        return;
    CKvDialog::onOK();
}

int KvRunSetLimits(const CCashLimitRow& row, int kind, QWidget* parent)
{
    CSetLimitsDlg dlg(row, kind, parent);
    return dlg.doModal();
}
