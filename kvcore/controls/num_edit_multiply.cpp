// The multiplier letters: the point moves right over the digits the field shows, so that a
// number of any length comes back multiplied exactly.
#include <algorithm>
#include <charconv>

#include "kvcore/controls/num_edit.h"

namespace {

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

} // namespace

std::string ShiftDecimalPoint(std::string_view digits, int places)
{
    const size_t point = digits.find('.');
    std::string whole(digits.substr(0, point));
    const std::string fraction = point == std::string_view::npos ? std::string() : std::string(digits.substr(point + 1));
    const size_t moved = std::min(fraction.size(), static_cast<size_t>(std::max(0, places)));
    whole += fraction.substr(0, moved);
    whole.append(static_cast<size_t>(std::max(0, places)) - moved, '0');
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (point == std::string_view::npos)
        return whole;
    std::string rest = fraction.substr(moved);
    rest.append(fraction.size() - rest.size(), '0');
    return whole + '.' + rest;
}

void CBaseNumEdit::Multiply(int places)
{
    // The letter multiplies the number the entry gives: one that is refused is not multiplied.
    if (!FinishEntry())
        return;
    m_markDigits = -1;
    if (m_blank)
        return;
    double value = 0;
    bool negative = false;
    std::string digits;
    if (!Format().BaseParse(Text(), value, negative, &digits))
        return;
    // The point moves over the digits the field shows: a double would carry only 15 to 17 of
    // them and a multiplied one may come back as another number.
    const std::string shifted = ShiftDecimalPoint(digits, places);
    double abs = 0;
    std::from_chars(shifted.data(), shifted.data() + shifted.size(), abs);
    if ((Format().MaxDigits() > 0 && CountDigits(shifted) > Format().MaxDigits())
        || Format().TooLong(shifted, negative)) {
        RefuseInput(KvRefusal::TooManyDigits);
        return;
    }
    if (!Format().Admits(negative ? -abs : abs, shifted)) {
        RefuseInput(KvRefusal::OutOfRange);
        return;
    }
    SetDigits(shifted, negative);
    SetSelRaw(-1, -1);
    Format().ClearDirtyFlag();
    const int d = Format().DecimalPos(Text());
    MoveCaret(d >= 0 ? d : Len(Text()));
}
