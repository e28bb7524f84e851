/*
 * Counts the orders of the current trading day per board and firm, holding them until a date is
 * known, from the host or, after a wait, from the workstation. Each order raises the day count and
 * the count of its second and its minute, and the day limit is tested at once. When an order falls
 * in a new minute, RollMinute turns each row's per-second counts into its peak and its seconds
 * over the speed limit, stores the minute in a ring of m_nPeriod slots and, once the ring has
 * filled, recomputes the average speed and tests the speed limit. A row's definition is looked up
 * in the limit table when the row is created. Changed rows are queued without duplicates and sent
 * as a row hint; Free readies everything for the next session.
 */
#include "kv32/logic/tables/ord_count_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "fw/core/clock.h"

#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/values/cdatetime.h"

namespace {

// The system's window colour: the window layer resolves it when it paints.
constexpr uint32_t kSystemWindowColor = 0x80000005u;
// Position in the flags text; a '1' there counts the order as a market-maker order (kind 1),
// anything else as normal (kind 0).
constexpr int kMarketMakerFlag = 5;

// Two digits of a time text read digit by digit: anything but '1'-'9' counts as 0.
int TwoDigits(std::string_view text, size_t at)
{
    // Example: "12345" from position 4 reads '5', then a missing character as 0, giving 50.
    int v = 0;
    for (size_t i = at; i < at + 2; ++i) {
        const char c = i < text.size() ? text[i] : '0';
        v = v * 10 + (c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

} // namespace

COrdCountTable::COrdCountTable()
    : CHostTable<COrdCountRec>(kTableId, 32)
{
    // Two colours paired with two name ids; SerializeColors accepts only an array of that length.
    m_aColors = { kSystemWindowColor, kSystemWindowColor };
    m_aColorNames
        = { static_cast<uint16_t>(IDS_ORDCOUNT_OK), static_cast<uint16_t>(IDS_ORDCOUNT_LIMIT_ALERT) };
}

// Only the first 8 characters count as the date. A date that differs from a previous one drops
// every row and restarts minute counting.
void COrdCountTable::SetToday(std::string_view date)
{
    char today[9] = {};
    CopyText(today, date.substr(0, std::min<size_t>(date.size(), 8)));
    // A new trading day counts from its first order.
    if (m_szToday[0] != '\0' && std::strcmp(today, m_szToday) != 0) {
        CHostTable<COrdCountRec>::Free();
        m_pendingRows.clear();
        ResetCounting();
        KvUpdateAllDocuments(kTableId);
    }
    std::memcpy(m_szToday, today, sizeof m_szToday);
    if (m_szToday[0] == '\0')
        return;
    // The held orders are swapped out before they are replayed, so CountOrder, which now has a
    // date, counts them instead of holding them again; those of another date are dropped there.
    std::vector<CHeldOrder> held;
    held.swap(m_held);
    m_nHeldSinceMs = -1;
    for (const CHeldOrder& o : held)
        CountOrder(o.board, o.firm, ' ', o.flags, ' ', o.date, o.time);
}

void COrdCountTable::FallBackWhenDateLate()
{
    // Acts only while no date is known and orders are held, once they have waited kDateWaitMs or
    // reached kMaxHeldOrders; a later host date that differs resets the counts through SetToday.
    if (m_szToday[0] != '\0' || m_held.empty())
        return;
    const bool waitedLong = fw::clock().steadyMs() - m_nHeldSinceMs >= kDateWaitMs;
    if (!waitedLong && m_held.size() < kMaxHeldOrders)
        return;
    const std::string date = CDateTime::GetTickCount().FormatDateVORL();
    KvTrace("order counting: no date from the host after " + std::to_string(m_held.size())
        + " orders; the workstation's date " + date + " serves until the host's comes");
    SetToday(date);
}

void COrdCountTable::ResetCounting()
{
    m_nSlot = 0;
    m_bPeriodFull = 0;
    m_nFirstMinute = -1;
    m_nLastMinute = -1;
}

void COrdCountTable::Queue(int row)
{
    if (std::find(m_pendingRows.begin(), m_pendingRows.end(), row) == m_pendingRows.end())
        m_pendingRows.push_back(row);
}

void COrdCountTable::CountOrder(std::string_view board, std::string_view firm, char /*side*/,
    std::string_view flags, char /*status*/, std::string_view entryDate, std::string_view entryTime)
{
    if (m_szToday[0] == '\0') {
        if (m_held.empty())
            m_nHeldSinceMs = fw::clock().steadyMs();
        m_held.push_back({ std::string(board), std::string(firm), std::string(flags), std::string(entryDate),
            std::string(entryTime) });
        FallBackWhenDateLate();
        return;
    }
    // The first counted order reads the permission and the period, kept between 1 and 60; Free
    // sets the flag again for the next session.
    if (m_bFirstCall != 0) {
        m_bFirstCall = 0;
        m_bEnabled = CanAccess(kPermissionCommand, 0) != 0 ? 1 : 0;
        m_nPeriod = nOrdCountPeriod >= 1 && nOrdCountPeriod <= 60 ? nOrdCountPeriod : kDefaultPeriod;
        ResetCounting();
    }
    if (m_bEnabled == 0 || entryDate.substr(0, std::min<size_t>(entryDate.size(), 8)) != m_szToday)
        return;
    // Example: "093015" gives minute 9 * 60 + 30 = 570 and second 15.
    const int minute = TwoDigits(entryTime, 0) * 60 + TwoDigits(entryTime, 2);
    const int second = TwoDigits(entryTime, 4) % 60;

    COrdCountRec fresh;
    const int found = FindFirstRow(*this, [&](const COrdCountRec& r) {
        return SameStripped(r.szBoard, board, 4) && SameStripped(r.szFirm, firm, 12);
    });
    COrdCountRec* rec = nullptr;
    if (found >= 0) {
        rec = GetRec(found);
    } else {
        // A new pair is built in this local and counted before it is added, so the stored row
        // already holds its first order. A board of blanks is stored empty.
        std::memset(static_cast<void*>(&fresh), 0, sizeof fresh);
        fresh.nAlert = -1;
        CopyText(fresh.szBoard,
            SameStripped("", board, 4) ? std::string_view()
                                       : board.substr(0, std::min<size_t>(board.size(), 4)));
        CopyText(fresh.szFirm, firm.substr(0, std::min<size_t>(firm.size(), 12)));
        // Stored stripped, as the look-ups compare.
        for (char* text : { fresh.szBoard, fresh.szFirm }) {
            for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n)
                text[n - 1] = '\0';
        }
        rec = &fresh;
    }
    CopyText(rec->szLastTime, entryTime.substr(0, std::min<size_t>(entryTime.size(), 6)));
    m_bChanged = 1;
    // A new minute rolls every row and queues them all; otherwise only a found row is queued here,
    // and a new row is queued when it is added.
    if (minute != m_nLastMinute)
        RollMinute(minute);
    else if (found >= 0)
        Queue(found);

    const int kind = flags.size() > kMarketMakerFlag && flags[kMarketMakerFlag] == '1' ? 1 : 0;
    ++rec->anOrders[kind];
    ++rec->aPerSecond[second][kind];
    ++rec->anThisMinute[kind];

    int row = found;
    if (found < 0) {
        COrdCountAlertTable& alerts = OrdCountAlertTable();
        // nAlert is set here, when the pair's row is created.
        fresh.nAlert = alerts.FindByKeys(fresh.szBoard, fresh.szFirm);
        fresh.nIndex = static_cast<uint32_t>(GetCount());
        try {
            row = AddRec(fresh);
            Queue(row);
        } catch (const std::bad_alloc&) {
            ShowLowMemory();
        }
    }
    if (row >= 0) {
        COrdCountRec& stored = *GetRec(row);
        COrdCountAlertTable& alerts = OrdCountAlertTable();
        const COrdCountAlertRec* definition = stored.nAlert >= 0 && stored.nAlert < alerts.GetCount()
            ? alerts.GetRec(stored.nAlert)
            : nullptr;
        EvaluateFigureAlert(definition, stored, kind, 0);
    }
    // Both tables refresh their queued rows after every counted order.
    OnPostReceive();
    OrdCountAlertTable().OnPostReceive();
}

void COrdCountTable::Average(COrdCountRec& rec, int kind) const
{
    int64_t sum = 0;
    for (int slot = 0; slot < m_nPeriod; ++slot)
        sum += rec.aPerMinute[slot][kind];
    // Example: period 15 with 900 orders in its slots gives 900 / 900 = 1.0 orders a second.
    const double average = static_cast<double>(sum) / (m_nPeriod * 60.0);
    rec.adAverageSpeed[kind] = CDouble(std::round(average * 10.0) / 10.0, 1);
}

void COrdCountTable::RollMinute(int minute)
{
    // The first minute seen only starts the ring.
    if (m_nFirstMinute < 0) {
        m_nFirstMinute = m_nLastMinute = minute;
        return;
    }
    // A clock that went back counts as the next minute.
    const int gap = minute > m_nLastMinute ? minute - m_nLastMinute : 1;
    const int skipped = std::min(gap - 1, m_nPeriod);
    COrdCountAlertTable& alerts = OrdCountAlertTable();
    for (int row = 0; row < GetCount(); ++row) {
        COrdCountRec& rec = *GetRec(row);
        const COrdCountAlertRec* definition
            = rec.nAlert >= 0 && rec.nAlert < alerts.GetCount() ? alerts.GetRec(rec.nAlert) : nullptr;
        for (int kind = 0; kind < 2; ++kind) {
            const uint32_t limit
                = definition != nullptr && definition->bDeleted == 0 ? definition->SpeedLimit(kind) : 0;
            for (auto& second : rec.aPerSecond) {
                rec.anPeakPerSecond[kind] = std::max(rec.anPeakPerSecond[kind], second[kind]);
                if (limit != 0 && static_cast<uint32_t>(second[kind]) > limit)
                    ++rec.anSecondsOverSpeed[kind];
                second[kind] = 0;
            }
            // m_nSlot is the slot of the minute that has just ended.
            rec.aPerMinute[m_nSlot][kind] = rec.anThisMinute[kind];
            rec.anThisMinute[kind] = 0;
            if (m_bPeriodFull != 0) {
                Average(rec, kind);
                EvaluateFigureAlert(definition, rec, kind, 1);
            }
            if (skipped > 0) {
                bool full = m_bPeriodFull != 0;
                int slot = m_nSlot;
                // The skipped slots are zeroed ahead of the current one; if this wraps the ring,
                // the average is taken and the speed tested once more.
                for (int i = 0; i < skipped; ++i) {
                    if (++slot >= m_nPeriod) {
                        slot = 0;
                        full = true;
                    }
                    rec.aPerMinute[slot][kind] = 0;
                }
                if (full) {
                    Average(rec, kind);
                    EvaluateFigureAlert(definition, rec, kind, 1);
                }
            }
        }
        Queue(row);
    }
    // Example: period 5, slot 3, gap 3: 3 + 3 reaches 5, so the ring is full and the next slot is
    // 1.
    if (m_nSlot + gap >= m_nPeriod)
        m_bPeriodFull = 1;
    m_nSlot = (m_nSlot + gap) % m_nPeriod;
    m_nLastMinute = minute;
}

void COrdCountTable::OnPostReceive()
{
    // The date fallback runs on each receive step, so held orders can be counted even when no new
    // order arrives.
    FallBackWhenDateLate();
    if (!m_pendingRows.empty()) {
        fw::RowHint hint(GetCount());
        for (int row : m_pendingRows)
            hint.AddRow(row);
        KvUpdateAllDocuments(kTableId, &hint);
    }
    m_pendingRows.clear();
    m_bChanged = 0;
}

void COrdCountTable::Free()
{
    CHostTable<COrdCountRec>::Free();
    m_pendingRows.clear();
    m_bFirstCall = 1;
    m_bChanged = 0;
    ResetCounting();
    // The next session waits for its own host's date.
    m_szToday[0] = '\0';
    m_held.clear();
    m_nHeldSinceMs = -1;
}

void COrdCountTable::SerializeColors(fw::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeDWordArray(m_aColors);
        return;
    }
    std::vector<uint32_t> colors = ar.readDWordArray();
    // An array whose length differs from the names keeps the current colours.
    if (colors.size() == m_aColorNames.size())
        m_aColors = std::move(colors);
}
