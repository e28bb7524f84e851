// Private orders as the order entry dialog hands them to the private order book, for the tests of
// the order list files.
#pragma once

#include <string>

namespace kv32test {

// The order entry text that the private order book takes, field by field.
struct PrivateOrder {
    std::string workArea, account;
    char side;
    int validityFlag; // the one flag set
    std::string price, yield, qty, hidden, reference, expiryDate, expiryTime, trigger, settleDate, fillMin;

    std::string EntryText() const
    {
        std::string flags(32, '0');
        flags[static_cast<size_t>(validityFlag)] = '1';
        const auto pad = [](std::string s, size_t n) {
            s.resize(n, ' ');
            return s;
        };
        return pad(workArea, 127) + " " + pad(account, 12) + side + flags + "0BRD1INSTR0000001" + price
            + yield + qty + hidden + pad(reference, 40) + pad(expiryDate, 8) + pad(expiryTime, 6) + trigger
            + pad(settleDate, 8) + fillMin;
    }
};

inline const PrivateOrder kFirst { "DESK1", "ACC001", 'B', 25, "000001234", "000000000", "0000000000000100",
    "0000000000000040", "A<B & C>", "20261231", "143000", "000001250", "20270104", "0000000000000010" };
inline const PrivateOrder kSecond { "DESK 2", "ACC002", 'S', 27, "000000000", "000004500", "0000000000000005",
    "0000000000000000", "", "", "", "000000000", "", "0000000000000000" };

} // namespace kv32test
