#include "kv32/logic/lists/list_actions.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "fw/core/msgbox.h"
#include "kv32/logic/lists/list_row_source.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"

bool KvCommandEnabled(KvCommandRule rule, unsigned commandId, const KvRowState& state)
{
    switch (rule) {
    case KvCommandRule::AlwaysOff:
        return false;
    case KvCommandRule::Always:
        return true;
    default:
        break;
    }
    if (!CanAccess(commandId, 0))
        return false;
    switch (rule) {
    case KvCommandRule::NeedCurrentRow:
        return state.current >= 0 && state.current < state.rows;
    case KvCommandRule::NeedSelection:
        return state.selected > 0;
    case KvCommandRule::NeedRows:
        return state.rows > 0;
    case KvCommandRule::Permitted:
        return true;
    default:
        return false;
    }
}

std::set<KvAskingCommand>& KvAskingCommands()
{
    static std::set<KvAskingCommand> commands;
    return commands;
}

std::vector<unsigned> KvSortedSelection(std::vector<unsigned> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<unsigned> KvSelectionOnce(const std::vector<unsigned>& rows)
{
    std::vector<unsigned> once;
    once.reserve(rows.size());
    std::unordered_set<unsigned> seen;
    for (unsigned row : rows)
        if (seen.insert(row).second)
            once.push_back(row);
    return once;
}

std::string KvReplyIdentifier(std::uint32_t number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%12lu", static_cast<unsigned long>(number));
    return text;
}

namespace {

// The multi-row mode ends on every way out of the command.
class MultiMode {
public:
    MultiMode()
    {
        fMulti = 1;
        nMultiCount = 0;
    }
    ~MultiMode() { fMulti = 0; }
    MultiMode(const MultiMode&) = delete;
    MultiMode& operator=(const MultiMode&) = delete;
};

// The host's answer, or the router's failure, is told by the reply dispatch.
bool Send(KvRowTransaction& t)
{
    return VORLTransaction(t.code, t.text.data(), static_cast<int>(t.text.size()), 1) != 0;
}

} // namespace

int KvSendForRows(const std::vector<unsigned>& selection, const KvRowAction& action, CListWindowPort& port)
{
    const std::vector<unsigned> rows = KvSelectionOnce(selection);
    if (!action.build)
        return 0;
    // The question comes first, with or without rows: a user who picked none
    // is asked as one who picked some, and then nothing goes out.
    // Only Yes goes on: No, Escape, the box's close and the session's end leave things as they are.
    if (action.confirm && AreYouShure(action.confirmTextId) != fw::IDYES)
        return 0;
    // Yes after the session's end became known sends nothing, and opens no replies window.
    if (CMainFrameCoreLogic::CurrentRefusesCommands())
        return 0;
    if (rows.empty())
        return 0;
    const auto sent = [&action](unsigned row, bool accepted) {
        if (action.sent)
            action.sent(row, accepted);
    };
    std::vector<KvRowTransaction> texts;
    texts.reserve(rows.size());
    for (unsigned row : rows) {
        std::optional<KvRowTransaction> t = action.build(row);
        if (!t || t->text.empty()) {
            KvMessageBox(KvListWindowString(IDS_LIST_FIELD_REFUSED), fw::MB_ICONEXCLAMATION);
            return 0;
        }
        texts.push_back(std::move(*t));
    }
    if (texts.size() == 1) {
        sent(rows.front(), Send(texts.front()));
        return 1;
    }

    CRepliesTable& replies = RepliesTable();
    replies.Free();
    port.UpdateAllViews(CRepliesTable::kTableId);
    {
        MultiMode multi;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int line = replies.AddReply(texts[i].identifier);
            // A transaction that got no answer leaves its own line empty and
            // does not shift the next answers onto the wrong lines.
            nMultiCount = line;
            sent(rows[i], Send(texts[i]));
        }
    }
    port.OpenTable(CRepliesTable::kTableId);
    port.UpdateAllViews(CRepliesTable::kTableId);
    return static_cast<int>(texts.size());
}

KvChosenRecords::KvChosenRecords(const CListRowSource& source, const std::vector<unsigned>& rows)
{
    std::unordered_set<int> seen;
    for (unsigned row : KvSelectionOnce(rows)) {
        const int index = source.HostIndexOfRow(static_cast<int>(row));
        // A window may show one record on several rows: it is acted on once.
        if (index >= 0 && seen.insert(index).second)
            m_chosen.push_back({ index, source.HostKey(index) });
    }
}

std::vector<int> KvChosenRecords::Find(const CListRowSource& source) const
{
    const int count = source.HostKeyCount();
    std::vector<int> found;
    found.reserve(m_chosen.size());
    // Built only when a record moved in the table: the table's keys once, not once per record.
    std::unordered_map<std::string, int> places;
    bool placesBuilt = false;
    for (const Chosen& c : m_chosen) {
        if (c.key.empty()) {
            // Told apart by its place alone.
            found.push_back(count == 0 || c.hostIndex < count ? c.hostIndex : -1);
            continue;
        }
        if (c.hostIndex < count && source.HostKey(c.hostIndex) == c.key) {
            found.push_back(c.hostIndex);
            continue;
        }
        if (!placesBuilt) {
            for (int i = 0; i < count; ++i)
                places.emplace(source.HostKey(i), i);
            placesBuilt = true;
        }
        const auto at = places.find(c.key);
        found.push_back(at == places.end() ? -1 : at->second);
    }
    return found;
}

std::vector<unsigned> KvFindChosen(const CListRowSource& source, const KvChosenRecords& chosen)
{
    std::vector<unsigned> held;
    int gone = 0;
    for (int index : chosen.Find(source)) {
        if (index < 0)
            ++gone;
        else
            held.push_back(static_cast<unsigned>(index));
    }
    if (gone > 0) {
        std::string text = KvListWindowString(IDS_LIST_RECORDS_GONE);
        if (const auto at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(gone));
        KvMessageBox(text, fw::MB_ICONEXCLAMATION);
    }
    return held;
}

int KvSendForRecords(const CListRowSource& source, const KvChosenRecords& chosen, const KvRowAction& action,
    CListWindowPort& port)
{
    if (!action.build)
        return 0;
    if (action.confirm && AreYouShure(action.confirmTextId) != fw::IDYES)
        return 0;
    KvRowAction asked = action;
    asked.confirm = false;
    return KvSendForRows(KvFindChosen(source, chosen), asked, port);
}
