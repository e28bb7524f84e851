/*
 * Single-character and whole-record filters: a three-state letter test, an accept-all record
 * filter, and a star mark at a fixed column.
 */
#include "kv32/logic/filters/letter_filter.h"

bool CLetterFilter::Matches(char letter) const
{
    switch (m_nState) {
    case 0:
        return true;
    case 1:
        return letter == 'S' || letter == 's';
    case 2:
        return letter == 'P' || letter == 'p';
    default:
        return false;
    }
}

int AcceptAll(const void* /*record*/)
{
    return 1;
}

bool IsStarMarked(std::string_view record)
{
    // The length check makes index 9 exist before it is read.
    return record.size() > 9 && record[9] == '*';
}
