/*
 * Holds the withdraw dialog's control rules and turns its screen values into
 * COrderWithdrawCriteria by looking names up in the board, security, participant and trader
 * tables. ResolveWithdraw checks the criteria in a fixed order and returns at the first refusal
 * with the error and the control to focus; a refusal carries empty criteria. Codes read from the
 * tables lose their trailing blanks here, and the record writer pads them to width again.
 */
#include "kv32/logic/forms/orders/order_withdraw_form.h"

#include <charconv>
#include <cstring>

#include "kv32/logic/tables/all_tables.h"

namespace {

// Reads up to the first NUL or `width` characters and drops trailing spaces.
std::string Stripped(const char* text, size_t width)
{
    std::string s(text, strnlen(text, width));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string Padded(std::string s, size_t width)
{
    // resize pads with spaces, and a longer text is cut to `width`.
    s.resize(width, ' ');
    return s;
}

CWithdrawResolution Refuse(KvWithdrawError error, KvWithdrawField focus)
{
    CWithdrawResolution r;
    r.error = error;
    r.focus = focus;
    return r;
}

} // namespace

bool WithdrawOrderNumberEnabled(const bool (&all)[kWithdrawAllCount])
{
    // Any checked "All" box disables the order number.
    for (bool a : all)
        if (a)
            return false;
    return true;
}

bool WithdrawAllFirmsEnabled(bool allAccounts, const std::string& account)
{
    // "All" firms is offered when accounts are "All" or no account is typed.
    return allAccounts || account.empty();
}

char WithdrawSide(bool buy, bool sell)
{
    if (buy && sell)
        return kWithdrawBothSides;
    if (buy)
        return kWithdrawBuy;
    if (sell)
        return kWithdrawSell;
    return kWithdrawNoSide;
}

std::vector<std::string> WithdrawSecurityNames(int boardRow)
{
    std::vector<std::string> names;
    CBoardTable& boards = BoardTable();
    // An out-of-range board row gives an empty list.
    if (boardRow < 0 || boardRow >= boards.GetCount())
        return names;
    const char* boardCode = boards.GetRec(boardRow)->szCode;
    CSecurityTable& securities = SecurityTable();
    for (int i = 0; i < securities.GetCount(); ++i) {
        const SecurityRec& s = *securities.GetRec(i);
        if (CSecurityTable::CodeHasBoard(s.szCode, boardCode))
            names.emplace_back(s.szShortName);
    }
    return names;
}

CWithdrawResolution ResolveWithdraw(const CWithdrawScreen& screen)
{
    CWithdrawResolution r;
    COrderWithdrawCriteria& c = r.criteria;
    const bool allBoard = screen.all[kAllBoard], allSecurity = screen.all[kAllSecurity];

    if (!allBoard) {
        const int board = BoardTable().FindByName(screen.boardName.c_str());
        if (board < 0)
            return Refuse(KvWithdrawError::InvalidSecurity, KvWithdrawField::Board);
        // The board code is at most 4 characters, stripped of trailing blanks.
        c.boardCode = Stripped(BoardTable().GetRec(board)->szCode, 4);
    }
    if (!allSecurity) {
        CSecurityTable& securities = SecurityTable();
        int row = securities.FindByName(screen.security);
        // The security text is tried first as a short name, then as an instrument id.
        if (row < 0)
            row = securities.FindByInstrument(screen.security);
        // An empty security is refused even when a lookup returned a row.
        if (row < 0 || screen.security.empty())
            return Refuse(KvWithdrawError::InvalidSecurity, KvWithdrawField::Security);
        // Skipping 5 characters passes over the kind (1) and board code (4) of the 17-character
        // code, keeping the 12-character instrument id.
        c.securityCode = Stripped(securities.GetRec(row)->szCode + 5, 12);
        if (!allBoard) {
            // Rebuilds a full key, "0" plus the board padded to 4 plus the id padded to 12 (17
            // characters), to confirm the security is listed on the chosen board.
            const std::string key = "0" + Padded(c.boardCode, 4) + Padded(c.securityCode, 12);
            if (securities.FindByCode(key) < 0)
                return Refuse(KvWithdrawError::InvalidSecurity, KvWithdrawField::Security);
        }
    }
    if (!screen.all[kAllAccount]) {
        if (screen.account.size() > 12)
            return Refuse(KvWithdrawError::InvalidValue, KvWithdrawField::Account);
        c.account = screen.account;
    }
    // An empty firm name is treated like "All".
    if (!screen.all[kAllFirm] && !screen.firmName.empty()) {
        const int firm = ParticipantTable().FindByName(screen.firmName.c_str(), "BROK");
        if (firm < 0)
            return Refuse(KvWithdrawError::UnknownFirm, KvWithdrawField::Firm);
        c.firmCode = Stripped(ParticipantTable().GetRec(firm)->szCode, 12);
    }
    if (!screen.all[kAllUser] && !screen.userName.empty()) {
        // With a specific firm given, the user is looked up within that firm; otherwise by name
        // alone.
        const int user = screen.firmName.empty() || screen.all[kAllFirm]
            ? TraderTable().FindByName(screen.userName.c_str())
            : TraderTable().FindByNameAndFirm(screen.userName.c_str(), screen.firmName.c_str());
        if (user < 0)
            return Refuse(KvWithdrawError::UnknownUser, KvWithdrawField::User);
        c.userCode = Stripped(TraderTable().GetRec(user)->szCode, 12);
    }
    if (WithdrawOrderNumberEnabled(screen.all) && !screen.orderNo.empty()) {
        uint64_t number = 0;
        const char* first = screen.orderNo.data();
        const char* last = first + screen.orderNo.size();
        const auto [end, ec] = std::from_chars(first, last, number);
        // Refuses a parse error or overflow, any trailing character (e.g. "12a"), and more than 12
        // characters; from_chars takes no sign here.
        if (ec != std::errc() || end != last || screen.orderNo.size() > 12)
            return Refuse(KvWithdrawError::InvalidValue, KvWithdrawField::OrderNo);
        c.orderNo = number;
    }
    c.side = WithdrawSide(screen.buy, screen.sell);
    // Neither side box checked is refused, with the focus on the buy box.
    if (c.side == kWithdrawNoSide)
        return Refuse(KvWithdrawError::NoSide, KvWithdrawField::Buy);
    return r;
}
