// A small market for the supervisors' dialogs: two boards, securities in
// statuses with their transition flags, two issuers, an instrument, trading
// events with their exchange message, and the logged-on user TRADER01, with the
// trading-system clock at 10:15:00.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "ui/dialogs/deals/deal_fixture.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/session_core.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/security_records.h"

namespace supervisiontest {

using kv32test::End;
using kv32test::Msg;

// Row positions in the security table in the order FillMarket adds them, so tests can pass kAlfa,
// kBeta, kGovt and kGamma as row indices for ALFA, BETA, GOVT and GAMMA.
enum SecurityRow : int { kAlfa = 0, kBeta, kGovt, kGamma };
// Row positions in the status table in the order FillMarket adds ACT, SUS, HLT and CLO; the flag
// strings index statuses by these same positions.
enum StatusRow : int { kActive = 0, kSuspended, kHalted, kClosed };

// Adds one status row; the flag string is copied into szText without a terminator and its length
// is kept in nTextLen, while the zeroed record leaves the rest of szText blank.
inline void AddStatus(const char* code, char kind, const char* name, const char* flags)
{
    StatusRec s {};
    std::strcpy(s.szCode, code);
    s.cKind = kind;
    std::strcpy(s.szName, name);
    s.nTextLen = static_cast<int32_t>(std::strlen(flags));
    std::memcpy(s.szText, flags, std::strlen(flags));
    StatusTable().AddRec(s);
}

inline void AddSecurity(const char* board, const char* instrument, const char* shortName, const char* status,
    double upper, double lower)
{
    CSecurityTable& table = SecurityTable();
    kv32test::SecuritySpec spec;
    // Keys follow the row count, so the first security added gets key 1, the second key 2, and so
    // on.
    spec.key = table.GetCount() + 1;
    spec.board = board;
    spec.instrument = instrument;
    spec.shortName = shortName;
    spec.name = std::string("Long name of ") + shortName;
    // The security arrives through the snapshot decoder like a host record, and the new last row
    // is then read back to set what the spec does not carry.
    table.DecodeSnapshot(kv32test::SecuritySnapshot(spec));
    SecurityRec* rec = table.GetRec(table.GetCount() - 1);
    rec->nPriceDec = 2;
    // The state key stored is the status name, matching the status rows' szName rather than their
    // code.
    std::strcpy(rec->szStateKey, status);
    // Limits given here came from the host; a security given none has not had them sent yet.
    rec->dUpperLimit = CDouble(upper, 2);
    rec->dLowerLimit = CDouble(lower, 2);
    // Both limit-sent flags are set when either limit is nonzero: ALFA and GOVT get them, BETA and
    // GAMMA get none.
    rec->nLimitsSent = upper != 0 || lower != 0 ? kUpperLimitSent | kLowerLimitSent : 0;
}

// Fills two boards, four statuses, four securities, two issuers and one instrument; statuses and
// securities are added in the order StatusRow and SecurityRow assume, so reordering these calls
// breaks tests that index rows by those names.
inline void FillMarket()
{
    for (const auto& [code, name] : { std::pair { "MAIN", "Main Board" }, std::pair { "BOND", "Bond Board" } }) {
        BoardRec b;
        std::strcpy(b.szCode, code);
        std::strcpy(b.szName, name);
        BoardTable().AddRec(b);
    }
    // The flags name the statuses a security may move to, by position.
    AddStatus("ACT", 'A', "Active", "0110");
    // With ACT at position 0, SUS's flags 1000 allow a move only back to Active.
    AddStatus("SUS", 'S', "Suspended", "1000");
    // HLT's flags 1100 name positions 0 and 1, Active and Suspended.
    AddStatus("HLT", 'H', "Halted", "1100");
    AddStatus("CLO", 'C', "Closed", "1000");
    AddSecurity("MAIN", "ALFA00000001", "ALFA", "Active", 14.00, 11.00);
    AddSecurity("MAIN", "BETA00000001", "BETA", "Closed", 0, 0);
    AddSecurity("BOND", "GOVT00000001", "GOVT", "Halted", 101.5, 98.5);
    AddSecurity("MAIN", "GAMA00000001", "GAMMA", "Active", 0, 0);
    for (const auto& [code, name] :
        { std::pair { "ISS1", "Issuer One" }, std::pair { "ISS2", "Issuer Two" } }) {
        ParticipantRec p;
        std::strcpy(p.szCode, code);
        std::strcpy(p.szName, name);
        std::strcpy(p.szType, "ISSR");
        ParticipantTable().AddRec(p);
    }
    MarketRec instrument {};
    std::strcpy(instrument.szCode, "EQTY");
    std::strcpy(instrument.szName, "Equities");
    InstrumentTable().AddRec(instrument);
}

// A trading event of a type letter, naming an object and a message key.
inline void AddEvent(char type, const char* objectCode, const char* objectName, const char* key, int hour)
{
    TradeEventRec e;
    // The index is the row position the event is about to take and the id is 100 above it, so the
    // first event has index 0 and id 100.
    e.nIndex = TradeEventTable().GetCount();
    e.nEventId = 100 + e.nIndex;
    e.cEventType = type;
    std::strcpy(e.szObjectCode, objectCode);
    std::strcpy(e.szObjectName, objectName);
    std::strcpy(e.szMessageKey, key);
    // Events fall on the day the fixture clock shows, at half past the given hour; an hour of 8
    // gives 08:30:00, before the clock's 10:15:00.
    e.time = CDateTime(2026, 12, 10, hour, 30, 0);
    TradeEventTable().AddRec(e);
}

inline void AddMessage(const char* key, const char* text)
{
    ExchMessageRec m {};
    std::strcpy(m.szKey, key);
    std::strcpy(m.szReceived, text);
    std::strcpy(m.szMessage, text);
    // Received and stored texts are the same, and nReference is -1 for every message added here.
    m.nReference = -1;
    ExchMessageTable().AddRec(m);
}

inline void ClearMarket()
{
    // Frees every table the fixture can touch, including the schedule and rights tables that
    // FillMarket never fills, then resets the active row and display type so no test sees
    // another's state.
    for (CVorlPermTarget* t : std::initializer_list<CVorlPermTarget*> { &BoardTable(), &SecurityTable(),
             &StatusTable(), &ParticipantTable(), &InstrumentTable(), &TradeEventTable(), &ExchMessageTable(),
             &ScheduleTable(), &RightTable() })
        t->Free();
    KvSetActiveRow(nullptr);
    KvDisplayType() = ' ';
}

using dealtest::FakeActiveRow;

struct SupervisorSession {
    // Installs this session as the global ps for the object's lifetime; the destructor clears ps
    // so it never points at a destroyed session.
    SupervisorSession()
        : session("TRADER01")
    {
        session.m_sUser = "TRADER01";
        ps = &session;
    }
    ~SupervisorSession() { ps = nullptr; }
    CSession session;
};

inline std::string Accepted()
{
    // The returned string ends with an explicit NUL byte counted in its size, so it only equals a
    // reply that carries the terminator too.
    return std::string("Accepted.") + '\0';
}

inline std::string Refused()
{
    return std::string("Refused by the host.") + '\0';
}

// TRADER01 padded with spaces to 12 characters, the width of the user field at the start of each
// record the tests build.
inline const std::string kUser = "TRADER01    ";

class SupervisionFixture : public kv32test::Kv32Fixture {
protected:
    // The market is filled in the constructor body, after clock, clockScope and supervisor are
    // built, and cleared in the destructor before those members are destroyed.
    SupervisionFixture() { FillMarket(); }
    ~SupervisionFixture() override { ClearMarket(); }

    // The messages of one type sent so far.
    std::vector<std::string> Sent(int type) const
    {
        // Collects the raw bytes of every routed request of the given type, in the order they were
        // sent.
        std::vector<std::string> sent;
        for (const Msg& m : router.Requests())
            if (m.type == type)
                sent.push_back(m.bytes);
        return sent;
    }

    // The manual clock shows 10:15:00; clockScope is declared after clock so the clock exists when
    // the scope is built from it.
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    SupervisorSession supervisor;
    fw::test::Script script;
};

} // namespace supervisiontest
