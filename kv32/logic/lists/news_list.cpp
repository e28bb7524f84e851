/*
 * Supplies the News window. A column table maps ids to NewsRec fields, with the date and time
 * columns reading the same field, and the document binds the news table to a news criteria.
 * Waiting heads, whose status text equals that of 'P', may be edited or removed. Removal goes
 * either through VORLTransaction after a confirmation, or is returned as a KvRowTransaction.
 */
#include "kv32/logic/lists/news_list.h"

#include <cstddef>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/prompts.h"

using kvcore::kGXDate;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(NewsRec, field))

constexpr KvListColumn kColumnTable[] = {
    { 730, KV_AT(dateTime), kJustLeft, kGXDate },
    { 731, KV_AT(dateTime), kJustLeft, kGXTime },
    { 732, KV_AT(szUser), kJustLeft, kGXText },
    { 733, KV_AT(szType), kJustLeft, kGXText },
    { 734, KV_AT(szTitle), kJustLeft, kGXText },
    { 735, KV_AT(szIssuer), kJustLeft, kGXText },
    { 736, KV_AT(szSecurity), kJustLeft, kGXText },
    { 737, KV_AT(szLanguage), kJustLeft, kGXText },
    { 738, KV_AT(szStatus), kJustLeft, kGXText },
};

#undef KV_AT

constexpr std::uint32_t kNewsIdWidth = 8;

} // namespace

CNewsDoc::CNewsDoc()
    : CTableIndexDocT(NewsTable(), std::make_unique<CNewsCriteria>())
{
    Kv32RegisterMsgNewsWindowResources();
}

std::span<const KvListColumn> CNewsDoc::Columns() const
{
    return kColumnTable;
}

bool NewsIsWaiting(const NewsRec& head)
{
    return head.szStatus == CNewsTable::GetStatusText('P');
}

bool NewsCommandAllowed(unsigned commandId, const NewsRec* head)
{
    if (head == nullptr)
        return false;
    switch (commandId) {
    case ID_NEWS_TEXT: return true;
    // Opening the attached file needs a file name; an empty name disables the command.
    case ID_NEWS_FILE: return head->szFileName[0] != '\0';
    case ID_NEWS_EDIT:
    case ID_NEWS_DELETE: return NewsIsWaiting(*head);
    default: return false;
    }
}

std::string BuildNewsRemoveText(std::int32_t newsId)
{
    // A negative id cannot be written as an unsigned number, so it yields an empty text, which
    // both callers treat as nothing to send.
    if (newsId < 0)
        return std::string();
    KvFieldWriter w;
    AppendUserField(w);
    w.Unsigned(static_cast<std::uint32_t>(newsId), kNewsIdWidth);
    return w.Str();
}

int KvRemoveNews(const NewsRec& head)
{
    if (!NewsIsWaiting(head))
        return 0;
    // The head may be a record of the news table, which news arriving under the question moves.
    const std::int32_t newsId = head.nNewsId;
    // Any answer other than Yes sends nothing and returns 0.
    if (AreYouShure(0u) != fw::IDYES)
        return 0;
    std::string text = BuildNewsRemoveText(newsId);
    if (text.empty())
        return 0;
    return VORLTransaction(MSGTYPE_NEWS_REMOVE, text.data(), static_cast<int>(text.size()), 1);
}

std::optional<KvRowTransaction> KvNewsRemoveTransaction(const NewsRec& head)
{
    // No confirmation is asked here; the id is read from the head at once.
    std::string text = NewsIsWaiting(head) ? BuildNewsRemoveText(head.nNewsId) : std::string();
    if (text.empty())
        return std::nullopt;
    return KvRowTransaction { MSGTYPE_NEWS_REMOVE, std::move(text), KvReplyIdentifier(static_cast<std::uint32_t>(head.nNewsId)) };
}
