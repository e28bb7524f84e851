/*
 * Serves a request window for one security held as m_sKey. SetSecurityCode restarts the request
 * when the code changes and bumps m_nShownSecurity, so row identities from the earlier security
 * stop matching. A reply goes StoreReply → TakeReply: the rows are cleared, the sequence number is
 * read and the text is decoded. Free helpers give a security's decimals and read fixed-width
 * signed numbers.
 */
#include "kv32/logic/lists/security_request_doc.h"

#include <cstring>

#include "fw/core/archive.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"

CSecurityRequestDoc::CSecurityRequestDoc(int requestCode)
    : CRequestDoc(requestCode)
{
    Kv32RegisterMarketWindowResources();
}

CSecurityRequestDoc::~CSecurityRequestDoc() = default;

bool CSecurityRequestDoc::onNewDocument()
{
    m_sKey.clear();
    return CRequestDoc::onNewDocument();
}

void CSecurityRequestDoc::SetSecurityCode(std::string_view code)
{
    // Another security's book starts from the beginning.
    if (code != m_sKey) {
        m_sKey = std::string(code);
        ++m_nShownSecurity;
        Restart();
    }
    ApplyFilter(true);
}

void CSecurityRequestDoc::Serialize(fw::Archive& ar)
{
    CRequestDoc::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeString(m_sKey);
    } else {
        m_sKey = ar.readString();
        // A code the table no longer knows is dropped on load, and m_bSkipStore is set.
        if (!m_sKey.empty() && SecurityTable().FindByCode(m_sKey) < 0) {
            m_sKey.clear();
            m_bSkipStore = 1;
        }
    }
    SerializeExtra(ar);
}

std::string CSecurityRequestDoc::RequestKey()
{
    // A code longer than its field asks nothing rather than another security.
    if (m_sKey.empty() || m_sKey.size() > static_cast<std::size_t>(kKeyWidth))
        return {};
    return m_sKey + std::string(static_cast<std::size_t>(kKeyWidth) - m_sKey.size(), ' ');
}

int CSecurityRequestDoc::UpdateReq()
{
    OnRequest();
    return CRequestDoc::UpdateReq();
}

namespace {

constexpr std::int64_t kLevelMask = 0xFFFFFFFF;

} // namespace

std::int64_t CSecurityRequestDoc::RecordIdentity(int docRow) const
{
    if (docRow < 0 || docRow >= GetRowCount())
        return -1;
    // The shown-security count, masked to 31 bits, fills the high half, so a row identity is never
    // negative.
    return (m_nShownSecurity & 0x7FFFFFFF) << 32 | docRow;
}

int CSecurityRequestDoc::RowOfRecord(std::int64_t identity) const
{
    const auto level = static_cast<int>(identity & kLevelMask);
    // An identity from an earlier security, or a row past the current count, gives -1.
    if (identity >> 32 != (m_nShownSecurity & 0x7FFFFFFF) || level >= GetRowCount())
        return -1;
    return level;
}

int CSecurityRequestDoc::StoreReply(tagTMSG* message)
{
    TakeReply(std::string_view(reinterpret_cast<const char*>(message->pText), static_cast<std::size_t>(message->nLength)));
    return 1;
}

void CSecurityRequestDoc::TakeReply(std::string_view text)
{
    ClearRows();
    // The first kSeqWidth characters are the sequence number; a shorter text skips this step but
    // is still decoded.
    if (text.size() >= static_cast<std::size_t>(kSeqWidth))
        SetSeqNum(text.substr(0, kSeqWidth));
    DecodeReply(text);
}

void CSecurityRequestDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
    if (m_sKey.empty())
        return;
    const int s = SecurityTable().FindByCode(m_sKey);
    const std::string name = s < 0 ? std::string() : SecurityTable().GetRec(s)->szShortName;
    std::string board;
    if (m_sKey.size() >= 5) {
        // Key characters 1 to 4 are the board code. The title reads "<doc> <short name>/<board>",
        // and either part may be empty.
        const std::string code = m_sKey.substr(1, 4);
        const int b = BoardTable().FindByCode(code.c_str());
        if (b >= 0)
            board = BoardTable().GetRec(b)->szName;
    }
    title += " " + name + "/" + board;
}

int CSecurityRequestDoc::CheckTable(void*)
{
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr || m_sKey.empty())
        return 0;
    switch (active->TableId()) {
    // The row's security: a securities on boards row opens the book of its first board's.
    case kListSecuritiesOnBoards:
    case kListSecurities: {
        const int row = active->RecordIndex();
        if (row < 0 || row >= SecurityTable().GetCount())
            return 0;
        const char* code = SecurityTable().GetRec(row)->szCode;
        // The code is compared up to kKeyWidth characters, in case the field has no NUL. Without a
        // key or an active row, the result is 0.
        return m_sKey == std::string_view(code, strnlen(code, kKeyWidth)) ? 1 : 0;
    }
    case kListOrderBook:
    case kListMarketOrders: return active->BookSecurityKey() == m_sKey ? 1 : 0;
    default: return 0;
    }
}

KvSecurityDecimals KvDecimalsOfSecurity(std::string_view key)
{
    KvSecurityDecimals d;
    const int s = SecurityTable().FindByCode(key);
    if (s >= 0) {
        // An unknown key leaves KvSecurityDecimals' defaults.
        d.price = SecurityTable().GetRec(s)->nPriceDec;
        d.yield = SecurityTable().GetRec(s)->nYieldDec;
    }
    return d;
}

// Reads a fixed-width field of n characters: leading blanks, at most one '-' before the digits,
// then digits only, so a blank after a digit fails. For example, "  -42" gives -42, an all-blank
// field gives 0, and " 4 2" fails.
bool KvReadNumber(std::string_view text, std::size_t pos, std::size_t n, long long& value)
{
    if (pos > text.size() || text.size() - pos < n || n == 0)
        return false;
    long long v = 0;
    bool negative = false;
    bool digits = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[pos + i];
        if (c == ' ' && !digits)
            continue;
        if (c == '-' && !digits && !negative) {
            negative = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        // The check runs before each multiply, so the value stops growing before it can exceed
        // long long.
        if (v > 99999999999999999LL)
            return false;
        v = v * 10 + (c - '0');
        digits = true;
    }
    value = negative ? -v : v;
    return true;
}
