/*
 * Turns the reference price typed in the dialog into the nine-digit wire form and back, decides
 * when OK is offered and when a change is large enough to ask about, and builds and sends the
 * records. RefPriceWire and RefPriceLimitWire produce the wire text that BuildRefPriceRecord
 * checks and lays into the 44-byte operator record. RefPriceSendBuffer blanks that record out to
 * 2048 bytes, and SendRefPriceChange sends it first. Only after the host accepts it are the
 * exchange messages built from the news and change texts and sent. BoardSecurities reads the board
 * and security tables to list a board's securities.
 */
#include "kv32/logic/forms/supervision/ref_price_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kv32/logic/forms/messages/message_send.h"
#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/values/intl_info.h"

namespace {

constexpr int kUserWidth = 12;
constexpr int kSecurityWidth = 17;
// The operator code travels as one raw character, so 55 is the byte value, not the digits "55".
constexpr char kOprRefPrice = 55;
constexpr int kTrOperator = 142;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The wire digits as a number; digits only, at most 18 of them.
std::optional<int64_t> WireValue(std::string_view wire)
{
    // Eighteen digits stay below the int64_t maximum, so the loop cannot overflow; an empty text
    // or any non-digit gives nullopt.
    if (wire.empty() || wire.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    for (char c : wire) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<std::string> RefPriceWire(std::string_view text, int decimals)
{
    // Decimals are held to 0..8, so the padded fraction never exceeds eight digits.
    if (decimals < 0 || decimals > 8)
        return std::nullopt;
    std::string whole, fraction;
    bool point = false;
    // Digits before the first separator go to whole and digits after it go to fraction; a second
    // separator, a sign or a blank refuses the text.
    for (char c : text) {
        if (IsDigit(c))
            (point ? fraction : whole) += c;
        else if ((c == '.' || c == ',') && !point)
            point = true;
        else
            return std::nullopt;
    }
    // A lone separator has no digits and is refused, and a fraction longer than the security's
    // decimals is refused rather than rounded.
    if ((whole.empty() && fraction.empty()) || static_cast<int>(fraction.size()) > decimals)
        return std::nullopt;
    // Example: "12,5" with 2 decimals gives whole "12", fraction "50", digits "1250" and the wire
    // "000001250".
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    std::string digits = whole + fraction;
    // Leading zeros are dropped before the width check so that "0001" does not count as too long;
    // an all-zero value becomes empty and is padded back to nine zeros.
    const size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    if (static_cast<int>(digits.size()) > kRefPriceWireWidth)
        return std::nullopt;
    return std::string(kRefPriceWireWidth - digits.size(), '0') + digits;
}

std::string RefPriceDisplay(std::string_view wire, int decimals)
{
    std::string digits(wire);
    const size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    // With no decimals the stripped digits are shown as they are, and an all-zero wire shows "0".
    if (decimals <= 0)
        return digits.empty() ? "0" : digits;
    // Pads so that at least one digit stands before the separator: "000000005" with 2 decimals
    // becomes "005", then "0", the separator and "05".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), 1, KvDecimalChar());
    return digits;
}

bool RefPriceOkEnabled(int mode, std::string_view text, std::string_view previous, int decimals)
{
    // The same text as the value sent last would resend nothing, so OK stays off.
    if (text.empty() || text == previous)
        return false;
    if (mode == kRefPriceTyped)
        return true;
    // A text that is no price is offered, so that OK can say why it is refused.
    const std::optional<std::string> wire = RefPriceWire(text, decimals);
    // In the limit modes a parsable text is offered only above zero; the nine-digit wire from
    // RefPriceWire always parses, so value_or(0) only supplies the type.
    return !wire || WireValue(*wire).value_or(0) > 0;
}

bool RefPriceRemarkable(std::string_view previousWire, std::string_view newWire)
{
    const std::optional<int64_t> before = WireValue(previousWire);
    const std::optional<int64_t> after = WireValue(newWire);
    // With no positive previous value there is no ratio to compare. Example for the check below:
    // before 1000 and after 1150 give 115000 against 115000, which is not above, so exactly 15%
    // passes, while 1151 is remarkable.
    if (!before || !after || *before <= 0)
        return false;
    // Whole numbers of the same decimals: 1.15 and 0.85 times compared exactly.
    return *after * 100 > *before * 115 || *after * 100 < *before * 85;
}

std::string RefPricePercent(std::string_view previousWire, std::string_view newWire)
{
    const int64_t before = WireValue(previousWire).value_or(0);
    const int64_t after = WireValue(newWire).value_or(0);
    // A missing or non-positive previous value gives the fixed text "0.00", which skips the
    // separator replacement below.
    if (before <= 0)
        return "0.00";
    char text[32];
    // Example: before 1000 and after 840 give "-16.00"; each '.' of the result is then replaced by
    // KvDecimalChar().
    std::snprintf(
        text, sizeof text, "%.2f", static_cast<double>(after - before) * 100.0 / static_cast<double>(before));
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', KvDecimalChar());
    return shown;
}

std::optional<std::string> RefPriceLimitWire(double limit, int decimals)
{
    // !(limit >= 0) also refuses NaN, which fails every comparison.
    if (!(limit >= 0) || decimals < 0 || decimals > 8)
        return std::nullopt;
    double scaled = limit;
    // Example: 12.34 with 2 decimals scales to about 1234, and the rounding turns it back into
    // exactly 1234 and the wire "000001234".
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    // The limit was read from the host's digits in these decimals: rounding gives them back.
    const long double rounded = std::round(static_cast<long double>(scaled));
    // 1e9 is the first value of ten digits, which does not fit the nine-digit wire.
    if (rounded >= 1e9L)
        return std::nullopt;
    const std::string digits = std::to_string(static_cast<int64_t>(rounded));
    return std::string(kRefPriceWireWidth - digits.size(), '0') + digits;
}

std::string BuildRefPriceRecord(std::string_view user, std::string_view securityCode, std::string_view wire)
{
    // The price must already be the nine-digit wire; a typed text is refused here and the record
    // stays empty.
    if (wire.size() != kRefPriceWireWidth || !WireValue(wire))
        return {};
    KvFieldWriter w;
    // Field widths 12 + 1 + 17 + 2 + 1 + 9 + 2 add up to the 44 bytes of kRefPriceRecordLength.
    w.TextCut(user, kUserWidth).Char(kOprRefPrice);
    AppendPaddedField(w, kSecurityWidth, securityCode, false);
    w.Number(1, 2).Char('v');
    AppendPaddedField(w, kRefPriceWireWidth, wire, true);
    w.Char('#').Char('#');
    return w.Str();
}

std::string RefPriceSendBuffer(const std::string& record)
{
    // A record longer than the send length gives the empty buffer, so SendRefPriceChange sends
    // nothing.
    if (record.empty() || record.size() > static_cast<size_t>(kRefPriceSendLength))
        return {};
    return record + std::string(kRefPriceSendLength - record.size(), ' ');
}

std::string RefPriceNewsText(std::string_view securityCode)
{
    return "NREFPRICECHGNEWS|" + std::string(securityCode) + "|";
}

std::string RefPriceChangeText(std::string_view securityCode)
{
    return "NREFPRICECHG|" + std::string(securityCode) + "|";
}

std::string BuildRefPriceMessage(const std::string& text, int& code)
{
    // Every argument but the text is fixed here; code comes back from BuildMsgType144Text and is
    // used as the transaction code when the message is sent.
    return BuildMsgType144Text("EXCHANGE", std::string(), text, 'N', 0, "080000", std::string(), 0, code);
}

int SendRefPriceChange(int mode, std::string_view user, std::string_view securityCode, std::string_view wire)
{
    // An empty record yields an empty buffer, so a bad wire returns 0 before the router is called.
    std::string buffer = RefPriceSendBuffer(BuildRefPriceRecord(user, securityCode, wire));
    if (buffer.empty())
        return 0;
    // The full 2048-byte buffer is passed; a 0 result means the host refused, and no message
    // follows.
    if (VORLTransaction(kTrOperator, buffer.data(), kRefPriceSendLength, 1) == 0)
        return 0;
    std::vector<std::string> texts;
    // The news text goes first and only in the limit modes; the change text is sent in every mode.
    if (mode != kRefPriceTyped)
        texts.push_back(RefPriceNewsText(securityCode));
    texts.push_back(RefPriceChangeText(securityCode));
    for (const std::string& text : texts) {
        int code = 0;
        std::string message = BuildRefPriceMessage(text, code);
        // The message transactions' results are not checked: once the action is accepted the
        // function returns 1.
        if (!message.empty())
            VORLTransaction(code, message.data(), static_cast<int>(message.size()), 0);
    }
    return 1;
}

std::vector<CBoardSecurity> BoardSecurities(int boardRow)
{
    CBoardTable& boards = BoardTable();
    // An out-of-range board row gives an empty list before the security table is read.
    if (boardRow < 0 || boardRow >= boards.GetCount())
        return {};
    const std::string code = boards.GetRec(boardRow)->szCode;
    CSecurityTable& securities = SecurityTable();
    std::vector<CBoardSecurity> list;
    // Securities are listed in table order, each with its row in the security table.
    for (int row = 0; row < securities.GetCount(); ++row) {
        const SecurityRec& rec = *securities.GetRec(row);
        if (CSecurityTable::CodeHasBoard(rec.szCode, code.c_str()))
            list.push_back({ rec.szShortName, row });
    }
    return list;
}
