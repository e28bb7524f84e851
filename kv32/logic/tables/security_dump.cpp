// The dump of the security table written after each snapshot: the list
// stamp, the record count, then every record's fields in a fixed order.
// Nothing in the system reads it; it is there for looking at a session's data.
// A large day makes it tens of megabytes, so the logon waits neither for the
// disk nor for laying the records out: a thread of its own lays each record
// out, as the snapshot left the table, and writes the file. A record whose
// fields are about to change before the thread reached it is laid out first by
// whoever changes it; each record is claimed once, by one side.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "fw/core/archive.h"
#include "kv32/logic/host/user_files.h"
#include "kv32/logic/tables/security_table.h"
#include "kv32/logic/tables/table_settings.h"
#include "kvcore/session/damaged_files.h"

namespace {

// The archive's forms of the fields (little-endian numbers, texts as their stored bytes),
// written straight into room made for the whole dump: the archive's own writes, a byte at a
// time, cost a large logon a fifth of its time. A sink either counts or writes the bytes.
struct CountingSink {
    size_t size = 0;
    void Bytes(const void*, size_t n) { size += n; }
};

struct WritingSink {
    uint8_t* at;
    void Bytes(const void* data, size_t n)
    {
        std::memcpy(at, data, n);
        at += n;
    }
};

template <class Sink> void PutLittleEndian(Sink& sink, uint64_t v, size_t n)
{
    uint8_t bytes[8];
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    sink.Bytes(bytes, n);
}

template <class Sink> void Put(Sink& sink, int32_t v)
{
    PutLittleEndian(sink, static_cast<uint32_t>(v), 4);
}

template <class Sink> void Put(Sink& sink, char v)
{
    sink.Bytes(&v, 1);
}

template <class Sink, size_t N> void Put(Sink& sink, const char (&text)[N])
{
    sink.Bytes(text, N);
}

template <class Sink> void Put(Sink& sink, const CDouble& v)
{
    PutLittleEndian(sink, std::bit_cast<uint64_t>(static_cast<double>(v)), 8);
    PutLittleEndian(sink, static_cast<uint32_t>(v.GetDecimal()), 4);
}

template <class Sink> void Put(Sink& sink, const CDateTime& v)
{
    Put(sink, static_cast<int32_t>(v.GetStatus()));
    const bool valid = v.IsValid();
    for (int part : { valid ? v.GetYear() : 0, valid ? v.GetMonth() : 0, valid ? v.GetDay() : 0,
             valid ? v.GetHour() : 0, valid ? v.GetMinute() : 0, valid ? v.GetSecond() : 0 })
        PutLittleEndian(sink, static_cast<uint16_t>(part), 2);
}

template <class Sink, class... T> void PutAll(Sink& sink, const T&... fields)
{
    (Put(sink, fields), ...);
}

template <class Sink> void PutRecord(Sink& sink, const SecurityRec& r)
{
    PutAll(sink, r.nAlertLink, r.szCode, r.szDistribution, r.szShortName, r.dAccruedInterest, r.dYield,
        r.szStatus, r.szBoardName, r.szName, r.szRemarks, r.szSession, r.dIpoPrice, r.dEarnings, r.dEps,
        r.dtPrevDate, r.dPrevPrice, r.dValueCum, r.dVolumeCum, r.dOneDecimal, r.nPriceDec, r.dBid, r.dOffer,
        r.dOpen, r.dHigh, r.dLow, r.dLast, r.dQuantity, r.dValue, r.dWap, r.dChangeToday, r.dPctChangeToday,
        r.dChangeLast, r.dBidDepth, r.dBidDepthTotal, r.dLastOffMarket, r.dNumBids, r.dNumOffers,
        r.dOfferDepth, r.dOfferDepthTotal, r.dRefPrice, r.dtTime, r.dVolumeToday, r.dValueToday,
        r.dQtyOffMarket, r.szMarket, r.szSector, r.dNumTrades, r.dNumOrders, r.dOpenOrders, r.szText3,
        r.nValueDec, r.szMethods, r.cOneChar, r.dAvgVolumeLastMonth, r.dPlannedIssueSize, r.dNumber316,
        r.nYieldDec, r.dCircuitCeiling, r.dCircuitFloor, r.dClose, r.szInstrCode, r.szE, r.szD, r.szText10,
        r.szText1, r.dPrice393, r.nIndexFlag, r.szText409, r.szIsin, r.szText433, r.dtDate447, r.dtDate455,
        r.dtMaturity, r.szStrike, r.szBarrier, r.szUnderlying, r.szAnnouncement, r.dLot, r.szSectorName,
        r.dTheoreticalPrice);
}

// The bytes of one record in the dump: every record takes the same.
size_t DumpRecordBytes()
{
    static const size_t bytes = [] {
        CountingSink counted;
        PutRecord(counted, SecurityRec {});
        return counted.size;
    }();
    return bytes;
}

// The dump's bytes: the head, then every record laid out in a room of its own. The room is made
// when the snapshot has ended and left untouched: its pages are first written by the dump's
// thread, so that neither the logon nor the host's processes beside it pay for them.
struct DumpBytes {
    std::vector<uint8_t> head;
    std::unique_ptr<uint8_t[]> records;
    size_t size = 0;
};

bool SaveDump(const DumpBytes& dump, const std::filesystem::path& path)
{
    const std::vector<std::span<const uint8_t>> pieces { dump.head, { dump.records.get(), dump.size } };
    return fw::saveFilePieces(path, pieces);
}

} // namespace

