/*
 * Table-driven tests for the party and supervision criteria. Each case builds a filter with
 * filtering switched on, applies one change, and checks one of three things: Match on a sample
 * record, the text GetDescription leaves in a title, or the exact bytes Serialize writes and reads
 * back. The PartyCriteria fixture empties the trader and rights tables when it is built and again
 * when it is destroyed, so rows added in one test never reach another. Several loops call the
 * global fw::setLanguage before building each filter, because descriptions and news status letters
 * depend on it. The last tests cut stored criteria at every byte and check the string tables for
 * duplicate ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "logic/filters_fixture.h"
#include "fw/core/codepage.h"
#include "kv32/logic/filters/party_filters.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/alert_log_port.h"

namespace {

using namespace kv32test;

// Fixture on top of CriteriaTables that owns the trader and rights tables for the duration of each
// test.
class PartyCriteria : public CriteriaTables {
protected:
    PartyCriteria()
    {
        // Both tables are cleared before the test body runs, so the row indexes used by GetRec
        // start at 0 with only the rows the test adds.
        CVorlPermTarget* tables[] = { &TraderTable(), &RightTable() };
        for (CVorlPermTarget* t : tables)
            t->Free();
    }
    // Clearing again on teardown keeps rows added here out of any later test that shares the
    // tables.
    ~PartyCriteria() override
    {
        TraderTable().Free();
        RightTable().Free();
    }
    // Builds an audit event that the untouched CAuditsFilter shows. Its type and group are the
    // ones the listed cases name, and its 10:00:00 equals the from time of the window used below.
    static AuditEventRec Audit()
    {
        AuditEventRec r {};
        Put(r.szSecurityCode, kSec1Key);
        Put(r.szUser, "U1");
        Put(r.szFirm, "FIRM1");
        Put(r.szTypeText, "Order entered");
        Put(r.szGroupName, "Orders");
        r.time = CDateTime(2026, 12, 11, 10, 0, 0);
        return r;
    }
    // Builds a log entry of the given kind with the user, firm and security that the narrowed
    // lists in the cases match. Its midnight time is the first second that wholeDay allows.
    static CLogEntry Log(int32_t kind)
    {
        CLogEntry e;
        e.nKind = kind;
        Put(e.szUser, "U1");
        Put(e.szFirm, "FIRM1");
        Put(e.szSecurity, kSec1Key);
        e.time = CDateTime(2026, 12, 11, 0, 0, 0);
        return e;
    }
    static TraderRec User(const char* code, const char* firm)
    {
        TraderRec r;
        Put(r.szCode, code);
        Put(r.szFirm, firm);
        return r;
    }
    // Rewrites the rights table. A negative value leaves it empty, which is the "no record" case.
    // Any other value adds a single record carrying that value in its last field.
    static void SetRights(int value)
    {
        RightTable().Free();
        if (value >= 0)
            RightTable().AddRec(RightRec { 0, 18, 0, value });
    }
};

TEST_F(PartyCriteria, AuditsMatchTable)
{
    // Plain int copies, so the [=] lambdas below capture values rather than the fixture.
    const int sec1 = m_sec1, sec2 = m_sec2;
    // The window's date is 2000-01-01 while events fall in 2026, so the cases show that only the
    // time of day is compared. With 10:00 to 12:00, 09:59:59 hides, 10:00:00 and 12:00:00 show,
    // and 12:00:01 hides: both ends are inclusive.
    auto window = [](CAuditsFilter& f) {
        f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0), f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0);
    };
    // One row: set changes the filter and edit changes the record; either may be null to leave the
    // default.
    struct Case {
        const char* name;
        std::function<void(CAuditsFilter&)> set;
        std::function<void(AuditEventRec&)> edit;
        bool shown;
    } cases[] = {
        { "off", [](CAuditsFilter& f) { f.m_bNoFiltering = 1, f.m_bAllTypes = 0; }, nullptr, true },
        { "on, untouched", nullptr, nullptr, true },
        { "empty boards", [](CAuditsFilter& f) { f.m_bAllBoards = 0; }, nullptr, false },
        { "empty securities", [](CAuditsFilter& f) { f.m_bAllSecurities = 0; }, nullptr, false },
        { "empty users", [](CAuditsFilter& f) { f.m_bAllUsers = 0; }, nullptr, false },
        { "empty firms", [](CAuditsFilter& f) { f.m_bAllFirms = 0; }, nullptr, false },
        { "empty types", [](CAuditsFilter& f) { f.m_bAllTypes = 0; }, nullptr, false },
        { "empty groups", [](CAuditsFilter& f) { f.m_bAllGroups = 0; }, nullptr, false },
        { "board of the key", [](CAuditsFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 0 }; }, nullptr,
            true },
        { "listed security", [=](CAuditsFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 }; },
            nullptr, true },
        { "other security", [=](CAuditsFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec2 }; },
            nullptr, false },
        { "listed type", [](CAuditsFilter& f) { f.m_bAllTypes = 0, f.m_aTypes = { "Order entered" }; },
            nullptr, true },
        { "listed group", [](CAuditsFilter& f) { f.m_bAllGroups = 0, f.m_aGroups = { "Orders" }; }, nullptr,
            true },
        { "other firm", [](CAuditsFilter& f) { f.m_bAllFirms = 0, f.m_aFirms = { "FIRM2" }; }, nullptr,
            false },
        { "exactly at the from time", window, nullptr, true },
        { "a second before", window, [](AuditEventRec& r) { r.time = CDateTime(2026, 12, 11, 9, 59, 59); },
            false },
        { "12:00:00", window, [](AuditEventRec& r) { r.time = CDateTime(2026, 12, 11, 12, 0, 0); }, true },
        { "12:00:01", window, [](AuditEventRec& r) { r.time = CDateTime(2026, 12, 11, 12, 0, 1); }, false },
        { "invalid event time", window, [](AuditEventRec& r) { r.time = CDateTime(); }, true },
    };
    // m_bNoFiltering is cleared before set runs. The "off" case therefore sets it back to 1 and
    // still shows with an empty type list, proving the switch overrides every list.
    for (const Case& c : cases) {
        CAuditsFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        AuditEventRec r = Audit();
        if (c.edit)
            c.edit(r);
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
}

// Each log kind consults its own show switch and only some of the lists. An unknown kind or kind 0
// is hidden once filtering is on, even with every switch set.
TEST_F(PartyCriteria, LogsMatchTable)
{
    // The bounds the log dialog stores for one day when its pickers are untouched.
    auto wholeDay = [](CLogsFilter& f) {
        f.m_tFromDate = CDateTime(2026, 12, 11, 0, 0, 0), f.m_tToDate = CDateTime(2026, 12, 11, 23, 59, 59);
        f.m_tFromTime = CDateTime(2026, 12, 11, 0, 0, 0), f.m_tToTime = CDateTime(2026, 12, 11, 23, 59, 59);
    };
    // Returns an edit that stamps the entry with the given day, hour, minute and second of
    // December 2026.
    auto stamped = [](int d, int h, int m, int s) {
        return [=](CLogEntry& e) { e.time = CDateTime(2026, 12, d, h, m, s); };
    };
    // Like the audit rows, but with the log kind chosen per case as well.
    struct Case {
        const char* name;
        int32_t kind;
        std::function<void(CLogsFilter&)> set;
        std::function<void(CLogEntry&)> edit;
        bool shown;
    } cases[] = {
        { "off shows an unknown kind", 0x0800, [](CLogsFilter& f) { f.m_bNoFiltering = 1; }, nullptr, true },
        { "an unknown kind is hidden with every switch set", 0x0800, nullptr, nullptr, false },
        { "kind 0 is hidden", 0, nullptr, nullptr, false },
        { "user alert", LOG_KIND_USER_ALERT, nullptr, nullptr, true },
        { "user alert switch", LOG_KIND_USER_ALERT, [](CLogsFilter& f) { f.m_bShowUserAlerts = 0; }, nullptr,
            false },
        { "user alert by user", LOG_KIND_USER_ALERT, [](CLogsFilter& f) { f.m_bAllUsers = 0; }, nullptr,
            false },
        { "user alert ignores firms", LOG_KIND_USER_ALERT, [](CLogsFilter& f) { f.m_bAllFirms = 0; }, nullptr,
            true },
        { "firm alert by firm", LOG_KIND_FIRM_ALERT,
            [](CLogsFilter& f) { f.m_bAllFirms = 0, f.m_aFirms = { "FIRM1" }; }, nullptr, true },
        { "firm alert switch", LOG_KIND_FIRM_ALERT, [](CLogsFilter& f) { f.m_bShowFirmAlerts = 0; }, nullptr,
            false },
        { "security alert by board", LOG_KIND_SECURITY_ALERT,
            [](CLogsFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }, nullptr, false },
        { "security alert by security", LOG_KIND_SECURITY_ALERT,
            [](CLogsFilter& f) { f.m_bAllSecurities = 0; }, nullptr, false },
        { "security alert ignores users", LOG_KIND_SECURITY_ALERT, [](CLogsFilter& f) { f.m_bAllUsers = 0; },
            nullptr, true },
        { "security alert switch", LOG_KIND_SECURITY_ALERT,
            [](CLogsFilter& f) { f.m_bShowSecurityAlerts = 0; }, nullptr, false },
        { "news ignores every list", LOG_KIND_NEWS,
            [](CLogsFilter& f) { f.m_bAllUsers = f.m_bAllFirms = f.m_bAllBoards = f.m_bAllSecurities = 0; },
            nullptr, true },
        { "news switch", LOG_KIND_NEWS, [](CLogsFilter& f) { f.m_bShowNews = 0; }, nullptr, false },
        { "message by user", LOG_KIND_MESSAGE, [](CLogsFilter& f) { f.m_bAllUsers = 0; }, nullptr, false },
        { "message switch", LOG_KIND_MESSAGE, [](CLogsFilter& f) { f.m_bShowMessages = 0; }, nullptr, false },
        { "supervisor operation switch", LOG_KIND_TRADING_EVENT,
            [](CLogsFilter& f) { f.m_bShowSupervisorOperations = 0; }, nullptr, false },
        { "order counting by its board code", LOG_KIND_ORDER_COUNT,
            [](CLogsFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; },
            [](CLogEntry& e) { e.szSecurity[0] = '\0', Put(e.szBoardName, "BRD2"); }, true },
        { "order counting by firm", LOG_KIND_ORDER_COUNT, [](CLogsFilter& f) { f.m_bAllFirms = 0; }, nullptr,
            false },
        { "order counting switch", LOG_KIND_ORDER_COUNT,
            [](CLogsFilter& f) { f.m_bShowOrderCountingAlerts = 0; }, nullptr, false },
        { "market maker alert needs every list", CLogsFilter::kMarketMakerAlertKind,
            [](CLogsFilter& f) {
                // A market maker alert passes here with firm and board narrowed to the entry's own
                // values. The next row shows that emptying the user list hides it, so all three
                // lists apply to this kind.
                f.m_bAllFirms = 0, f.m_aFirms = { "FIRM1" }, f.m_bAllBoards = 0, f.m_aBoards = { 0 };
            },
            nullptr, true },
        { "market maker alert by user", CLogsFilter::kMarketMakerAlertKind,
            [](CLogsFilter& f) { f.m_bAllUsers = 0; }, nullptr, false },
        { "market maker alert switch", CLogsFilter::kMarketMakerAlertKind,
            [](CLogsFilter& f) { f.m_bShowMarketMakerAlerts = 0; }, nullptr, false },
        // Inclusive bounds: the day's first and last second show.
        { "00:00:00 of the from date", LOG_KIND_NEWS, wholeDay, nullptr, true },
        { "23:59:59 of the to date", LOG_KIND_NEWS, wholeDay, stamped(11, 23, 59, 59), true },
        { "the day before", LOG_KIND_NEWS, wholeDay, stamped(10, 23, 59, 59), false },
        { "the day after", LOG_KIND_NEWS, wholeDay, stamped(12, 0, 0, 0), false },
        { "time window on the entry's own day", LOG_KIND_NEWS,
            [](CLogsFilter& f) {
                // The time bounds carry a 2000 date and the entry sits on day 20 with the dates
                // left untouched. 12:00:00 shows and 12:00:01 in the next row hides, again
                // comparing only the time of day.
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0);
            },
            stamped(20, 12, 0, 0), true },
        { "after the time window", LOG_KIND_NEWS,
            [](CLogsFilter& f) { f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0); }, stamped(20, 12, 0, 1),
            false },
        { "an invalid entry time passes", LOG_KIND_NEWS,
            [](CLogsFilter& f) { f.m_tFromDate = CDateTime(2030, 1, 1, 0, 0, 0); },
            [](CLogEntry& e) { e.time = CDateTime(); }, true },
    };
    // Each entry starts from Log(kind) before edit runs, so a case changes only the fields it
    // names.
    for (const Case& c : cases) {
        CLogsFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        CLogEntry e = Log(c.kind);
        if (c.edit)
            c.edit(e);
        EXPECT_EQ(f.Match(e), c.shown) << c.name;
    }
}

// Order counting rows, firm type codes and news statuses, each checked against one fixed record
// per table.
TEST_F(PartyCriteria, OrderCountingFirmsNewsMatchTables)
{
    // Counter on board BRD1 for FIRM1. Board index 0 matches it and index 1 does not, as the rows
    // below show.
    COrdCountRec counter {};
    Put(counter.szBoard, "BRD1");
    Put(counter.szFirm, "FIRM1");
    struct CountCase {
        std::function<void(COrdCountFilter&)> set;
        bool shown;
    } counts[] = {
        { nullptr, true },
        { [](COrdCountFilter& f) { f.m_bAllBoards = 0; }, false },
        { [](COrdCountFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 0 }; }, true },
        { [](COrdCountFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }, false },
        { [](COrdCountFilter& f) { f.m_bAllFirms = 0, f.m_aFirms = { "FIRM1" }; }, true },
        { [](COrdCountFilter& f) { f.m_bAllFirms = 0, f.m_aFirms = { "FIRM2" }; }, false },
        { [](COrdCountFilter& f) { f.m_bNoFiltering = 1, f.m_bAllFirms = 0; }, true },
    };
    // The index is the failure message, since these rows carry no name.
    for (size_t i = 0; i < std::size(counts); ++i) {
        COrdCountFilter f;
        f.m_bNoFiltering = 0;
        if (counts[i].set)
            counts[i].set(f);
        EXPECT_EQ(f.Match(counter), counts[i].shown) << i;
    }

    // type is the participant type code; each switch hides its own codes.
    struct FirmCase {
        const char* type;
        std::function<void(CFirmsFilter&)> set;
        bool shown;
    } firms[] = {
        { "BROK", nullptr, true },
        { "BROK", [](CFirmsFilter& f) { f.m_bShowBrokers = 0; }, false },
        { "EXCH", [](CFirmsFilter& f) { f.m_bShowExchanges = 0; }, false },
        { "INST", [](CFirmsFilter& f) { f.m_bShowInstitutions = 0; }, false },
        { "TULC", [](CFirmsFilter& f) { f.m_bShowInstitutions = 0; }, false },
        { "TULC", [](CFirmsFilter& f) { f.m_bShowBrokers = f.m_bShowExchanges = f.m_bShowIssuers = 0; },
            true },
        { "ISSR", [](CFirmsFilter& f) { f.m_bShowIssuers = 0; }, false },
        { "ISSR", [](CFirmsFilter& f) { f.m_bShowInstitutions = 0; }, true },
        { "OTHR", nullptr, false },
        { "OTHR", [](CFirmsFilter& f) { f.m_bNoFiltering = 1; }, true },
    };
    // A fresh ParticipantRec per row, with only the type set.
    for (const FirmCase& c : firms) {
        CFirmsFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        ParticipantRec p;
        Put(p.szType, c.type);
        EXPECT_EQ(f.Match(p), c.shown) << c.type;
    }

    // A default-constructed news filter is off with every list and status switch on. The loops in
    // this file clear m_bNoFiltering themselves for that reason.
    CNewsFilter reset;
    EXPECT_EQ(reset.m_bNoFiltering, 1);
    EXPECT_EQ(reset.m_bAllTypes, 1);
    EXPECT_EQ(reset.m_bAllLanguages, 1);
    // The sum checks all three status switches start at 1 in one line.
    EXPECT_EQ(reset.m_bShowSent + reset.m_bShowPending + reset.m_bShowRemoved, 3);
    // status is the letter stored in the record; which letter each switch matches depends on the
    // current language.
    struct NewsCase {
        fw::Language language;
        const char* status; // as the table holds it, in the language
        std::function<void(CNewsFilter&)> set;
        bool shown;
    } news[] = {
        { fw::Language::English, "S", nullptr, true },
        { fw::Language::English, "S", [](CNewsFilter& f) { f.m_bShowSent = 0; }, false },
        { fw::Language::English, "P", [](CNewsFilter& f) { f.m_bShowPending = 0; }, false },
        { fw::Language::English, "R", [](CNewsFilter& f) { f.m_bShowRemoved = 0; }, false },
        { fw::Language::English, "F",
            [](CNewsFilter& f) { f.m_bShowSent = f.m_bShowPending = f.m_bShowRemoved = 0; }, true },
        { fw::Language::Hungarian, "E", [](CNewsFilter& f) { f.m_bShowSent = 0; }, false },
        { fw::Language::English, "S", [](CNewsFilter& f) { f.m_bAllTypes = 0; }, false },
        { fw::Language::English, "S", [](CNewsFilter& f) { f.m_bAllTypes = 0, f.m_aTypes = { "Company" }; },
            true },
        { fw::Language::English, "S",
            [](CNewsFilter& f) { f.m_bAllLanguages = 0, f.m_aLanguages = { "Hungarian" }; }, false },
        { fw::Language::English, "S", [](CNewsFilter& f) { f.m_bNoFiltering = 1, f.m_bShowSent = 0; }, true },
    };
    // The language is set before the filter is built. In English "F" matches no switch and still
    // shows with all three off. Under Hungarian, "E" is hidden by the sent switch.
    for (const NewsCase& c : news) {
        fw::setLanguage(c.language);
        CNewsFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        NewsRec r;
        Put(r.szType, "Company");
        Put(r.szLanguage, "English");
        Put(r.szStatus, c.status);
        EXPECT_EQ(f.Match(r), c.shown) << c.status;
    }
}

// Visibility of trader rows depends on the rights record alone. No record, 0x8 or 0x0 shows all
// three rows; 0x4 shows the FIRM1 rows; 0x2 and 0x6 show only TRADER01.
TEST_F(PartyCriteria, UsersFollowTheRightsForMessageType18)
{
    TraderTable().AddRec(User("TRADER01", "FIRM1")); // the logged-on user
    TraderTable().AddRec(User("TRADER02", "FIRM1"));
    TraderTable().AddRec(User("TRADER03", "FIRM2"));
    // shown holds the expected Match result per row, in the order the rows were added.
    struct Case {
        int rights; // -1: no record
        std::vector<bool> shown; // TRADER01, TRADER02, TRADER03
    } cases[] = {
        { -1, { true, true, true } },
        { 0x8, { true, true, true } },
        { 0x4, { true, true, false } },
        { 0x6, { true, false, false } },
        { 0x2, { true, false, false } },
        { 0x0, { true, true, true } },
    };
    // Its own members take no part: a window restored with the firm that the View opener
    // wrote under narrower rights shows what the rights of now allow.
    CTradersFilter fresh;
    CTradersFilter restored;
    restored.m_bNoFiltering = 0, restored.m_strText = "FIRM2";
    // Both filters must give identical results for every rights value. That shows m_bNoFiltering
    // and m_strText are not consulted.
    for (const CTradersFilter* f : { &fresh, &restored })
        for (const Case& c : cases) {
            // The rights table is rewritten before each case, so one case's record never leaks
            // into the next.
            SetRights(c.rights);
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(f->Match(*TraderTable().GetRec(row)), c.shown[static_cast<size_t>(row)])
                    << c.rights << " " << row << " firm text \"" << f->m_strText << '"';
        }
}

// Describes criteria turned on and then set up.
template <class T> std::function<void(std::string&)> On(std::function<void(T&)> set)
{
    // The returned describer builds a fresh filter, turns filtering on, applies set, and lets
    // GetDescription edit the caller's title.
    return [set](std::string& title) {
        T f;
        f.m_bNoFiltering = 0;
        set(f);
        // The title is passed in and modified in place. Most filters append to "T"; CCurPosFilter
        // replaces it, as its own test shows.
        f.GetDescription(title);
    };
}

// Dates and times in the user's formats (the default locale record here).
TEST_F(PartyCriteria, DescriptionTable)
{
    // describe edits the title starting from "T"; title is the expected UTF-8 result.
    struct Case {
        fw::Language language;
        std::function<void(std::string&)> describe;
        const char* title;
    } cases[] = {
        { fw::Language::English, On<CAuditsFilter>([](CAuditsFilter&) {}), "T filtered" },
        { fw::Language::English, On<CAuditsFilter>([](CAuditsFilter& f) { f.m_bNoFiltering = 1; }), "T" },
        { fw::Language::English, On<CAuditsFilter>([](CAuditsFilter& f) {
             // A time window adds two spaces and both bounds in the user's time format. The
             // Hungarian row shows only the to bound when the from time is untouched.
             f.m_tFromTime = CDateTime(2026, 12, 11, 10, 0, 0),
             f.m_tToTime = CDateTime(2026, 12, 11, 12, 0, 0);
         }),
            "T  from 10:00:00 AM to 12:00:00 PM" },
        { fw::Language::Hungarian,
            On<CAuditsFilter>([](CAuditsFilter& f) { f.m_tToTime = CDateTime(2026, 12, 11, 12, 0, 0); }),
            "T  eddig: 12:00:00 PM" },
        { fw::Language::English, On<CLogsFilter>([](CLogsFilter&) {}), "T filtered" },
        { fw::Language::English, On<CLogsFilter>([](CLogsFilter& f) {
             // The log filter prints its from date as a date and its to time as a time, with no
             // other bounds.
             f.m_tFromDate = CDateTime(2026, 12, 11, 0, 0, 0);
             f.m_tToTime = CDateTime(2026, 12, 11, 8, 30, 0);
         }),
            "T  from 12/11/2026 to 8:30:00 AM" },
        { fw::Language::English,
            On<COrdCountFilter>([](COrdCountFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }),
            "T /BRD2" },
        { fw::Language::English, On<COrdCountFilter>([](COrdCountFilter& f) {
             // The board list is ignored here because m_bAllBoards is still set. Only the firm
             // list reaches the title, again after two spaces.
             f.m_bAllFirms = 0, f.m_aFirms = { "FIRM1" }, f.m_aBoards = { 1 };
         }),
            "T  FIRM1" },
        { fw::Language::Hungarian, On<COrdCountFilter>([](COrdCountFilter&) {}), "T szűrt" },
        { fw::Language::English, On<CFirmsFilter>([](CFirmsFilter&) {}),
            "T - Brokers/Exchanges/Institutions/Issuers" },
        { fw::Language::Hungarian,
            On<CFirmsFilter>([](CFirmsFilter& f) { f.m_bShowBrokers = f.m_bShowIssuers = 0; }),
            "T - Tőzsdék/Intézmények" },
        { fw::Language::English, On<CFirmsFilter>([](CFirmsFilter& f) {
             // With every firm type off, nothing is listed and the title falls back to the generic
             // "filtered" word.
             f.m_bShowBrokers = f.m_bShowExchanges = f.m_bShowInstitutions = f.m_bShowIssuers = 0;
         }),
            "T filtered" },
        { fw::Language::English, On<CNewsFilter>([](CNewsFilter&) {}), "T filtered" },
        { fw::Language::English, On<CNewsFilter>([](CNewsFilter& f) { f.m_bNoFiltering = 1; }), "T" },
        { fw::Language::English, On<CTradersFilter>([](CTradersFilter&) {}), "T" },
    };
    // GetDescription writes cp1250 text, so the title is converted before comparing with the UTF-8
    // literals. This matters for the Hungarian accents.
    for (const Case& c : cases) {
        fw::setLanguage(c.language);
        std::string title = "T";
        c.describe(title);
        EXPECT_EQ(fw::cp1250ToUtf8(title), c.title);
    }
}

// Checks that the cash position kind names the title in place of the incoming text, and that
// equality covers every field.
TEST_F(PartyCriteria, CashPositionsCriteriaReplaceTheTitleAndCompareWhole)
{
    struct Case {
        fw::Language language;
        int32_t kind;
        const char* title;
    } cases[] = {
        { fw::Language::English, CCurPosFilter::kFirms, " Firms FIRM1 U1 ACC1" },
        { fw::Language::English, CCurPosFilter::kUsers, " Users FIRM1 U1 ACC1" },
        { fw::Language::English, CCurPosFilter::kTradingAccounts, " Trading Accounts FIRM1 U1 ACC1" },
        { fw::Language::Hungarian, CCurPosFilter::kFirms, " Cégek FIRM1 U1 ACC1" },
        { fw::Language::English, 7, "  FIRM1 U1 ACC1" },
    };
    for (const Case& c : cases) {
        fw::setLanguage(c.language);
        CCurPosFilter f;
        // Firm, user and account are appended after the kind name in that order, each after one
        // space.
        f.m_nKind = c.kind, f.m_strFirm = "FIRM1", f.m_strUser = "U1", f.m_strAccount = "ACC1";
        // This text does not survive: every expected title starts with a space and the kind name.
        // Kind 7 has no name, which leaves two spaces.
        std::string title = "Cash positions";
        f.GetDescription(title);
        EXPECT_EQ(fw::cp1250ToUtf8(title), c.title);
    }
    // Equality changes with the account, and again with the kind after assignment has made the two
    // equal.
    CCurPosFilter a, b;
    EXPECT_TRUE(a == b);
    b.m_strAccount = "ACC1";
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    b.m_nKind = 1;
    EXPECT_FALSE(a == b);

    // Reset on the security position filter empties both strings.
    CSecPosFilter s;
    s.m_strFirm = "FIRM1", s.m_strAccount = "ACC1";
    s.Reset();
    EXPECT_TRUE(s.m_strFirm.empty() && s.m_strAccount.empty());
}

// Golden pair comparing one filter's stored bytes with a hand-built sequence.
struct Golden {
    const char* name;
    std::function<std::vector<uint8_t>()> store; // criteria set up and stored
    std::vector<uint8_t> bytes; // the same, written by hand
};

TEST_F(PartyCriteria, ArchiveBytesWrittenByHand)
{
    const int sec2 = m_sec2;
    // Generic over the filter types; writes into a fresh archive and returns its bytes.
    auto stored = [](auto& f) {
        fw::Archive ar;
        f.Serialize(ar);
        return ar.bytes();
    };
    // Layout traced from the audits case: the no-filtering word, then each list as its All word
    // followed, only when that word is 0, by a count and the items.
    Bytes audits;
    audits.Word(0); // no filtering
    // Boards are stored by name with a DWord count, so index 0 is written as "BRD1".
    audits.Word(0).DWord(1).Str("BRD1"); // boards
    // Each security is written as its key followed by a DWord.
    audits.Word(0).DWord(1).Str(kSec2Key).DWord(1); // securities
    // With the All flag set, only the flag word is written and no count follows.
    audits.Word(1).Word(1); // users, firms
    // Types use a Word count, unlike boards and securities.
    audits.Word(0).Word(1).Str("Order entered"); // types
    audits.Word(0).Word(0); // groups: empty
    // Each bound is a DWord status followed by eight raw value bytes. The invalid bound's value
    // bytes are all zero here.
    audits.DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 }); // from: invalid
    audits.DWord(0).Raw({ 0, 0, 0, 0, 0, 0, 0xFC, 0x3F }); // to: day 1.75 (12-31 18:00)
    Bytes logs;
    logs.Word(0);
    // Switch values 1 to 8 are all different, so a swapped pair in the stored order would change
    // the bytes.
    for (uint16_t v = 1; v <= 8;
         ++v) // messages, news, market maker, users, firms, securities, supervisor, counting
        logs.Word(v);
    logs.Word(1).Word(1).Word(0).Word(1).Str("U1").Word(1);
    logs.DWord(0).Raw({ 0, 0, 0, 0, 0, 0, 0xD0, 0x3F }); // from date 06:00
    // A null date stores status 2 with zero value bytes, unlike the invalid status 1 above.
    logs.DWord(2).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 }); // to date: null
    logs.DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 });
    logs.DWord(0).Raw({ 0, 0, 0, 0, 0, 0, 0xFC, 0x3F });
    const Golden cases[] = {
        { "audits",
            [&] {
                CAuditsFilter f;
                f.m_bNoFiltering = 0;
                f.m_bAllBoards = 0, f.m_aBoards = { 0 };
                f.m_bAllSecurities = 0, f.m_aSecurities = { sec2 };
                f.m_bAllTypes = 0, f.m_aTypes = { "Order entered" };
                f.m_bAllGroups = 0;
                f.m_tToTime = CDateTime(1899, 12, 31, 18, 0, 0);
                return stored(f);
            },
            audits.Get() },
        { "audits off",
            [&] {
                // When filtering is off, only the word 1 is stored; the user list set here never
                // reaches the bytes.
                CAuditsFilter f;
                f.m_aUsers = { "X" };
                return stored(f);
            },
            Bytes().Word(1).Get() },
        { "logs",
            [&] {
                CLogsFilter f;
                f.m_bNoFiltering = 0;
                // Pointers in the same order as the loop's comment above, so switch i gets the
                // value i + 1.
                int32_t* kinds[] = { &f.m_bShowMessages, &f.m_bShowNews, &f.m_bShowMarketMakerAlerts,
                    &f.m_bShowUserAlerts, &f.m_bShowFirmAlerts, &f.m_bShowSecurityAlerts,
                    &f.m_bShowSupervisorOperations, &f.m_bShowOrderCountingAlerts };
                for (int i = 0; i < 8; ++i)
                    *kinds[i] = i + 1;
                f.m_bAllUsers = 0, f.m_aUsers = { "U1" };
                f.m_tFromDate = CDateTime(1899, 12, 30, 6, 0, 0);
                // A null to date, so the round trip below can check the status survives loading.
                f.m_tToDate.SetStatus(CDateTime::null);
                f.m_tToTime = CDateTime(1899, 12, 31, 18, 0, 0);
                return stored(f);
            },
            logs.Get() },
        { "order counting",
            [&] {
                COrdCountFilter f;
                // Two firms: the count word is 2, followed by both names.
                f.m_bNoFiltering = 0, f.m_bAllFirms = 0, f.m_aFirms = { "FIRM1", "FIRM2" };
                return stored(f);
            },
            Bytes().Word(0).Word(1).Word(0).Word(2).Str("FIRM1").Str("FIRM2").Get() },
        { "firms",
            [&] {
                CFirmsFilter f;
                // 0x10001 is stored as Word(1) and loads back as 1, while 3 is kept as is.
                f.m_bNoFiltering = 0, f.m_bShowBrokers = 0, f.m_bShowExchanges = 0x10001,
                f.m_bShowIssuers = 3;
                return stored(f);
            },
            Bytes().Word(0).Word(0).Word(1).Word(1).Word(3).Get() },
        { "firms off",
            [&] {
                CFirmsFilter f;
                f.m_bShowBrokers = 0;
                return stored(f);
            },
            Bytes().Word(1).Get() },
        { "users",
            [&] {
                CTradersFilter f;
                f.m_bNoFiltering = 0, f.m_strText = "TRADER";
                return stored(f);
            },
            Bytes().Word(0).Str("TRADER").Get() },
        { "users off",
            [&] {
                CTradersFilter f;
                f.m_strText = "X";
                return stored(f);
            },
            Bytes().Word(1).Get() },
        { "cash positions",
            [&] {
                CCurPosFilter f;
                // The kind goes first as a Word, then firm, user and account. The untouched user
                // is written as an empty string.
                f.m_nKind = 2, f.m_strFirm = "FIRM1", f.m_strAccount = "ACC1";
                return stored(f);
            },
            Bytes().Word(2).Str("FIRM1").Str("").Str("ACC1").Get() },
    };
    // Every store must equal its hand-written bytes exactly.
    for (const Golden& g : cases)
        EXPECT_EQ(g.store(), g.bytes) << g.name;

    // Loading the hand-written bytes gives the criteria back.
    CAuditsFilter a;
    // Loading the hand-built audits bytes must rebuild the lists and the to time, and storing
    // again must give the same bytes.
    LoadInto(a, audits.Get());
    EXPECT_EQ(a.m_aSecurities, std::vector<int>({ m_sec2 }));
    EXPECT_EQ(a.m_aTypes, std::vector<std::string>({ "Order entered" }));
    EXPECT_EQ(a.m_bAllGroups, 0);
    EXPECT_TRUE(a.m_aGroups.empty());
    EXPECT_EQ(a.m_tToTime, CDateTime(1899, 12, 31, 18, 0, 0));
    EXPECT_EQ(Stored(a), audits.Get());
    CLogsFilter l;
    // Loading the logs bytes restores the last switch value and the null status of the to date.
    LoadInto(l, logs.Get());
    EXPECT_EQ(l.m_bShowOrderCountingAlerts, 8);
    EXPECT_EQ(l.m_tToDate.GetStatus(), CDateTime::null);
    EXPECT_EQ(Stored(l), logs.Get());
    CFirmsFilter firms;
    LoadInto(firms, Bytes().Word(0).Word(0).Word(1).Word(1).Word(3).Get());
    EXPECT_EQ(firms.m_bShowExchanges, 1);
    EXPECT_EQ(firms.m_bShowIssuers, 3);
    CCurPosFilter cur;
    // A kind of 0xFFFF loads as 65535 rather than a negative value.
    LoadInto(cur, Bytes().Word(0xFFFF).Str("F").Str("U").Str("A").Get());
    EXPECT_EQ(cur.m_nKind, 0xFFFF); // upper bits clear
    EXPECT_EQ(cur.m_strUser, "U");
    CTradersFilter users;
    LoadInto(users, Bytes().Word(0).Str("TRADER").Get());
    EXPECT_EQ(users.m_strText, "TRADER");
}

// Stores the given criteria, then loads every proper prefix of those bytes into a default target.
// Each load must throw fw::ArchiveError and leave the target storing the same bytes as before, so
// a failed load changes nothing.
template <class T> void ExpectEveryCutThrows(T criteria)
{
    fw::Archive whole;
    criteria.Serialize(whole);
    T target;
    fw::Archive before;
    target.Serialize(before);
    // n stops one short of the full size, so the empty prefix is tried but the whole archive never
    // is.
    for (size_t n = 0; n < whole.bytes().size(); ++n) {
        fw::Archive cut(std::vector<uint8_t>(
            whole.bytes().begin(), whole.bytes().begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(target.Serialize(cut), fw::ArchiveError) << n;
        fw::Archive after;
        target.Serialize(after);
        // The target is compared through its stored bytes, which covers every field Serialize
        // writes.
        EXPECT_EQ(after.bytes(), before.bytes()) << n;
    }
}

// Each filter is set so that it stores its lists, so cuts fall inside counts and strings as well
// as inside the leading words.
TEST_F(PartyCriteria, TruncatedArchivesThrow)
{
    CAuditsFilter audits;
    audits.m_bNoFiltering = 0, audits.m_bAllSecurities = 0, audits.m_aSecurities = { m_sec1 };
    audits.m_bAllGroups = 0, audits.m_aGroups = { "G" };
    ExpectEveryCutThrows(audits);
    CLogsFilter logs;
    logs.m_bNoFiltering = 0, logs.m_bAllBoards = 0, logs.m_aBoards = { 1 };
    ExpectEveryCutThrows(logs);
    COrdCountFilter counts;
    counts.m_bNoFiltering = 0, counts.m_bAllFirms = 0, counts.m_aFirms = { "F" };
    ExpectEveryCutThrows(counts);
    CFirmsFilter firms;
    firms.m_bNoFiltering = 0;
    ExpectEveryCutThrows(firms);
    CTradersFilter users;
    users.m_bNoFiltering = 0, users.m_strText = "T";
    ExpectEveryCutThrows(users);
    // The cash position filter has no off switch, so setting a firm is enough to make it write a
    // non-empty string.
    CCurPosFilter cur;
    cur.m_strFirm = "F";
    ExpectEveryCutThrows(cur);
}

// Every criteria string needs non-empty English and Hungarian text. No id may appear twice across
// the criteria table and the five other string tables, including twice within one table.
TEST(CriteriaStrings, BothLanguagesAndIdsApartFromTheProgramsOtherTexts)
{
    std::vector<std::uint32_t> ids;
    for (const fw::StringEntry& e : Kv32CriteriaStrings()) {
        EXPECT_TRUE(e.en != nullptr && *e.en != '\0') << e.id;
        EXPECT_TRUE(e.hu != nullptr && *e.hu != '\0') << e.id;
        ids.push_back(e.id);
    }
    // Ids from the other tables are gathered only for the duplicate check; their texts are not
    // inspected.
    for (auto table :
        { Kv32Strings(), Kv32TableStrings(), Kv32NewsStrings(), Kv32TradingStrings(), Kv32ShellStrings() }) {
        for (const fw::StringEntry& e : table)
            ids.push_back(e.id);
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids would be adjacent, so finding no adjacent pair means every id is
    // unique.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

} // namespace
