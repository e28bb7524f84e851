/*
 * Builds the fixed-width wire records of the order, trade and negotiated-deal streams from their
 * spec structs. Each builder starts from a record of spaces at the record's full length and writes
 * every field at its byte offset with Place. Numbers go through Digits as zero-padded decimals,
 * and texts go through Padded, which cuts or space-fills them to the field's width. Any byte that
 * no field covers stays a space. AlfaSaleToBroker2 changes a few DealSpec defaults to give one
 * ready-made open sale.
 */
#include "support/trading_records.h"

#include <cstdio>

#include "support/security_records.h"

namespace kv32test {

namespace {
// Zero-pads value to at least width characters, and a longer value is kept whole. For a negative
// value the minus sign takes one of the width characters: -42 at width 6 prints "-" followed by
// "%05lld" of 42, giving "-00042".
std::string Digits(long long value, int width)
{
    // 40 characters hold any field width used here (at most 16 digits), and snprintf cuts anything
    // longer at 39 characters.
    char text[40];
    if (value < 0)
        std::snprintf(text, sizeof text, "-%0*lld", width - 1, -value);
    else
        std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}
// Cuts text to width first and then fills it with spaces. "REF1" at width 40 becomes REF1 followed
// by 36 spaces, and a 45-character text loses its last 5 characters.
std::string Padded(const std::string& text, size_t width)
{
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}
} // namespace

std::string OrderRecord(const OrderSpec& s)
{
    // 375 characters: the last field, minimumFill, starts at 359 and is 16 digits wide, so it ends
    // exactly at the record's end.
    std::string r(375, ' ');
    Place(r, 0, Digits(s.seq, 10));
    Place(r, 10, std::string(1, s.carries));
    Place(r, 11, Digits(s.number, 12));
    Place(r, 23, std::string(1, s.print));
    Place(r, 24, Padded(s.date, 8));
    Place(r, 32, Padded(s.time, 6));
    Place(r, 38, std::string(1, s.status));
    Place(r, 39, std::string(1, s.side));
    Place(r, 40, Padded(s.flags, 32));
    Place(r, 72, Padded(s.reference, 40));
    Place(r, 112, Padded(s.user, 12));
    Place(r, 124, Padded(s.firm, 12));
    Place(r, 136, Padded(s.account, 12));
    Place(r, 148, Padded(s.accountName, 30));
    Place(r, 178, Padded(s.code, 17));
    Place(r, 195, Digits(s.price, 9));
    Place(r, 204, Digits(s.yield, 9));
    Place(r, 213, Digits(s.quantity, 16));
    Place(r, 229, Digits(s.hidden, 16));
    Place(r, 245, Digits(s.balance, 16));
    Place(r, 261, Digits(s.value, 16));
    Place(r, 277, Padded(s.settleDate, 8));
    Place(r, 285, Digits(s.previous, 12));
    Place(r, 297, Digits(s.accrued, 16));
    Place(r, 313, Padded(s.expiryDate, 8));
    Place(r, 321, Padded(s.expiryTime, 6));
    Place(r, 327, Digits(s.trigger, 9));
    Place(r, 336, Digits(s.next, 12));
    Place(r, 348, Digits(s.average, 11));
    Place(r, 359, Digits(s.minimumFill, 16));
    return r;
}

std::string TradeRecord(const TradeSpec& s)
{
    // 320 characters: the one-character dissStatus at offset 319 is the record's last byte.
    std::string r(320, ' ');
    Place(r, 0, Digits(s.seq, 10));
    Place(r, 10, std::string(1, s.carries));
    Place(r, 11, Digits(s.number, 12));
    Place(r, 23, std::string(1, s.print));
    Place(r, 24, Digits(s.buyOrder, 12));
    Place(r, 36, Digits(s.sellOrder, 12));
    Place(r, 48, Padded(s.time, 6));
    Place(r, 54, Padded(s.amendTime, 6));
    Place(r, 60, Padded(s.buyReference, 40));
    Place(r, 100, Padded(s.sellReference, 40));
    Place(r, 140, Padded(s.buyUser, 12));
    Place(r, 152, Padded(s.sellUser, 12));
    Place(r, 164, Padded(s.buyFirm, 12));
    Place(r, 176, Padded(s.sellFirm, 12));
    Place(r, 188, Padded(s.buyAccount, 12));
    Place(r, 200, Padded(s.sellAccount, 12));
    Place(r, 212, Padded(s.code, 17));
    Place(r, 229, Digits(s.price, 9));
    Place(r, 238, Digits(s.yield, 9));
    Place(r, 247, Digits(s.quantity, 16));
    Place(r, 263, Digits(s.value, 16));
    Place(r, 279, Padded(s.settleDate, 8));
    Place(r, 287, Digits(s.accrued, 16));
    Place(r, 303, Padded(s.date, 8));
    Place(r, 311, std::string(1, s.status));
    Place(r, 312, std::string(1, s.source));
    Place(r, 313, Padded(s.dissTime, 6));
    Place(r, 319, std::string(1, s.dissStatus));
    return r;
}

std::string DealRecord(const DealSpec& s)
{
    // 251 characters: the 32-character text at offset 219 ends at the record's end.
    std::string r(251, ' ');
    Place(r, 0, Digits(s.seq, 10));
    Place(r, 10, std::string(1, s.carries));
    Place(r, 11, Digits(s.number, 12));
    Place(r, 23, std::string(1, s.print));
    // Offsets 24 to 35 carry no field, so they stay spaces.
    Place(r, 36, Padded(s.time, 6));
    Place(r, 42, std::string(1, s.status));
    Place(r, 43, std::string(1, s.side));
    Place(r, 44, Padded(s.reference, 40));
    Place(r, 84, Padded(s.user, 12));
    Place(r, 96, Padded(s.firm, 12));
    Place(r, 108, Padded(s.counterUser, 12));
    Place(r, 120, Padded(s.counterFirm, 12));
    Place(r, 132, Padded(s.account, 12));
    Place(r, 144, Padded(s.code, 17));
    Place(r, 161, Digits(s.price, 9));
    Place(r, 170, Digits(s.quantity, 16));
    Place(r, 186, Padded(s.settleDate, 8));
    Place(r, 194, Digits(s.timeout, 4));
    Place(r, 198, Digits(s.yield, 9));
    Place(r, 207, Padded(s.dissTime, 6));
    Place(r, 213, std::string(1, s.dissStatus));
    Place(r, 214, std::string(1, s.source));
    Place(r, 215, Digits(s.warning, 4));
    Place(r, 219, Padded(s.text, 32));
    return r;
}

// Only number, status, side, code, price, quantity, counterUser and account change. The rest keep
// DealSpec's defaults, such as user TRADER01 of FIRM1 and counterFirm FIRM2. The price 1234 is
// 12.34 in the field's decimals.
DealSpec AlfaSaleToBroker2(long long number)
{
    DealSpec s;
    s.number = number;
    s.status = 'O';
    s.side = 'S';
    s.code = "0MAINALFA00000001";
    s.price = 1234;
    s.quantity = 1500;
    s.counterUser = "BRK2T1";
    s.account = "ACC2";
    return s;
}

} // namespace kv32test
