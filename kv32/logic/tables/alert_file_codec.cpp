/*
 * Reads and writes the field images of the locally kept files on an fw::Archive. Each Get mirrors
 * its Put byte for byte, so a record's Store and Load must call them in the same order. Getters
 * refuse impossible stored values by throwing fw::ArchiveError, which the loaders catch to report
 * a damaged file.
 */
#include "kv32/logic/tables/alert_file_codec.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kvcore/app/message_box.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
// Beyond year 9999 on either side of the epoch: no date the program holds.
constexpr double kMaxDays = 3.0e6;

const CDateTime& Epoch()
{
    static const CDateTime epoch(1899, 12, 30, 0, 0, 0);
    return epoch;
}
} // namespace

void PutFixedText(fw::Archive& ar, const char* text, size_t width)
{
    std::vector<uint8_t> field(width, 0);
    if (width > 0 && text != nullptr)
        std::memcpy(field.data(), text, strnlen(text, width - 1));
    ar.writeBytes(field);
}

void GetFixedText(fw::Archive& ar, char* dst, size_t width)
{
    if (width == 0)
        return;
    ar.readBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(dst), width));
    // The file may hold no zero in the field, so the last byte is overwritten and any later strlen
    // stops within it.
    dst[width - 1] = '\0';
}

void PutDoubleImage(fw::Archive& ar, const CDouble& value)
{
    ar.writeDouble(static_cast<double>(value));
    ar.writeLong(static_cast<int32_t>(value.GetDecimal()));
    ar.writeDWord(0);
}

CDouble GetDoubleImage(fw::Archive& ar)
{
    const double v = ar.readDouble();
    const int32_t decimals = ar.readLong();
    ar.readDWord();
    if (decimals < 0 || static_cast<unsigned>(decimals) > kMaxStoredDecimals)
        throw fw::ArchiveError(fw::ArchiveError::Cause::BadIndex, "stored number with impossible decimals");
    // A NaN or infinity read from the file becomes 0 and keeps the stored decimals.
    return CDouble(std::isfinite(v) ? v : 0.0, static_cast<unsigned>(decimals));
}

double OleDateOf(const CDateTime& value)
{
    if (!value.IsValid())
        return 0.0;
    const int64_t seconds = value - Epoch();
    const int64_t q = seconds / kSecondsPerDay;
    // Floor division: the quotient truncates toward zero, so a negative count with a remainder
    // loses one more day. For 1899-12-29 18:00, seconds is -21600, q is 0 and days is -1; the
    // fraction is 64800 / 86400 = 0.75, giving -1.75.
    const int64_t days = q - ((seconds % kSecondsPerDay != 0) && seconds < 0);
    const double fraction = static_cast<double>(seconds - days * kSecondsPerDay) / kSecondsPerDay;
    // Before the epoch the day counts down but the time of day still counts up.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

CDateTime DateTimeOfOle(double ole)
{
    if (!std::isfinite(ole) || std::fabs(ole) > kMaxDays)
        return CDateTime(); // invalid
    // Whole days are truncated toward zero, the inverse of OleDateOf: -1.75 gives days -1 and
    // fraction 0.75, so seconds is -86400 + 64800 = -21600.
    const double days = ole >= 0 ? std::floor(ole) : std::ceil(ole);
    const double fraction = std::fabs(ole - days);
    const int64_t seconds
        = static_cast<int64_t>(days) * kSecondsPerDay + std::llround(fraction * kSecondsPerDay);
    return Epoch() + seconds;
}

void PutDateTimeImage(fw::Archive& ar, const CDateTime& value)
{
    ar.writeDouble(OleDateOf(value));
    ar.writeLong(static_cast<int32_t>(value.GetStatus()));
}

CDateTime GetDateTimeImage(fw::Archive& ar)
{
    const double ole = ar.readDouble();
    const int32_t status = ar.readLong();
    if (status != CDateTime::valid) {
        CDateTime result;
        // The stored day count is not used here; null stays null and any other status becomes
        // invalid.
        result.SetStatus(status == CDateTime::null ? CDateTime::null : CDateTime::invalid);
        return result;
    }
    return DateTimeOfOle(ole);
}

void NeedRecords(const fw::Archive& ar, size_t count, size_t recordBytes)
{
    // Dividing avoids the overflow of count * recordBytes: with 100 bytes left and 30-byte
    // records, 100 / 30 = 3, so a count of 4 is refused. A record size of 0 never refuses.
    if (recordBytes != 0 && count > ar.remaining() / recordBytes)
        throw fw::ArchiveError(fw::ArchiveError::Cause::EndOfFile, "file shorter than its count of records");
}

int KvShowChosenFileRead(KvFileRead read, unsigned badMagicId, unsigned damagedId)
{
    // A wrong magic returns 1, the same as a loaded file; only a damaged file returns 0.
    switch (read) {
    case KvFileRead::BadMagic:
        KvMessageBox(Kv32AlertString(badMagicId), fw::MB_ICONSTOP);
        return 1;
    case KvFileRead::Damaged:
        KvMessageBox(Kv32AlertString(damagedId), fw::MB_ICONSTOP);
        return 0;
    case KvFileRead::Loaded:
        break;
    }
    return 1;
}
