// Text helpers the pieces of the scenario player share: cell and text matching, printable bytes.
#pragma once

#include <string>

#include "fw/core/codepage.h"

namespace {

inline std::string Utf8(const std::string& cp1250)
{
    return fw::cp1250ToUtf8(cp1250);
}

inline std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A cell matches its text exactly, or by its beginning when the text ends with
// '*'; "a|b" matches either (a text in each language).
inline bool CellMatches(const std::string& cell, const std::string& wanted)
{
    const size_t bar = wanted.find('|');
    if (bar != std::string::npos)
        return CellMatches(cell, wanted.substr(0, bar)) || CellMatches(cell, wanted.substr(bar + 1));
    if (!wanted.empty() && wanted.back() == '*')
        return cell.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0;
    return cell == wanted;
}

// A text holds the wanted one; "a|b" either (a text in each language).
inline bool ContainsEither(const std::string& text, const std::string& wanted)
{
    const size_t bar = wanted.find('|');
    if (bar != std::string::npos)
        return ContainsEither(text, wanted.substr(0, bar)) || ContainsEither(text, wanted.substr(bar + 1));
    return text.find(wanted) != std::string::npos;
}

inline std::string Printable(const std::string& bytes)
{
    std::string out;
    for (char c : Utf8(bytes))
        out += (static_cast<unsigned char>(c) < 0x20) ? '.' : c;
    return out;
}

} // namespace
