// Negotiated deals: input (134), confirm (157), approve (135), withdraw (139),
// amend (155); and trade cancellation: request (151), confirm (160), reject
// (161), approve (162).
#include "core/exchange.h"
#include "engine/engine.h"
#include "engine/order_entry.h"
#include "handlers/operator_settings.h"
#include "handlers/transaction_support.h"

namespace exchange {

namespace {

// Reads the number from the 12 characters at 12. A missing or unknown number gives null and leaves
// index alone; a found one sets index to the deal's position.
Deal* findDeal(Exchange& ex, const RequestText& t, std::size_t& index)
{
    const auto number = t.number(12, 12);
    const auto it = number ? ex.state().dealByNumber.find(*number) : ex.state().dealByNumber.end();
    if (it == ex.state().dealByNumber.end())
        return nullptr;
    index = it->second;
    return &ex.data().deals[index];
}

void publishDeal(Exchange& ex, std::size_t index)
{
    ex.state().streams.deals.add(index, DealFirms(ex.data().deals[index]));
}

// A matched deal becomes a trade marked with the deal trade source; its
// order numbers are the deal's number on both sides.
void dealTrade(Exchange& ex, const Deal& d)
{
    // The deal's side is the proposer's; the counterparty takes the other side.
    const bool proposerBuys = d.side == 'B';
    Trade t;
    t.number = ex.state().nextTrade++;
    // Both order numbers are the deal number, which is what IsDealTrade tests.
    t.buyOrder = t.sellOrder = d.number;
    t.time = ex.now();
    t.buyUser = proposerBuys ? d.user : d.counterUser;
    t.sellUser = proposerBuys ? d.counterUser : d.user;
    t.buyFirm = proposerBuys ? d.firm : d.counterFirm;
    t.sellFirm = proposerBuys ? d.counterFirm : d.firm;
    t.buyAccount = proposerBuys ? d.account : d.counterAccount;
    t.sellAccount = proposerBuys ? d.counterAccount : d.account;
    t.buyReference = t.sellReference = d.reference;
    t.securityKey = d.securityKey;
    t.price = d.price;
    t.yield = d.yield;
    t.quantity = d.quantity;
    const Security* s = ex.security(d.securityKey);
    // An unknown security gives value 0, and the statistics below are then skipped.
    t.value = s != nullptr ? ValueOf(*s, d.price, d.quantity) : 0;
    t.settlementDate = d.settlementDate;
    t.tradeDate = ex.data().tradingDate;
    t.status = 'M';
    t.source = d.source;
    // A given dissemination time marks the trade 'D' at that time; otherwise it is 'I' at the
    // trade time.
    t.disseminationTime = d.disseminationTime.empty() ? t.time : d.disseminationTime;
    t.dissemination = d.disseminationTime.empty() ? 'I' : 'D';
    ex.data().trades.push_back(t);
    const std::size_t ti = ex.data().trades.size() - 1;
    ex.state().tradeByNumber[t.number] = ti;
    ex.state().streams.trades.add(ti, TradeFirms(t));
    ex.state().streams.lastTrades.add(ti);
    // Deal trades move only the off-market figures and the statistics. No holdings or cash are
    // settled here.
    RecordOffMarketTrade(ex, t);
    if (s != nullptr) {
        RecordTradeStatistics(ex, *s, t.buyFirm, t.buyUser, true, t.quantity, t.value);
        RecordTradeStatistics(ex, *s, t.sellFirm, t.sellUser, false, t.quantity, t.value);
    }
}

Verdict input(Exchange& ex, Call& call)
{
    const RequestText& t = call.text;
    // The fields read below reach up to offset 162, so 163 bytes are required.
    if (!t.has(0, 163))
        return Refuse("The deal text is too short.");
    const Trader* me = ex.trader(call.session.user);
    Deal d;
    d.user = call.session.user;
    d.firm = me != nullptr ? me->firm : std::string();
    d.account = t.text(12, 12);
    d.side = t.at(24);
    d.securityKey = std::string(*t.raw(25, 17));
    d.counterUser = t.text(42, 12);
    const Security* s = ex.security(d.securityKey);
    const Trader* other = ex.trader(d.counterUser);
    // Checks run in order (account, security, counterparty, permission, side), and only the first
    // failure is reported.
    if (!AccountOfFirm(ex, d.firm, d.account))
        return Refuse("Invalid trading account.", kFieldAccount);
    // Only a security of kind '0' with status 'A' and a distribution other than 'P' can be dealt.
    if (s == nullptr || s->kind != '0' || s->distribution == 'P' || s->status != 'A')
        return Refuse("This security cannot be dealt.", kFieldSecurity);
    // The counterparty must be a known, active trader of another firm.
    if (other == nullptr || other->firm == d.firm || other->status != 'A')
        return Refuse("Invalid counterparty.", kFieldCounterparty);
    if (!TradingPermitted(ex, d.user, d.firm, *s))
        return Refuse("You are not permitted to trade this security.", kFieldSecurity);
    if (d.side != 'B' && d.side != 'S')
        return Refuse("Invalid side.");
    d.counterFirm = other->firm;
    const auto price = t.number(54, 9);
    // The price must be a positive multiple of the tick. With tick 5, 1003 is refused and 1005
    // accepted.
    if (!price || *price <= 0 || *price % s->tick != 0)
        return Refuse("Invalid price.", kFieldPrice);
    const auto quantity = t.number(72, 16);
    // The quantity must be positive, at most kMaxQuantity and a multiple of the lot.
    if (!quantity || *quantity <= 0 || *quantity > kMaxQuantity || *quantity % s->lot != 0)
        return Refuse("Invalid quantity.", kFieldQuantity);
    if (!ValueFits(*s, *price, *quantity))
        return Refuse("The deal's value is too large.", kFieldQuantity);
    const auto confirm = t.number(128, 4);
    // A blank reminder means 0 minutes; a filled but unreadable one is refused.
    const auto reminder = t.blank(132, 4) ? std::optional<int64_t>(0) : t.number(132, 4);
    if (!confirm || *confirm <= 0 || !reminder)
        return Refuse("Invalid confirmation period.", 9);
    d.price = *price;
    d.quantity = *quantity;
    d.confirmMinutes = *confirm;
    d.reminderMinutes = *reminder;
    d.reference = t.text(88, 40);
    d.settlementDate = t.text(148, 8);
    d.disseminationTime = t.text(156, 6);
    // A blank or NUL source becomes 'N'.
    d.source = t.at(162) == ' ' || t.at(162) == '\0' ? 'N' : t.at(162);
    d.number = ex.state().nextDeal++;
    d.time = ex.now();
    // An 'O' deal waits for the counterparty's confirmation. DeliverDueItems expires it once its
    // confirmation period passes.
    d.status = 'O';
    ex.data().deals.push_back(d);
    const std::size_t index = ex.data().deals.size() - 1;
    ex.state().dealByNumber[d.number] = index;
    publishDeal(ex, index);
    return Accept("Deal " + std::to_string(d.number) + " sent to the counterparty.");
}

Verdict confirm(Exchange& ex, Call& call)
{
    std::size_t index = 0;
    Deal* d = findDeal(ex, call.text, index);
    // Only a user of the counterparty's firm can confirm, and only while the deal is 'O'.
    if (d == nullptr || d->status != 'O' || !SameFirm(ex, call.session.user, d->counterFirm))
        return Refuse("No deal waits for your confirmation under this number.");
    // The account is optional; a blank one leaves the counterparty's side of the trade without an
    // account.
    const std::string account = call.text.text(24, 12);
    if (!account.empty() && !AccountOfFirm(ex, d->counterFirm, account))
        return Refuse("Invalid trading account.", kFieldAccount);
    // The deal is published as matched before its trade is created.
    d->status = 'M';
    d->counterAccount = account;
    publishDeal(ex, index);
    dealTrade(ex, *d);
    return Accept("Deal " + std::to_string(d->number) + " matched.");
}

Verdict approve(Exchange& ex, Call& call)
{
    if (!Holds(ex, call.session.user, 135))
        return Refuse("You may not approve deals.");
    std::size_t index = 0;
    Deal* d = findDeal(ex, call.text, index);
    // Only 'U' deals can be approved, by a permitted user of either firm.
    if (d == nullptr || d->status != 'U'
        || !(SameFirm(ex, call.session.user, d->firm) || SameFirm(ex, call.session.user, d->counterFirm)))
        return Refuse("No unapproved deal under this number.");
    d->status = 'M';
    publishDeal(ex, index);
    dealTrade(ex, *d);
    return Accept("Deal " + std::to_string(d->number) + " approved.");
}

Verdict withdraw(Exchange& ex, Call& call)
{
    std::size_t index = 0;
    Deal* d = findDeal(ex, call.text, index);
    if (d == nullptr || std::string("OUCI").find(d->status) == std::string::npos
        || !(SameFirm(ex, call.session.user, d->firm) || SameFirm(ex, call.session.user, d->counterFirm)))
        return Refuse("No open deal under this number.");
    d->status = 'W';
    publishDeal(ex, index);
    return Accept("Deal " + std::to_string(d->number) + " withdrawn.");
}

Verdict amend(Exchange& ex, Call& call)
{
    const RequestText& t = call.text;
    if (!t.has(0, 145))
        return Refuse("The deal amendment is too short.");
    std::size_t index = 0;
    Deal* d = findDeal(ex, t, index);
    // Only the proposer's firm can amend.
    if (d == nullptr || !SameFirm(ex, call.session.user, d->firm))
        return Refuse("No deal of yours under this number.");
    // Amending a matched deal is accepted but changes nothing.
    if (d->status == 'M')
        return Accept("The matched deal is unchanged.");
    if (d->status != 'O')
        return Refuse("Only an open deal can be amended.");
    // Edits go to a copy, so a refusal partway leaves the deal untouched. The copy is stored only
    // after every check passes.
    Deal next = *d;
    const Security* s = ex.security(d->securityKey);
    // Offset 24 is the account field. A blank field keeps the current account, which is still
    // checked below.
    if (!t.blank(12 + 12, 12))
        next.account = t.text(24, 12);
    if (!AccountOfFirm(ex, next.firm, next.account))
        return Refuse("Invalid trading account.", kFieldAccount);
    // A blank counterparty keeps the current one.
    if (!t.blank(36, 12)) {
        const Trader* other = ex.trader(t.text(36, 12));
        if (other == nullptr || other->firm == next.firm)
            return Refuse("Invalid counterparty.", kFieldCounterparty);
        next.counterUser = other->user;
        next.counterFirm = other->firm;
    }
    // Blank price, quantity and period fields keep their current values, and the kept values are
    // checked again too.
    const auto price = t.blank(48, 9) ? std::optional<int64_t>(next.price) : t.number(48, 9);
    if (!price || *price <= 0 || s == nullptr || *price % s->tick != 0)
        return Refuse("Invalid price.", kFieldPrice);
    const auto quantity = t.blank(66, 16) ? std::optional<int64_t>(next.quantity) : t.number(66, 16);
    if (!quantity || *quantity <= 0 || *quantity > kMaxQuantity || !ValueFits(*s, *price, *quantity))
        return Refuse("Invalid quantity.", kFieldQuantity);
    const auto period = t.blank(122, 4) ? std::optional<int64_t>(next.confirmMinutes) : t.number(122, 4);
    if (!period || *period <= 0)
        return Refuse("Invalid confirmation period.", 9);
    next.price = *price;
    next.quantity = *quantity;
    next.confirmMinutes = *period;
    if (!t.blank(82, 40))
        next.reference = t.text(82, 40) == "*" ? std::string() : t.text(82, 40);
    if (!t.blank(130, 8))
        next.settlementDate = t.text(130, 8);
    *d = next;
    publishDeal(ex, index);
    return Accept("Deal " + std::to_string(d->number) + " amended.");
}

// Trade cancellation: each step allowed from the statuses it names.
Verdict tradeStep(Exchange& ex, Call& call)
{
    // The trade number is the 12 characters at 12.
    const auto number = call.text.number(12, 12);
    const auto it = number ? ex.state().tradeByNumber.find(*number) : ex.state().tradeByNumber.end();
    if (it == ex.state().tradeByNumber.end())
        return Refuse("No trade under this number.");
    Trade& t = ex.data().trades[it->second];
    const bool buyer = SameFirm(ex, call.session.user, t.buyFirm);
    const bool seller = SameFirm(ex, call.session.user, t.sellFirm);
    // A user with no scope acts for the exchange.
    const bool exchange = ex.scopeOf(call.session.user) == nullptr;
    char next = 0;
    // The normal path is M, then Y or L on request (151), then U once the other side confirms
    // (160), then W when approved (162). A rejection (161) from Y, L or U returns the trade to M.
    switch (call.code) {
    case 151: // the other side must confirm: 'Y' the buy side, 'L' the sell side
        if (t.status == 'M' && (buyer || seller))
            next = seller ? 'Y' : 'L';
        break;
    case 160:
        if ((t.status == 'Y' && buyer) || (t.status == 'L' && seller))
            next = 'U';
        break;
    case 161:
        if ((t.status == 'Y' || t.status == 'L' || t.status == 'U') && (buyer || seller || exchange))
            next = 'M';
        break;
    case 162:
        if (t.status == 'U' && Holds(ex, call.session.user, 162))
            next = 'W';
        break;
    }
    // Stays 0 when the code has no case or the status or user does not qualify.
    if (next == 0)
        return Refuse("The trade's status does not allow this.");
    SetTradeStatus(ex, it->second, next);
    return Accept("Trade " + std::to_string(t.number) + " updated.");
}

} // namespace

void RegisterDealTransactions(Exchange& ex)
{
    Dispatcher& d = ex.dispatcher();
    d.onTransaction(134, Counted(ex, input));
    d.onTransaction(157, Counted(ex, confirm));
    d.onTransaction(135, Counted(ex, approve));
    d.onTransaction(139, Counted(ex, withdraw));
    d.onTransaction(155, Counted(ex, amend));
    // All four cancellation steps share one handler that switches on the call's code.
    for (const int code : { 151, 160, 161, 162 })
        d.onTransaction(code, Counted(ex, tradeStep));
}

} // namespace exchange
