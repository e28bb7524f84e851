// A small market for the deal and order-method dialogs: two boards, a few
// securities with the flags the deal input reads, two broker firms with their
// traders, trade sources and the logged-on trader's accounts.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kv32/logic/forms/deals/neg_deal_form.h"
#include "kv32/logic/host/price_yield.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/session_core.h"
#include "support/security_records.h"

namespace dealtest {

// Record indexes of the securities in the order FillMarket adds them; reordering either one breaks
// the tests that use these names as rows.
enum Row : int { kAlfa = 0, kBeta, kGovt, kOwns, kPrim, kSellOnly, kBondAlfa };

// Fields are positional so FillMarket can give only the leading ones; the defaults leave deals
// allowed, with bid 12.50, offer 12.60, last 12.55 and previous 12.40.
struct SecurityFlags {
    const char* board;
    const char* instrument;
    const char* shortName;
    char negDeal = '1';
    char yield = '0';
    char settle = '1';
    char account = '0';
    char side = 'E';
    char ownFirm = '0';
    const char* distribution = "";
    double bid = 12.5, offer = 12.6, last = 12.55, previous = 12.4;
};

inline void AddSecurity(const SecurityFlags& f)
{
    CSecurityTable& table = SecurityTable();
    kv32test::SecuritySpec spec;
    // Keys run 1, 2, 3… in insertion order, so each added security gets a distinct key.
    spec.key = table.GetCount() + 1;
    spec.board = f.board;
    spec.instrument = f.instrument;
    spec.shortName = f.shortName;
    spec.name = std::string("Long name of ") + f.shortName;
    table.DecodeSnapshot(kv32test::SecuritySnapshot(spec));
    // The snapshot just appended this record as the last one; the flags and prices below are
    // written straight into it.
    SecurityRec* rec = table.GetRec(table.GetCount() - 1);
    std::strcpy(rec->szDistribution, f.distribution);
    std::strcpy(rec->szMethods, "11011100011101010110000111110100");
    rec->nPriceDec = 2;
    rec->nYieldDec = 3;
    rec->cNegDealFlag = f.negDeal;
    rec->cYieldFlag = f.yield;
    rec->cSettleDateFlag = f.settle;
    rec->cTrdAccFlag = f.account;
    rec->cSideFlag = f.side;
    rec->cOwnFirmFlag = f.ownFirm;
    // Prices are stored with two decimals, matching nPriceDec above.
    rec->dBid = CDouble(f.bid, 2);
    rec->dOffer = CDouble(f.offer, 2);
    rec->dLast = CDouble(f.last, 2);
    rec->dPrevPrice = CDouble(f.previous, 2);
}

inline void FillMarket()
{
    // Main Board is added first and Bond Board second; the tests select them as board 0 and board
    // 1.
    for (const auto& [code, name] : { std::pair { "MAIN", "Main Board" }, std::pair { "BOND", "Bond Board" } }) {
        BoardRec b;
        std::strcpy(b.szCode, code);
        std::strcpy(b.szName, name);
        BoardTable().AddRec(b);
    }
    AddSecurity({ "MAIN", "ALFA00000001", "ALFA" });
    // Positional overrides: BETA turns the deal flag off, GOVT turns yield on, OWNS sets the
    // own-firm flag, PRIM gives a distribution, SELLONLY sets settle '0', account '1', side 'S'
    // and zero prices.
    AddSecurity({ "MAIN", "BETA00000001", "BETA", '0' });
    AddSecurity({ "BOND", "GOVT00000001", "GOVT", '1', '1' });
    AddSecurity({ "MAIN", "OWNS00000001", "OWNS", '1', '0', '1', '0', 'E', '1' });
    AddSecurity({ "MAIN", "PRIM00000001", "PRIM", '1', '0', '1', '0', 'E', '0', "Yes" });
    AddSecurity({ "MAIN", "SELL00000001", "SELLONLY", '1', '0', '0', '1', 'S', '0', "", 0, 0, 0, 0 });
    // The same instrument as ALFA, under the bond board; an order book key naming BOND and this
    // instrument selects this row.
    AddSecurity({ "BOND", "ALFA00000001", "ALFA" });
    // Broker Two is the second firm added; the tests pick counter firm 1 for it.
    for (const auto& [code, name, type] : { std::tuple { "BRK1", "Broker One", "BROK" },
             std::tuple { "BRK2", "Broker Two", "BROK" }, std::tuple { "EXCH", "The Exchange", "EXCH" } }) {
        ParticipantRec p;
        std::strcpy(p.szCode, code);
        std::strcpy(p.szName, name);
        std::strcpy(p.szType, type);
        ParticipantTable().AddRec(p);
    }
    // TRADER01 is the trader DealSession logs on; BRK2T1, Broker Two's first trader, is the
    // counterparty in the golden record.
    for (const auto& [code, name, firm] : { std::tuple { "TRADER01", "Trader One", "BRK1" },
             std::tuple { "BRK2T1", "Second Trader", "BRK2" }, std::tuple { "BRK2T2", "Third Trader", "BRK2" },
             std::tuple { "EXCHT1", "Exchange Trader", "EXCH" } }) {
        TraderRec t;
        std::strcpy(t.szCode, code);
        std::strcpy(t.szName, name);
        std::strcpy(t.szFirm, firm);
        TraderTable().AddRec(t);
    }
    // Three trade sources, with X added disabled between two enabled ones.
    for (const auto& [letter, enabled, name] : { std::tuple { 'N', 'Y', "Normal" }, std::tuple { 'X', 'N', "Hidden" },
             std::tuple { 'O', 'Y', "Over the counter" } }) {
        FlagRec f;
        f.cLetter = letter;
        f.cEnabled = enabled;
        std::strcpy(f.szName, name);
        FlagTable().AddRec(f);
    }
}

inline void ClearMarket()
{
    // Frees every table FillMarket fills, then resets the global active row, last trading account
    // and price-yield conversion, so the next test starts from empty.
    for (CVorlPermTarget* t : std::initializer_list<CVorlPermTarget*> { &BoardTable(), &SecurityTable(),
             &ParticipantTable(), &TraderTable(), &FlagTable() })
        t->Free();
    KvSetActiveRow(nullptr);
    KvLastTradingAccount().clear();
    ResetPriceYieldConversion();
}

// A list window made active for the dialog to read; installed for its lifetime.
struct FakeActiveRow : KvActiveRow {
    // Registers itself on construction and unregisters in the destructor, so it must outlive every
    // dialog that reads it.
    FakeActiveRow(uint32_t table, int record)
        : table(table)
        , record(record)
    {
        KvSetActiveRow(this);
    }
    ~FakeActiveRow() override { KvSetActiveRow(nullptr); }
    uint32_t TableId() const override { return table; }
    int RecordIndex() const override { return record; }
    // Always the first column.
    int CurrentColumn() const override { return 0; }
    std::string BookSecurityKey() const override { return bookKey; }
    KvBookRow BookRow() const override { return book; }
    int BoardIndex() const override { return board; }
    // Public so a test can set board, bookKey or book after construction and before opening the
    // dialog.
    uint32_t table;
    int record;
    int board = -1;
    std::string bookKey;
    KvBookRow book;
};

// The trader TRADER01 logged on, with two trading accounts of his own.
struct DealSession {
    // The global ps points at this member for the object's lifetime; if two were alive at once, ps
    // would hold the later one and be null once either ends.
    DealSession()
        : session("TRADER01")
    {
        session.m_sUser = "TRADER01";
        session.GetTrAccLocal()->m_entries = { { "ACC1", "First account" }, { "ACC2", "Second account" } };
        ps = &session;
    }
    ~DealSession() { ps = nullptr; }
    CSession session;
};

// The deal records a scripted router was given, in order.
template <class Router> std::vector<std::string> SentDeals(const Router& router)
{
    // Keeps only requests of the deal transaction type, as raw bytes, in the order the router
    // recorded them.
    std::vector<std::string> sent;
    for (const auto& m : router.Requests())
        if (m.type == kNegDealTransaction)
            sent.push_back(m.bytes);
    return sent;
}

} // namespace dealtest