// The dump as its thread lays it out: the records as pointers taken when the snapshot ended (the
// table's list of them may grow meanwhile, the records stay where they are), the room, and a
// claim for each record: 0 free, 1 being laid out, 2 laid out.
struct CSecurityDumpJob {
    DumpBytes bytes;
    std::vector<const SecurityRec*> records;
    std::unique_ptr<std::atomic<uint8_t>[]> claims;

    uint8_t* Slot(size_t record) { return bytes.records.get() + record * DumpRecordBytes(); }
    // Lays the record out unless the other side has it; returns once it is laid out.
    void Take(size_t record)
    {
        uint8_t expected = 0;
        if (claims[record].compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
            WritingSink sink { Slot(record) };
            PutRecord(sink, *records[record]);
            claims[record].store(2, std::memory_order_release);
            return;
        }
        while (claims[record].load(std::memory_order_acquire) != 2)
            std::this_thread::yield();
    }
    void TakeAll()
    {
        for (size_t i = 0; i < records.size(); ++i)
            Take(i);
    }
};

void CSecurityTable::WriteDump()
{
    const std::filesystem::path folder = KvUserFolder();
    if (folder.empty())
        return;
    // One dump at a time: the file of an earlier snapshot is finished before this one starts.
    WaitForDump();
    auto job = std::make_shared<CSecurityDumpJob>();
    // The head through the archive (its string and count forms), then every record, each the
    // same number of bytes.
    fw::Archive head;
    head.writeString(m_szListStamp);
    head.writeCount(static_cast<uint32_t>(GetCount()));
    job->bytes.head = head.bytes();
    const auto count = static_cast<size_t>(GetCount());
    try {
        // Not zero-filled: every byte is laid out before the file is written.
        job->bytes.records.reset(new uint8_t[std::max<size_t>(count * DumpRecordBytes(), 1)]);
        job->bytes.size = count * DumpRecordBytes();
        job->records.reserve(count);
        job->claims = std::make_unique<std::atomic<uint8_t>[]>(count);
    } catch (const std::bad_alloc&) {
        return; // no room to be had: a dump that cannot be written is no loss, nothing reads it
    }
    for (size_t i = 0; i < count; ++i)
        job->records.push_back(GetRec(static_cast<int>(i)));
    std::filesystem::path path = folder / kDumpFile;
    KvNoteUserFile(path.string(), KvUserFileKind::WrittenOnly, false);
    try {
        m_dumpWrite = std::async(std::launch::async, [job, path] {
            job->TakeAll();
            (void)SaveDump(job->bytes, path);
        });
        m_dumpJob = std::move(job);
    } catch (const std::system_error&) {
        // No thread to be had: laid out and written here and now.
        job->TakeAll();
        (void)SaveDump(job->bytes, path);
    }
}

void CSecurityTable::KeepForDump(int row)
{
    if (m_dumpJob && row >= 0 && static_cast<size_t>(row) < m_dumpJob->records.size())
        m_dumpJob->Take(static_cast<size_t>(row));
}

void CSecurityTable::WaitForDump()
{
    if (m_dumpWrite.valid()) {
        m_dumpWrite.wait();
        m_dumpWrite = std::future<void>();
    }
    m_dumpJob.reset();
}
