// The dump of the security table written after each snapshot: the list
// stamp, the record count, then every record's fields in a fixed order.
// Nothing in the system reads it; it is there for looking at a session's data.
// A large day makes it tens of megabytes, so the logon does not wait for the disk:
// the bytes are taken at once, as the snapshot left the table, and a thread of its
// own writes them.
#include <bit>
#include <cstring>
#include <memory>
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

} // namespace

void CSecurityTable::WriteDump()
{
    const std::filesystem::path folder = KvUserFolder();
    if (folder.empty())
        return;
    // The head through the archive (its string and count forms), then every record, each the
    // same number of bytes.
    fw::Archive head;
    head.writeString(m_szListStamp);
    head.writeCount(static_cast<uint32_t>(GetCount()));
    CountingSink counted;
    PutRecord(counted, SecurityRec {});
    std::vector<uint8_t> bytes(head.bytes().size() + counted.size * static_cast<size_t>(GetCount()));
    std::memcpy(bytes.data(), head.bytes().data(), head.bytes().size());
    WritingSink sink { bytes.data() + head.bytes().size() };
    for (int i = 0; i < GetCount(); ++i)
        PutRecord(sink, *GetRec(i));
    // One write at a time: the file of an earlier snapshot is finished before this one starts.
    WaitForDump();
    // A dump that cannot be written is no loss: nothing reads it.
    auto dump = std::make_shared<const fw::Archive>(std::move(bytes));
    std::filesystem::path path = folder / kDumpFile;
    try {
        m_dumpWrite = std::async(std::launch::async, [dump, path] { (void)dump->saveFile(path); });
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
        (void)dump->saveFile(path);
    }
}

void CSecurityTable::WaitForDump()
{
    if (m_dumpWrite.valid()) {
        m_dumpWrite.wait();
        m_dumpWrite = std::future<void>();
    }
}
