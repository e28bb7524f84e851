// The dump of the security table written after each snapshot: the list
// stamp, the record count, then every record's fields in a fixed order.
// Nothing in the system reads it; it is there for looking at a session's data.
// A large day makes it tens of megabytes, so the logon does not wait for the disk:
// the bytes are taken at once, as the snapshot left the table, and a thread of its
// own writes them.
#include <memory>
#include <system_error>
#include <type_traits>

#include "fw/core/archive.h"
#include "kv32/logic/host/user_files.h"
#include "kv32/logic/tables/security_table.h"
#include "kv32/logic/tables/table_settings.h"

namespace {

void Put(fw::Archive& ar, int32_t v)
{
    ar.writeLong(v);
}

void Put(fw::Archive& ar, char v)
{
    ar.writeByte(static_cast<uint8_t>(v));
}

template <size_t N> void Put(fw::Archive& ar, const char (&text)[N])
{
    ar.writeBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text), N));
}

void Put(fw::Archive& ar, const CDouble& v)
{
    ar.writeDouble(static_cast<double>(v));
    ar.writeDWord(v.GetDecimal());
}

void Put(fw::Archive& ar, const CDateTime& v)
{
    ar.writeLong(static_cast<int32_t>(v.GetStatus()));
    const bool valid = v.IsValid();
    for (int part : { valid ? v.GetYear() : 0, valid ? v.GetMonth() : 0, valid ? v.GetDay() : 0,
             valid ? v.GetHour() : 0, valid ? v.GetMinute() : 0, valid ? v.GetSecond() : 0 })
        ar.writeWord(static_cast<uint16_t>(part));
}

template <class... T> void PutAll(fw::Archive& ar, const T&... fields)
{
    (Put(ar, fields), ...);
}

void PutRecord(fw::Archive& ar, const SecurityRec& r)
{
    PutAll(ar, r.nAlertLink, r.szCode, r.szDistribution, r.szShortName, r.dAccruedInterest, r.dYield,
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
    fw::Archive ar;
    ar.writeString(m_szListStamp);
    ar.writeCount(static_cast<uint32_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i)
        PutRecord(ar, *GetRec(i));
    // One write at a time: the file of an earlier snapshot is finished before this one starts.
    WaitForDump();
    // A dump that cannot be written is no loss: nothing reads it.
    auto dump = std::make_shared<const fw::Archive>(std::move(ar));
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
