/*
 * Supplies the Messages window. A column table maps ids to ExchMessageRec fields, and the document
 * itself draws and sorts the two one-letter columns. A criteria keeps the letter filter over
 * Status and saves its state with the workspace. Free functions decide which commands the current
 * message allows and withdraw a waiting message, both through the same waiting test.
 */
#include "kv32/logic/lists/messages_list.h"

#include <cstddef>

#include "fw/core/archive.h"
#include "fw/core/gridsource.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/filters/criteria_common.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/messages/message_send.h"
#include "kvcore/app/message_box.h"

using kvcore::kGXOwner;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(ExchMessageRec, field))

constexpr KvListColumn kColumnTable[] = {
    { 470, KV_AT(time), kJustLeft, kGXTime },
    { 471, KV_AT(szFromUser), kJustLeft, kGXText },
    { 472, KV_AT(szFromFirm), kJustLeft, kGXText },
    { 473, KV_AT(szToUser), kJustLeft, kGXText },
    { 474, KV_AT(szToFirm), kJustLeft, kGXText },
    { 475, KV_AT(szMessage), kJustLeft, kGXText },
    { 476, KV_AT(cDataFeed), kJustLeft, kGXOwner },
    { 477, KV_AT(cStatus), kJustLeft, kGXOwner },
};

#undef KV_AT

// Picks the letter a sort column compares: column 476 reads the DataFeed letter, and every other
// column reads the Status letter.
char LetterOf(const std::uint8_t* record, int col)
{
    const auto* m = reinterpret_cast<const ExchMessageRec*>(record);
    return col == 476 ? m->cDataFeed : m->cStatus;
}

} // namespace

CMsgsDoc::CMsgsDoc()
    : CTableIndexDocT(ExchMessageTable(), std::make_unique<CMsgLetterCriteria>())
{
    Kv32RegisterMsgNewsWindowResources();
}

std::span<const KvListColumn> CMsgsDoc::Columns() const
{
    return kColumnTable;
}

void CMsgsDoc::OwnerDrawCell(const std::uint8_t* value, int, int, fw::CellStyle& style) const
{
    // value points at the letter's byte; a NUL letter shows as an empty cell rather than a
    // one-character string.
    const char letter = static_cast<char>(*value);
    style.value = letter == '\0' ? std::string() : std::string(1, letter);
}

int CMsgsDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const
{
    // The letters are compared as unsigned bytes, so letters above 127 sort after the plain ASCII
    // ones.
    const auto x = static_cast<unsigned char>(LetterOf(a, col));
    const auto y = static_cast<unsigned char>(LetterOf(b, col));
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool CMsgLetterCriteria::Match(const std::uint8_t* record)
{
    return m_filter.Matches(reinterpret_cast<const ExchMessageRec*>(record)->cStatus);
}

void CMsgLetterCriteria::Serialize(fw::Archive& ar)
{
    // The state goes through a 32-bit copy so that one call serves both storing and loading; after
    // a load, the copy holds the value read and is written back.
    std::int32_t state = m_filter.m_nState;
    criteria::SerializeWord(ar, state);
    m_filter.m_nState = state;
}

bool MessageIsWaiting(const ExchMessageRec& message)
{
    return (message.cStatus == 'P' || message.cStatus == 'p') && message.nReference == -1;
}

bool MessageCommandAllowed(unsigned commandId, const ExchMessageRec* message)
{
    if (message == nullptr)
        return false;
    switch (commandId) {
    case ID_MESSAGE_VIEW: return true;
    case ID_MESSAGE_EDIT:
    case ID_MESSAGE_DELETE: return MessageIsWaiting(*message);
    default: return false;
    }
}

int KvDeleteMessage(const ExchMessageRec& message)
{
    if (!MessageIsWaiting(message)) {
        KvMessageBox(KvMsgNewsWindowString(IDS_MESSAGE_NOT_WAITING), fw::MB_ICONEXCLAMATION);
        return 0;
    }
    return SendMsgType144Request("", "", "", 'N', 0, 0, "", message.szKey, 2);
}
