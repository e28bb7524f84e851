/*
 * Implements the criteria of the firms, news, users and position windows. Each constructor calls
 * Reset, so a new object starts with the defaults. The firms, users and cash position criteria are
 * stored through SerializeCriteria and their own Exchange. The firms and news criteria pass
 * everything while m_bNoFiltering is nonzero. The users criteria ignore their flag and text in
 * Match and ask the logged-on user's rights on every call. The security position criteria only
 * hold two codes and reset them.
 */
#include "kv32/logic/filters/party_filters.h"

#include <cstring>

#include "kv32/logic/host/permissions.h"
#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/shell_strings.h"

using namespace criteria;

// ---- firms

CFirmsFilter::CFirmsFilter()
{
    Reset();
}

void CFirmsFilter::Reset()
{
    m_bNoFiltering = m_bShowBrokers = m_bShowExchanges = m_bShowInstitutions = m_bShowIssuers = 1;
}

bool CFirmsFilter::Match(const ParticipantRec& rec) const
{
    if (m_bNoFiltering != 0)
        return true;
    // The comparison is exact and case-sensitive on the whole type text. "INST" and "TULC" share
    // the institutions switch.
    const std::string_view type(rec.szType);
    if (type == "BROK")
        return m_bShowBrokers != 0;
    if (type == "EXCH")
        return m_bShowExchanges != 0;
    if (type == "INST" || type == "TULC")
        return m_bShowInstitutions != 0;
    if (type == "ISSR")
        return m_bShowIssuers != 0;
    // An unknown type is hidden while filtering is on, whatever the four switches say.
    return false;
}

void CFirmsFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void CFirmsFilter::Exchange(fw::Archive& ar)
{
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    // The four switches follow the flag in this fixed order, which is the archive layout.
    for (int32_t* shown : { &m_bShowBrokers, &m_bShowExchanges, &m_bShowInstitutions, &m_bShowIssuers })
        SerializeWord(ar, *shown);
}

void CFirmsFilter::GetDescription(std::string& title) const
{
    if (m_bNoFiltering != 0)
        return;
    // Name ids are paired with their switches in title order and joined by "/". Example: brokers
    // and issuers shown gives " - " plus the brokers name, "/", and the issuers name.
    const struct {
        int32_t shown;
        uint32_t name;
    } types[] = {
        { m_bShowBrokers, IDS_FIRM_TYPE_BROKERS },
        { m_bShowExchanges, IDS_FIRM_TYPE_EXCHANGES },
        { m_bShowInstitutions, IDS_FIRM_TYPE_INSTITUTIONS },
        { m_bShowIssuers, IDS_FIRM_TYPE_ISSUERS },
    };
    std::string text;
    for (const auto& type : types) {
        if (type.shown == 0)
            continue;
        if (!text.empty())
            text += "/";
        text += Kv32CriteriaString(type.name);
    }
    // With every switch 0 the text is empty, and it goes through AppendDescription as on the other
    // windows. A non-empty text is appended after " - " directly.
    if (text.empty())
        AppendDescription(title, text);
    else
        title.append(" - ").append(text);
}

// ---- news

CNewsFilter::CNewsFilter()
{
    Reset();
}

void CNewsFilter::Reset()
{
    m_aTypes.clear();
    m_aLanguages.clear();
    m_bNoFiltering = 1;
    m_bAllTypes = m_bAllLanguages = 1;
    m_bShowSent = m_bShowPending = m_bShowRemoved = 1;
}

bool CNewsFilter::Match(const NewsRec& rec) const
{
    if (m_bNoFiltering != 0)
        return true;
    if (m_bAllTypes == 0 && !TextListed(m_aTypes, rec.szType))
        return false;
    if (m_bAllLanguages == 0 && !TextListed(m_aLanguages, rec.szLanguage))
        return false;
    // The status is held as its letter in the user's language.
    static const CTextSet letters({ IDS_KIND_S, IDS_KIND_P, IDS_KIND_R }, &Kv32NewsString);
    return StatusShown(rec.szStatus, letters, { m_bShowSent, m_bShowPending, m_bShowRemoved });
}

void CNewsFilter::GetDescription(std::string& title) const
{
    // Only the empty-text description is added, and only while filtering is on. The type and
    // language lists are never named in the title.
    if (m_bNoFiltering == 0)
        AppendDescription(title, std::string());
}

// ---- users

CTradersFilter::CTradersFilter()
{
    Reset();
}

void CTradersFilter::Reset()
{
    m_bNoFiltering = 1;
    m_strText.clear();
}

bool CTradersFilter::Match(const TraderRec& rec) const
{
    // The rights bits are tested from widest to narrowest. Example: rights 0x6, own firm "F1". A
    // user of firm "F2" is hidden, and a user of "F1" shows only if his code equals the logged-on
    // user.
    constexpr int kAllUsers = 0x8, kOwnFirm = 0x4, kOnlySelf = 0x2;
    constexpr int kUsersMessageType = 18;
    // Only the rights decide. The firm text the View opener writes is kept and
    // stored with the workspace, but a restored window must not keep an old firm
    // limit once the rights show every user.
    const int rights = KvRightsValue(kUsersMessageType);
    if ((rights & kAllUsers) != 0)
        return true;
    if ((rights & kOwnFirm) != 0 && OwnFirmCode() != rec.szFirm)
        return false;
    if ((rights & kOnlySelf) == 0)
        return true;
    const std::string self = LoggedOnUser();
    // An empty logged-on name matches nobody, so a user with an empty code cannot pass that way.
    return !self.empty() && self == rec.szCode;
}

void CTradersFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void CTradersFilter::Exchange(fw::Archive& ar)
{
    // The text is stored only when the flag is 0. Loading a stored nonzero flag leaves m_strText
    // as this object held it.
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering == 0)
        SerializeString(ar, m_strText);
}

void CTradersFilter::GetDescription(std::string&) const { }

// ---- cash positions

CCurPosFilter::CCurPosFilter()
{
    Reset();
}

void CCurPosFilter::Reset()
{
    m_nKind = kFirms;
    m_strFirm.clear();
    m_strUser.clear();
    m_strAccount.clear();
}

void CCurPosFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void CCurPosFilter::Exchange(fw::Archive& ar)
{
    // There is no flag here: the kind and all three codes are always stored, in this order.
    SerializeWord(ar, m_nKind);
    SerializeString(ar, m_strFirm);
    SerializeString(ar, m_strUser);
    SerializeString(ar, m_strAccount);
}

void CCurPosFilter::GetDescription(std::string& title) const
{
    static constexpr uint32_t kKindNames[] = { 17, 16, 15 }; // "Firms", "Users", "Trading Accounts"
    std::string text(1, ' ');
    // A kind outside 0 to 2 adds no name, but the codes still follow. Example: kind 1, firm "F",
    // empty user, account "A" gives " ", the users name, then " F  A", with the empty user leaving
    // two blanks.
    if (m_nKind >= 0 && m_nKind < static_cast<int32_t>(std::size(kKindNames)))
        text.append(Kv32ShellString(kKindNames[m_nKind]));
    for (const std::string* code : { &m_strFirm, &m_strUser, &m_strAccount })
        text.append(1, ' ').append(*code);
    // The title is replaced, not appended to.
    title = std::move(text);
}

// ---- security positions

CSecPosFilter::CSecPosFilter()
{
    Reset();
}

void CSecPosFilter::Reset()
{
    m_strFirm.clear();
    m_strAccount.clear();
}
