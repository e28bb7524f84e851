/*
 * Builds the fixed-width order transaction text and the private order book entry from a
 * KvOrderDescription. BuildOrderRecord writes the fields in transaction order through OrderWriter,
 * which goes on writing after a bad field but keeps only the first failure. Result then returns
 * either the whole text or an empty text naming that field. BuildPrivateOrderEntry reuses that
 * record, drops its user field and wraps the rest with the work area and the price-or-yield
 * letter.
 */
#include "kv32/logic/forms/orders/order_record.h"

#include <algorithm>

#include "kvcore/values/digit_text.h"
#include "kvcore/values/field_writer.h"
#include "kvcore/values/number_text.h"

namespace {

using R = KvOrderRecord;

// True only for exactly kFlagCount characters, each '0' or '1'.
bool IsFlagString(std::string_view flags)
{
    return flags.size() == static_cast<size_t>(R::kFlagCount)
        && std::all_of(flags.begin(), flags.end(), [](char c) { return c == '0' || c == '1'; });
}

bool Negative(std::string_view text)
{
    // Leading spaces are skipped, so " -5" counts as negative.
    const size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '-';
}

// Builds the fields in order and remembers the first one that failed.
class OrderWriter {
public:
    void Text(std::string_view text, int width, KvOrderField field)
    {
        // Over-long text fails the field; shorter text is padded to the width by the writer.
        if (static_cast<int>(text.size()) > width)
            return Fail(field);
        m_w.Text(text, width);
    }
    void Digits(const std::string& text, int width, int decimals, KvOrderField field)
    {
        // A missing result, or one not exactly `width` characters long, fails the field.
        const std::optional<std::string> digits = Cur2Str(text, width, decimals);
        if (!digits || static_cast<int>(digits->size()) != width)
            return Fail(field);
        m_w.Raw(*digits);
    }
    void Quantity(const std::string& text, KvOrderField field)
    {
        if (Negative(text))
            return Fail(field);
        Digits(text, R::kQuantityWidth, 0, field);
    }
    void Optional(const std::optional<std::string>& text, int width, int decimals, KvOrderField field)
    {
        // A missing optional writes blanks of the field's width; a present but empty text still
        // goes through Digits.
        if (text)
            Digits(*text, width, decimals, field);
        else
            m_w.Text("", width);
    }
    void DigitText(std::string_view text, size_t width, KvOrderField field)
    {
        // An empty date or time writes blanks; a non-empty one must be exactly `width` characters
        // and pass AllDigitsOrEmpty.
        if (!text.empty() && (text.size() != width || !AllDigitsOrEmpty(text)))
            return Fail(field);
        m_w.Text(text, static_cast<int>(width));
    }
    void Raw(std::string_view bytes) { m_w.Raw(bytes); }
    void Cut(std::string_view text, int width) { m_w.TextCut(text, width); }
    void Fail(KvOrderField field)
    {
        // Only the first failure is kept, so the order of the calls in BuildOrderRecord decides
        // which field is reported.
        if (m_failed == KvOrderField::None)
            m_failed = field;
    }
    KvOrderRecordResult Result() const
    {
        // When no field failed but the writer itself reports a problem, the result names Flags.
        if (m_failed != KvOrderField::None || !m_w.Ok())
            return { std::string(), m_failed == KvOrderField::None ? KvOrderField::Flags : m_failed };
        return { m_w.Str(), KvOrderField::None };
    }

private:
    KvFieldWriter m_w;
    KvOrderField m_failed = KvOrderField::None;
};

} // namespace

KvOrderRecordResult BuildOrderRecord(const KvOrderDescription& o)
{
    OrderWriter w;
    // The host reads the user in its 12 characters, as every request carries it.
    w.Cut(o.user, R::kUserWidth);
    w.Text(o.account, R::kAccountWidth, KvOrderField::Account);
    if (o.side != 'B' && o.side != 'S')
        w.Fail(KvOrderField::Side);
    // The side byte is written even when invalid so later fields keep their offsets; the failure
    // is already recorded.
    w.Raw(std::string_view(&o.side, 1));
    if (!IsFlagString(o.flags))
        w.Fail(KvOrderField::Flags);
    // Invalid flags are replaced by 32 zeros so the writer still advances the full flag width.
    w.Raw(IsFlagString(o.flags) ? std::string_view(o.flags) : std::string_view(KvOrderFlags({})));
    // The key must be exactly 17 characters; a shorter one fails here even though Text would pad
    // it.
    if (o.securityKey.size() != static_cast<size_t>(R::kSecurityWidth))
        w.Fail(KvOrderField::Security);
    w.Text(o.securityKey, R::kSecurityWidth, KvOrderField::Security);
    // With an amount, price and trigger each take 12 digits instead of 9 and no decimals, so the
    // record grows from 211 to 211 + 3 + 3 = 217 characters.
    const int priceWidth = o.amount ? R::kAmountWidth : R::kPriceWidth;
    const int priceDecimals = o.amount ? 0 : o.priceDecimals;
    w.Optional(o.price, priceWidth, priceDecimals, KvOrderField::Price);
    w.Optional(o.yield, R::kPriceWidth, o.yieldDecimals, KvOrderField::Yield);
    w.Quantity(o.quantity, KvOrderField::Quantity);
    w.Quantity(o.hidden, KvOrderField::Hidden);
    w.Text(o.reference, R::kReferenceWidth, KvOrderField::Reference);
    w.DigitText(o.expiryDate, 8, KvOrderField::ExpiryDate);
    w.DigitText(o.expiryTime, 6, KvOrderField::ExpiryTime);
    // The trigger is not optional, so an empty text still goes through Digits.
    w.Digits(o.trigger, priceWidth, priceDecimals, KvOrderField::Trigger);
    w.DigitText(o.settleDate, 8, KvOrderField::SettleDate);
    w.Quantity(o.minFill, KvOrderField::MinFill);
    return w.Result();
}

KvOrderRecordResult BuildPrivateOrderEntry(
    std::string_view workArea, bool enteredAsYield, const KvOrderDescription& order)
{
    // The work area must be 1 to 127 characters.
    if (workArea.empty() || workArea.size() > static_cast<size_t>(R::kWorkAreaWidth))
        return { std::string(), KvOrderField::WorkArea };
    KvOrderRecordResult record = BuildOrderRecord(order);
    if (!record.Ok())
        return record;
    KvFieldWriter w;
    w.Text(workArea, R::kWorkAreaWidth);
    w.Char(enteredAsYield ? 'Y' : 'P');
    // Dropping the first kUserWidth characters removes the user field; the rest is padded to 2036.
    w.Text(std::string_view(record.text).substr(R::kUserWidth), R::kEntryRecordWidth);
    return { w.Str(), KvOrderField::None };
}

std::string KvOrderFlags(std::initializer_list<int> positions)
{
    std::string flags(R::kFlagCount, '0');
    // Positions outside 0..31 are ignored and repeated positions are harmless.
    for (int pos : positions)
        if (pos >= 0 && pos < R::kFlagCount)
            flags[static_cast<size_t>(pos)] = '1';
    return flags;
}

bool KvFlagSet(std::string_view flags, int pos)
{
    return pos >= 0 && static_cast<size_t>(pos) < flags.size() && flags[static_cast<size_t>(pos)] == '1';
}
