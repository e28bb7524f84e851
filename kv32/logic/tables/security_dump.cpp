// The dump of the security table written after each snapshot: the list
// stamp, the record count, then every record's fields in a fixed order.
// Nothing in the system reads it; it is there for looking at a session's data.
// A large day makes it tens of megabytes, so the logon does not wait for the disk:
// the bytes are taken at once, as the snapshot left the table, and a thread of its
// own writes them.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "fw/core/archive.h"
#include "kv32/logic/host/user_files.h"
#include "kv32/logic/tables/security_table.h"
#include "kv32/logic/tables/table_settings.h"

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

// The dump's bytes: the head, then the laid-out part of each piece of room in turn.
struct DumpBytes {
    std::vector<uint8_t> head;
    std::vector<KvWarmBlock> pieces;
    std::vector<size_t> used;
};

bool SaveDump(const DumpBytes& dump, const std::filesystem::path& path)
{
    std::vector<std::span<const uint8_t>> pieces { dump.head };
    for (size_t i = 0; i < dump.pieces.size(); ++i)
        pieces.emplace_back(dump.pieces[i].Data(), dump.used[i]);
    return fw::saveFilePieces(path, pieces);
}

} // namespace

void CSecurityTable::MakeDumpRoom(int records)
{
    size_t& held = m_nDumpRoomRecords;
    if (held >= static_cast<size_t>(records) || KvUserFolder().empty())
        return; // room enough, or no dump to be written
    const size_t recordBytes = DumpRecordBytes();
    try {
        while (held < static_cast<size_t>(records)) {
            // Each piece as large as the room so far (a small table takes little), at most a few
            // megabytes, so that the warming of one piece keeps ahead of the records.
            constexpr size_t kMostPieceBytes = size_t { 4 } << 20;
            const size_t most = std::max<size_t>(1, kMostPieceBytes / recordBytes);
            const size_t piece = std::min(std::max<size_t>(held, 64), most);
            m_dumpRoom.emplace_back(piece * recordBytes);
            held += piece;
        }
    } catch (const std::bad_alloc&) {
        // The dump is no loss: without room it is left out (WriteDump finds the room short).
    }
}

void CSecurityTable::WriteDump()
{
    const std::filesystem::path folder = KvUserFolder();
    if (folder.empty())
        return;
    MakeDumpRoom(GetCount());
    auto dump = std::make_shared<DumpBytes>();
    // The head through the archive (its string and count forms), then every record, each the
    // same number of bytes, into the room taken while the snapshot came in.
    fw::Archive head;
    head.writeString(m_szListStamp);
    head.writeCount(static_cast<uint32_t>(GetCount()));
    dump->head = head.bytes();
    const size_t recordBytes = DumpRecordBytes();
    int row = 0;
    for (KvWarmBlock& piece : m_dumpRoom) {
        const int fits = static_cast<int>(piece.Size() / recordBytes);
        const int n = std::min(fits, GetCount() - row);
        WritingSink sink { piece.Data() };
        for (int i = 0; i < n; ++i)
            PutRecord(sink, *GetRec(row++));
        dump->used.push_back(static_cast<size_t>(n) * recordBytes);
        dump->pieces.push_back(std::move(piece));
    }
    m_dumpRoom.clear();
    m_nDumpRoomRecords = 0;
    if (row < GetCount())
        return; // no room to be had: a dump that cannot be written is no loss, nothing reads it
    // One write at a time: the file of an earlier snapshot is finished before this one starts.
    WaitForDump();
    std::filesystem::path path = folder / kDumpFile;
    try {
        m_dumpWrite = std::async(std::launch::async, [dump, path] { (void)SaveDump(*dump, path); });
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
        (void)SaveDump(*dump, path);
    }
}

void CSecurityTable::WaitForDump()
{
    if (m_dumpWrite.valid()) {
        m_dumpWrite.wait();
        m_dumpWrite = std::future<void>();
    }
}
