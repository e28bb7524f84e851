#include "kvcore/router/record_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "kvcore/values/field_codecs.h"

const char* CRecordReader::Fail()
{
    m_bOk = false;
    m_nOffset = m_nLength;
    return nullptr;
}

// A zero-width field is a valid, empty field: the codecs are asked only about real bytes.

int32_t CRecordReader::Int(int width)
{
    const char* field = Take(width);
    return field == nullptr || width == 0 ? 0 : Vorl2Int(field, width);
}

int32_t CRecordReader::Long(int width)
{
    const char* field = Take(width);
    return field == nullptr || width == 0 ? 0 : Vorl2Long(field, width);
}

uint32_t CRecordReader::ULong(int width)
{
    const char* field = Take(width);
    if (field == nullptr || width == 0)
        return 0;
    // A field of digits alone saturates as the general reading does.
    if (uint64_t digits = 0; PlainDigits(field, static_cast<size_t>(width), digits))
        return static_cast<uint32_t>(std::min<uint64_t>(digits, std::numeric_limits<uint32_t>::max()));
    return Vorl2ULong(field, width);
}

std::string_view CRecordReader::TextView(int width)
{
    const char* field = Take(width);
    if (field == nullptr || width == 0)
        return {};
    // Blanks are stripped from the whole field before the first zero byte ends the text, so
    // blanks before a zero byte are kept, as the zero-terminating codec has always given them.
    const std::string_view text(field, StrippedFieldLength(field, width));
    return text.substr(0, text.find('\0'));
}

std::string CRecordReader::TextNoStrip(int width)
{
    const char* field = Take(width);
    if (field == nullptr || width == 0)
        return {};
    const std::string_view text(field, static_cast<size_t>(width));
    return std::string(text.substr(0, text.find('\0')));
}

void CRecordReader::TextInto(char* dst, size_t size, int width)
{
    if (dst == nullptr || size == 0)
        return;
    if (width >= 0 && static_cast<size_t>(width) >= size) {
        Fail();
        dst[0] = '\0';
        return;
    }
    const char* field = Take(width);
    if (field == nullptr || width == 0) {
        dst[0] = '\0';
        return;
    }
    Vorl2Str0(dst, field, width);
}

CDouble CRecordReader::Decimal(int width, int decimals)
{
    if (decimals < 0) {
        Take(-1);
        return CDouble();
    }
    const char* field = Take(width);
    const auto places = static_cast<unsigned>(decimals);
    if (field == nullptr || width == 0)
        return CDouble(0.0, places);
    // A field of digits alone is the number SetVORL reads from it, with the same division, so
    // the value is the same to the last bit.
    if (uint64_t digits = 0; PlainDigits(field, static_cast<size_t>(width), digits))
        return CDouble(static_cast<double>(digits) / CDouble::Multiplier(places), places);
    CDouble value(0.0, places);
    value.SetVORL(field, static_cast<unsigned>(width), places);
    return value;
}

CDateTime CRecordReader::Date8()
{
    CDateTime date;
    if (const char* field = Take(8))
        date.SetDateVORL(field);
    return date;
}

CDateTime CRecordReader::Time6()
{
    CDateTime time;
    if (const char* field = Take(6))
        time.SetTimeVORL(field);
    return time;
}

void CRecordReader::Skip(size_t n)
{
    Take(n);
}
