// A small market for the alert, order counting and security selection
// dialogs: four boards (one suspended, one without securities), securities on
// two boards (one short name on both), two broker firms and an exchange
// member with their users, emptied again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/values/intl_info.h"
#include "logic/security_test_fixture.h"
#include "support/security_records.h"

namespace alerttest {

using kv32test::Feed;

// Resizing pads with spaces or cuts the text to exactly width characters. For example,
// Pad("FIRM1", 12) is "FIRM1" followed by seven spaces, so the fixed-width records below keep
// their field positions.
inline std::string Pad(const std::string& text, size_t width)
{
    std::string s = text;
    s.resize(width, ' ');
    return s;
}

// These are the rows the tests expect for the records Fill adds, in the order it adds them.
// kAlfaTwo repeats kAlfa's instrument and short name on the second board.
enum SecurityRow : int { kAlfa = 0, kBeta, kGamma, kAlfaTwo };
enum FirmRow : int { kFirm1 = 0, kFirm2, kExchange };
enum UserRow : int { kTrader1 = 0, kTrader2 };

// Records every table announcement (the windows' refresh hints).
class HintRecorder : public CTableUpdateListener {
public:
    // The recorder registers when it is built and unregisters when it is destroyed. A recorder on
    // the stack therefore hears only the announcements made during its scope.
    HintRecorder() { KvAddTableListener(this); }
    ~HintRecorder() override { KvRemoveTableListener(this); }
    // Only the table ids are kept, in the order they arrive; the hint pointer is not used.
    void OnTableUpdate(uint16_t tableId, const fw::RowHint*) override { ids.push_back(tableId); }
    std::vector<uint16_t> ids;
};

class AlertMarket : public ::testing::Test {
protected:
    // Each test starts from a freshly filled market.
    AlertMarket() { Fill(); }
    ~AlertMarket() override
    {
        // The English number format and language are restored after each test, so a test that
        // switches to another locale does not carry it into the next test.
        FreeAll();
        KvSetIntl(fw::englishLocale());
        fw::setLanguage(fw::Language::English);
    }
    // Every table emptied and the market filled again.
    static void Fill()
    {
        // Freeing first lets Fill run again on a used market and give the same rows.
        FreeAll();
        KvSetIntl(fw::englishLocale());
        Feed(BoardTable(), 22, kv32test::BoardRecord(1, "BRD1", "Main board", 'A'));
        Feed(BoardTable(), 22, kv32test::BoardRecord(2, "BRD2", "Second board", 'A'));
        // Board 3 gets no securities, and board 4 is fed with status 'S' and an extra true
        // argument. The tests use them as the empty board and the board no longer active.
        Feed(BoardTable(), 22, kv32test::BoardRecord(3, "BRD3", "Empty board", 'A'));
        Feed(BoardTable(), 22, kv32test::BoardRecord(4, "BRD4", "Closed board", 'S', true));
        AddSecurity(1, "BRD1", "INSTR0000001", "ALFA", 2);
        AddSecurity(2, "BRD1", "INSTR0000002", "BETA", 3);
        AddSecurity(3, "BRD2", "INSTR0000003", "GAMMA", 2);
        // Same instrument and short name as row 0, but on BRD2. This lets a change of board find
        // ALFA again by its name.
        AddSecurity(4, "BRD2", "INSTR0000001", "ALFA", 2);
        // Two firms of type BROK and one of type EXCH; each user below belongs to one of the two
        // brokers.
        AddFirm("FIRM1", "First Broker", "BROK");
        AddFirm("FIRM2", "Second Broker", "BROK");
        AddFirm("EXCH1", "The Exchange", "EXCH");
        AddUser("TRADER01", "Anna", "FIRM1");
        AddUser("TRADER02", "Bela", "FIRM2");
    }
    static void FreeAll()
    {
        CKvTables& t = KvTables();
        for (CVorlPermTarget* table : std::initializer_list<CVorlPermTarget*> { &t.firmAlerts, &t.userAlerts,
                 &t.secAlerts, &t.alertLog, &t.ordCountAlerts, &t.ordCount, &t.participants, &t.traders,
                 &t.securities, &t.boards, &t.rights })
            table->Free();
        // Free does not cover these: the order counting alerts' changed flag and pending rows are
        // reset, and the board table's current row is set back to -1.
        t.ordCountAlerts.m_bChanged = 0;
        t.ordCountAlerts.m_pendingRows.clear();
        BoardTable().m_nCurrent = -1;
    }
    static void AddSecurity(
        int key, const char* board, const char* instrument, const char* shortName, int priceDec)
    {
        kv32test::SecuritySpec spec;
        spec.key = key;
        spec.board = board;
        spec.instrument = instrument;
        spec.shortName = shortName;
        spec.priceDec = priceDec;
        SecurityTable().DecodeSnapshot(kv32test::SecuritySnapshot(spec));
    }
    static void AddFirm(const char* code, const char* name, const char* type)
    {
        // The record has these widths: 8, then code 12, name 30, then 1, 32, 1, type 4, 80 and 1,
        // which is 169 characters in all.
        Feed(ParticipantTable(), 19,
            "00000001" + Pad(code, 12) + Pad(name, 30) + "A" + std::string(32, '0') + "N" + Pad(type, 4)
                + std::string(80, ' ') + "0");
    }
    static void AddUser(const char* code, const char* name, const char* firm)
    {
        // The record has these widths: 8, then code 12, name 30, firm 12 and 96 spaces, which is
        // 158 characters in all.
        Feed(TraderTable(), 18,
            "00000001" + Pad(code, 12) + Pad(name, 30) + Pad(firm, 12) + std::string(96, ' '));
    }
    // A counting row of the order counting table; its row.
    static int CountingRow(const char* board, const char* firm)
    {
        // Value-initialised, so every field not set below is zero.
        COrdCountRec rec {};
        // The row is numbered with the table's count before the new row is added.
        rec.nIndex = static_cast<uint32_t>(OrdCountTable().GetCount());
        rec.nAlert = -1;
        // snprintf cuts the text to the field's size and always ends it with a terminator.
        std::snprintf(rec.szBoard, sizeof rec.szBoard, "%s", board);
        std::snprintf(rec.szFirm, sizeof rec.szFirm, "%s", firm);
        return OrdCountTable().AddRec(rec);
    }
};

} // namespace alerttest
