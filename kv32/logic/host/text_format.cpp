/*
 * Copies a pattern, putting the given texts in order where %d, %s or %u stand, with any 'l's
 * before the letter.
 */
#include "kv32/logic/host/text_format.h"

#include <cstring>

std::string KvFillText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A trailing '%' is copied as is.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && pattern[j] == 'l')
            ++j;
        if (j < pattern.size() && std::strchr("dsu", pattern[j]) != nullptr) {
            if (next != values.end())
                out += *next++;
            i = j;
            continue;
        }
        // Another letter after '%', as in "%x", leaves both characters copied unchanged.
        out += pattern[i];
    }
    return out;
}
