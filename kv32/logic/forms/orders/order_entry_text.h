// Texts and settings the order entry form's parts share.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "kv32/logic/host/session.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/cdouble.h"

namespace kvform {

// Removes leading and trailing spaces and tabs; empty or all-blank input gives an empty string,
// e.g. "  12 \t" becomes "12".
inline std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Reads a fixed-size field up to its first NUL or `size` characters, then drops trailing spaces
// only, keeping leading blanks and tabs.
inline std::string Stripped(const char* text, size_t size)
{
    std::string s(text, strnlen(text, size));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
// Passes the array's full size, so a field filled to the end without a NUL is still read at most N
// characters.
template <size_t N> inline std::string Stripped(const char (&text)[N])
{
    return Stripped(text, N);
}

// A number as the form shows it: the user's separators, no digit groups, zero shown.
inline std::string Shown(const CDouble& value)
{
    return value.Format(0, 1);
}
inline std::string Shown(double value, int decimals)
{
    // Negative decimals are clamped to zero before they become CDouble's unsigned precision.
    return CDouble(value, static_cast<unsigned>(std::max(decimals, 0))).Format(0, 1);
}

inline bool Nonzero(const CDouble& value)
{
    // False both for a zero value and for a value marked as having none.
    return static_cast<double>(value) != 0 && !value.IsNoValue();
}

inline std::string Today()
{
    return CDateTime::GetTickCount().FormatDateVORL();
}

inline std::string NowTime()
{
    return CDateTime::GetTickCount().FormatTimeVORL();
}

inline int OrderExit()
{
    const CSession* session = KvSession();
    // With no session, order exit counts as 1.
    return session != nullptr ? session->m_bOrderExit : 1;
}

} // namespace kvform
