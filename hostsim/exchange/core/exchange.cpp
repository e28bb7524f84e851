/*
 * Builds the simulated exchange and passes each request packet through it, with helpers that
 * produce HHMMSS clock strings. The constructor indexes traders and firms by position, derives the
 * market state from the loaded data set and connects the session table's and dispatcher's
 * observers. It then has each handler group register itself on the dispatcher. handle delivers due
 * items before the dispatcher answers the packet, and it journals what changed the day. replay
 * feeds journal entries back with the journal detached and now() pinned to each entry's time, so
 * the handlers see the recorded times.
 */
#include "core/exchange.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/engine.h"
#include "handlers/broadcasts.h"
#include "kvcore/values/field_writer.h"

namespace exchange {

namespace {

// Formats a count of seconds as three two-wide fields: hours, minutes and seconds.
std::string timeOfDay(int64_t seconds)
{
    // Wraps past midnight, so 86410 seconds gives hour 0, minute 0, second 10.
    seconds %= 86400;
    KvFieldWriter w;
    w.Unsigned(static_cast<uint64_t>(seconds / 3600), 2)
        .Unsigned(static_cast<uint64_t>(seconds / 60 % 60), 2)
        .Unsigned(static_cast<uint64_t>(seconds % 60), 2);
    return w.Str();
}

} // namespace

std::string LocalTimeOfDay()
{
    // Reads the wall clock again on every call, using the POSIX localtime_r.
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    return timeOfDay(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

std::optional<TimeSource> ClockStartingAt(const std::string& start)
{
    // Only exactly six digits pass, so stoi below never sees a sign or a non-digit and cannot
    // throw.
    if (start.size() != 6 || start.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int h = std::stoi(start.substr(0, 2)), m = std::stoi(start.substr(2, 2)),
              s = std::stoi(start.substr(4, 2));
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    const auto origin = std::chrono::steady_clock::now();
    // For "093000", h=9, m=30 and s=0 give first = 34200.
    const int64_t first = h * 3600 + m * 60 + s;
    // The clock counts elapsed steady-clock seconds from origin, so a change to the wall clock
    // does not move it; past midnight it wraps through timeOfDay's modulus.
    return TimeSource([origin, first] {
        const auto passed
            = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - origin);
        return timeOfDay(first + passed.count());
    });
}

Exchange::Exchange(DataSet data, TimeSource now)
    : data_(std::move(data))
    , now_(std::move(now))
    , dispatcher_(sessions_)
{
    // Both maps store positions in data_'s vectors; a duplicated user or code keeps the last
    // position.
    for (std::size_t i = 0; i < data_.traders.size(); ++i)
        traderIndex_[data_.traders[i].user] = i;
    for (std::size_t i = 0; i < data_.firms.size(); ++i)
        firmIndex_[data_.firms[i].code] = i;
    // Loaded orders came into the books in the order of their numbers.
    for (Order& o : data_.orders)
        o.arrival = o.arrival != 0 ? o.arrival : o.number;
    // Comes after the arrival fix-up, since the state's nextArrival is taken from the arrivals.
    BuildMarketState(data_, state_);
    sessions_.onPresence([this](const std::string& user) { publishPresence(user); });
    // Journals each carried-out packet with its message data copied into owned strings, so the
    // entry outlives the request buffer.
    dispatcher_.onCarriedOut([this](const RequestPacket& packet) {
        JournalEntry e;
        e.kind = JournalEntry::Kind::Packet;
        e.clientSlot = packet.clientSlot;
        e.sequence = packet.sequence;
        for (const RequestMessage& m : packet.messages)
            e.messages.emplace_back(m.type, std::string(m.data));
        journal(std::move(e));
    });
    dispatcher_.onLoggedOut([this](int slot) {
        JournalEntry e;
        e.kind = JournalEntry::Kind::LoggedOut;
        e.clientSlot = slot;
        journal(std::move(e));
    });
    RefreshAllFigures(*this);
    RegisterSessionHandlers(*this);
    RegisterReferenceSnapshots(*this);
    RegisterSecurityRequests(*this);
    RegisterStreams(*this);
    RegisterBookRequests(*this);
    RegisterBroadcasts(*this);
    // The handler maps are keyed by code, so a later registration for a code replaces an earlier
    // one.
    RegisterOrderTransactions(*this);
    RegisterPositionRequests(*this);
    RegisterDialogRequests(*this);
    RegisterDealTransactions(*this);
    RegisterSupervisorTransactions(*this);
    RegisterBulletinTransactions(*this);
    RegisterAccountTransactions(*this);
    RegisterMarketMakerTransactions(*this);
}

ReplyPacket Exchange::handle(const RequestPacket& packet)
{
    // Counts every stream change plus the messages and news sent when due; a difference after
    // delivery means delivery did something.
    const auto changes = [this] { return state_.streams.total() + state_.sentWhenDue; };
    const auto before = changes();
    DeliverDueItems(*this);
    if (changes() != before)
        journal({ JournalEntry::Kind::DueItems, {}, 0, 0, {} });
    return dispatcher_.handle(packet);
}

void Exchange::journal(JournalEntry entry)
{
    // With no journal attached, nothing is recorded.
    if (journal_ == nullptr)
        return;
    entry.time = now();
    // The failure flag is never cleared, so one failed append marks the rest of the day as not
    // kept.
    if (!journal_->append(entry))
        journalFailed_ = true;
}

std::size_t Exchange::replay(const std::vector<JournalEntry>& entries)
{
    // Detaching the journal keeps replayed packets and due items from being journalled a second
    // time.
    DayJournal* keep = journal_;
    journal_ = nullptr;
    std::size_t refused = 0;
    for (const JournalEntry& e : entries) {
        // now() returns this time while replayTime_ is non-empty, so handlers and due-item checks
        // run at the journalled time.
        replayTime_ = e.time;
        switch (e.kind) {
        case JournalEntry::Kind::DueItems:
            DeliverDueItems(*this);
            break;
        case JournalEntry::Kind::Packet: {
            // handle also delivers items due at this time before the packet is answered, as it did
            // live.
            const ReplyPacket reply = handle(e.packet());
            // Journalled packets are logons and transactions, whose replies are a single verdict;
            // any reply that is not an acceptance is counted as refused.
            refused += reply.empty() || reply.front().type != kAccepted ? 1 : 0;
            break;
        }
        case JournalEntry::Kind::LoggedOut:
            sessions_.logoff(e.clientSlot);
            break;
        }
    }
    // Clears the pinned time so that now() follows the live clock again.
    replayTime_.clear();
    // The sessions go on where they were: their workstations asked for the
    // broadcasts long ago and were sent what the replay queued.
    for (auto& [slot, s] : sessions_.all()) {
        s.broadcasts = true;
        s.outbox.clear();
    }
    journal_ = keep;
    return refused;
}

void Exchange::publishPresence(const std::string& user)
{
    // A user with no trader record publishes nothing.
    const auto t = traderIndex_.find(user);
    if (t == traderIndex_.end())
        return;
    // Records a change to the trader's record and, when the trader's firm is known, to the firm's
    // record.
    state_.streams.traders.add(t->second);
    const auto f = firmIndex_.find(data_.traders[t->second].firm);
    if (f != firmIndex_.end())
        state_.streams.firms.add(f->second);
}

int Exchange::activeUsers(const std::string& firm)
{
    std::vector<const std::string*> users;
    // Counts distinct users, so a user logged on in two slots counts once; sessions of users with
    // no trader record are not counted.
    for (const auto& [slot, s] : sessions_.all()) {
        // A name of its own for the lambda: not every compiler lets one capture a structured binding.
        const std::string& user = s.user;
        const Trader* t = trader(user);
        const bool counted
            = std::any_of(users.begin(), users.end(), [&user](const std::string* u) { return *u == user; });
        if (t != nullptr && t->firm == firm && !counted)
            users.push_back(&user);
    }
    return static_cast<int>(users.size());
}

Trader* Exchange::trader(const std::string& user)
{
    const auto it = traderIndex_.find(user);
    // The pointer refers into data_.traders and stays valid only while that vector is not resized.
    return it == traderIndex_.end() ? nullptr : &data_.traders[it->second];
}

const Firm* Exchange::firm(const std::string& code) const
{
    const auto it = firmIndex_.find(code);
    return it == firmIndex_.end() ? nullptr : &data_.firms[it->second];
}

const RightsSet* Exchange::rights(const std::string& name) const
{
    for (const RightsSet& set : data_.rights) {
        if (set.name == name)
            return &set;
    }
    return nullptr;
}

} // namespace exchange

namespace exchange {

const std::string* Exchange::scopeOf(const std::string& user)
{
    // An unknown user is given their own name as the scope, which no firm code matches.
    const Trader* t = trader(user);
    if (t == nullptr)
        return &user; // matches no firm: sees nothing
    const Firm* f = firm(t->firm);
    // A trader of an "EXCH" firm sees every firm; a trader whose firm is missing is still scoped
    // to their firm code.
    return f != nullptr && f->type == "EXCH" ? nullptr : &t->firm;
}

const Security* Exchange::security(const std::string& key) const
{
    const auto it = state_.securityByKey.find(key);
    // securityByKey holds positions in data_.securities and is filled by BuildMarketState.
    return it == state_.securityByKey.end() ? nullptr : &data_.securities[it->second];
}

std::string Exchange::accountName(const std::string& account) const
{
    // This is a linear search where the first matching code wins; no match gives an empty name.
    for (const TradingAccount& a : data_.accounts) {
        if (a.code == account)
            return a.name;
    }
    return {};
}

} // namespace exchange
