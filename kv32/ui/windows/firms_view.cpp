/*
 * Binds the firms list window's commands to transactions, dialogs and other windows. Suspend and
 * unsuspend send one firm transaction per selected row through SendForSelection, and both ask the
 * user first. The issuer commands open the suspend dialog with the current firm's name. Logon
 * verification and the installed alert definition, trading account and cash position dialogs act
 * on the current firm, and two commands open other list windows. The permission commands stay
 * greyed here, and every enabling test that is given reads the current record as a ParticipantRec.
 */
#include "kv32/ui/windows/firms_view.h"

#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/position_lists.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kvcore/frame/app_core.h"

namespace {

const ParticipantRec* AsFirm(const std::uint8_t* record)
{
    return reinterpret_cast<const ParticipantRec*>(record);
}

} // namespace

CFirmsView::CFirmsView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterPartyWindowResources();
    // Turns a command id into a state test that asks FirmCommandAllowed about the current record.
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return FirmCommandAllowed(id, AsFirm(current)); };
    };
    for (unsigned id : { ID_FIRM_SUSPEND, ID_FIRM_UNSUSPEND }) {
        // The handler keeps its own copy of the command id, since it runs long after the loop has
        // ended.
        MapCommand(id, KvCommandRule::NeedCurrentRow, allows(id), [this, id = id] { OnFirmTransaction(id); });
        MarkAsking(id);
    }
    // kind = kind is required because a structured binding cannot be captured by name before
    // C++20; with no current firm the dialog gets an empty name.
    for (const auto& [id, kind] : { std::pair { ID_ISSUER_SUSPEND, int { kSuspendIssuer } },
             std::pair { ID_ISSUER_UNSUSPEND, int { kUnsuspendIssuer } } })
        MapCommand(id, KvCommandRule::NeedCurrentRow, allows(id), [this, kind = kind] {
            const ParticipantRec* firm = CurrentFirm();
            KvRunSuspend(kind, firm == nullptr ? std::string() : std::string(firm->szName), std::string(), this);
        });
    // No state test is given, so only the NeedCurrentRow rule enables it; the firm code is empty
    // when no current firm is found.
    MapCommand(ID_FIRM_LOGON_VERIFY, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        const ParticipantRec* firm = CurrentFirm();
        CLogonVerDlg dlg(CLogonVerDlg::kFirmsTable, firm == nullptr ? std::string() : std::string(firm->szCode), this);
        dlg.doModal();
    });
    // The firm's host row, passed as the argument of the installed dialog; -1 without a document.
    const auto hostRow = [this] {
        const CTableIndexDoc* doc = GetListDoc();
        return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
    };
    MapDialogCommand(ID_FIRM_ALERT_DEFS, KvCommandRule::NeedCurrentRow, nullptr, hostRow);
    // Without an argument function the installed dialog receives 0.
    MapDialogCommand(ID_FIRM_TRADING_ACCOUNTS, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    // Enabled by the Permitted rule only while the program has a window for table 25, which the
    // command then opens.
    MapCommand(ID_FIRM_ALERTS_VIEW, KvCommandRule::Permitted,
        [](const std::uint8_t*) { return KvHasListWindow(25); }, [this] { OpenTable(25); });
    // The cash positions window installs its opener, given the firm's row of
    // the participant table.
    MapDialogCommand(ID_FIRM_CASH_POSITIONS, KvCommandRule::NeedCurrentRow, nullptr, hostRow);
    // Enabled only while the program has a security holdings window and a current row exists.
    MapCommand(ID_FIRM_SECURITY_HOLDINGS, KvCommandRule::NeedCurrentRow,
        [](const std::uint8_t*) { return KvHasListWindow(CCurPosSecsDoc::kTableId); }, [this] { OnSecurityHoldings(); });
    // The menu's permission entries are the users window's.
    for (unsigned id : { ID_PERMISSION_SET, ID_PERMISSION_DELETE })
        MapCommand(id, KvCommandRule::AlwaysOff, nullptr, [] { });
}

CFirmsView::~CFirmsView() = default;

const ParticipantRec* CFirmsView::CurrentFirm() const
{
    const CTableIndexDoc* doc = GetListDoc();
    return doc == nullptr ? nullptr : AsFirm(doc->GetRowData(doc->GetCurrentIndex()));
}

// The selection is taken inside SendForSelection before the question; build then reads each firm
// again by host index and skips one whose record has left. FirmTransaction turns the command id
// and the record into the transaction.
void CFirmsView::OnFirmTransaction(unsigned commandId)
{
    const CTableIndexDoc* doc = GetListDoc();
    if (doc == nullptr)
        return;
    KvRowAction action;
    action.build = [doc, commandId](unsigned index) -> std::optional<KvRowTransaction> {
        const ParticipantRec* firm = AsFirm(doc->HostRecord(static_cast<int>(index)));
        if (firm == nullptr)
            return std::nullopt;
        return FirmTransaction(commandId, *firm);
    };
    SendForSelection(action);
}

// Without a current firm the code is empty and is still used as the window key and the filter
// firm.
void CFirmsView::OnSecurityHoldings()
{
    const ParticipantRec* firm = CurrentFirm();
    const std::string code = firm == nullptr ? std::string() : std::string(firm->szCode);
    CKvAppCore* app = CKvAppCore::Instance();
    if (app == nullptr)
        return;
    // An open window of the firm is brought up; another firm gets a new one.
    std::string key = code;
    auto* holdings = dynamic_cast<CCurPosSecsDoc*>(app->OpenTable(CCurPosSecsDoc::kTableId, true, true, &key));
    // A document of another kind, or none, ends the command.
    if (holdings == nullptr)
        return;
    // Setting the firm and then applying the filter makes the window show only that firm's
    // holdings.
    holdings->SetFirm(code);
    holdings->ApplyFilter(true);
}
