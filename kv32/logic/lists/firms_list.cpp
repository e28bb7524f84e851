/*
 * Builds the firms window: a column table over ParticipantRec, a document that takes its rows from
 * the participant table through firms criteria, and the rules for its commands. Sixteen statistics
 * columns are read from successive aStats entries. FirmCommandAllowed checks each suspend or
 * unsuspend command against the firm's status text, and the issuer commands also require the type
 * ISSR. FirmTransaction turns a firm suspend or unsuspend into a user-operator transaction whose
 * text comes from BuildSuspendText.
 */
#include "kv32/logic/lists/firms_list.h"

#include <cstddef>
#include <string_view>

#include "kv32/logic/filters/party_filters.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/values/field_writer.h"

using kvcore::kGXDouble;
using kvcore::kGXSigned;
using kvcore::kGXText;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(ParticipantRec, field))
// KV_STAT(id, i) makes a right-justified number column for aStats[i]. Its 16 uses, ids 846 to 861,
// bring the table to 22 columns, which matches kColumns.
#define KV_STAT(id, i) { id, KV_AT(aStats[i]), kJustRight, kGXDouble }

constexpr KvListColumn kColumnTable[] = {
    { 840, KV_AT(szCode), kJustLeft, kGXText },
    { 841, KV_AT(szName), kJustLeft, kGXText },
    { 842, KV_AT(szStatus), kJustLeft, kGXText },
    { 843, KV_AT(nActiveCount), kJustRight, kGXSigned },
    { 844, KV_AT(szPhone), kJustLeft, kGXText },
    { 845, KV_AT(szText), kJustLeft, kGXText },
    KV_STAT(846, 0), KV_STAT(847, 1), KV_STAT(848, 2), KV_STAT(849, 3),
    KV_STAT(850, 4), KV_STAT(851, 5), KV_STAT(852, 6), KV_STAT(853, 7),
    KV_STAT(854, 8), KV_STAT(855, 9), KV_STAT(856, 10), KV_STAT(857, 11),
    KV_STAT(858, 12), KV_STAT(859, 13), KV_STAT(860, 14), KV_STAT(861, 15),
};

#undef KV_STAT
#undef KV_AT

// A firm counts as an issuer only when its type text is exactly ISSR.
bool IsIssuer(const ParticipantRec& firm)
{
    return std::string_view(firm.szType) == "ISSR";
}

} // namespace

CFirmsDoc::CFirmsDoc()
    : CTableIndexDocT(ParticipantTable(), KvMakeFirmsCriteria())
{
    Kv32RegisterPartyWindowResources();
}

std::span<const KvListColumn> CFirmsDoc::Columns() const
{
    return kColumnTable;
}

int CFirmsDoc::ColorIndexOffset() const
{
    // A row's colour index is read at nActive's offset in the participant record.
    return static_cast<int>(offsetof(ParticipantRec, nActive));
}

void CFirmsDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
    // The filter adds its description to a title that already holds the table's name.
    m_filter->GetDescription(title);
}

std::unique_ptr<CListCriteria> KvMakeFirmsCriteria()
{
    return std::make_unique<CCriteriaOf<CFirmsFilter, ParticipantRec>>();
}

bool FirmCommandAllowed(unsigned commandId, const ParticipantRec* firm)
{
    // Viewing alerts needs no current firm, so this command is answered before the null check.
    if (commandId == ID_FIRM_ALERTS_VIEW)
        return true;
    if (firm == nullptr)
        return false;
    switch (commandId) {
    // Suspend is offered only to a firm whose status text is the active state string, and
    // unsuspend only to a suspended one.
    case ID_FIRM_SUSPEND: return KvTableTextIs(firm->szStatus, IDS_STATE_ACTIVE);
    case ID_FIRM_UNSUSPEND: return KvTableTextIs(firm->szStatus, IDS_STATE_SUSPENDED);
    case ID_ISSUER_SUSPEND: return IsIssuer(*firm) && KvTableTextIs(firm->szStatus, IDS_STATE_ACTIVE);
    case ID_ISSUER_UNSUSPEND: return IsIssuer(*firm) && KvTableTextIs(firm->szStatus, IDS_STATE_SUSPENDED);
    // Any other command is allowed as long as a firm is current.
    default: return true;
    }
}

std::string BuildFirmOperatorText(char operatorCode, std::string_view firm, char notify, char display)
{
    // The firm record has the user record's layout.
    return BuildUserOperatorText(operatorCode, firm, notify, display);
}

std::optional<KvRowTransaction> FirmTransaction(unsigned commandId, const ParticipantRec& firm)
{
    // Only the firm suspend and unsuspend commands become transactions here; the issuer commands
    // and all others give nothing.
    if (commandId != ID_FIRM_SUSPEND && commandId != ID_FIRM_UNSUSPEND)
        return std::nullopt;
    KvRowTransaction t;
    t.code = kTrUserOperator;
    // The firm record has the user record's layout.
    t.text = BuildSuspendText(commandId == ID_FIRM_SUSPEND ? kOprFirmSuspend : kOprFirmUnsuspend, firm.szCode);
    // When BuildSuspendText returns empty text, no transaction is made.
    if (t.text.empty())
        return std::nullopt;
    t.identifier = firm.szName;
    return t;
}
