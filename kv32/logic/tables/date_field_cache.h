// The date read last from one date field of a table's records. A day's records carry the
// same few dates over and over, and turning a date text into a CDateTime costs more than
// the rest of a field's reading: the text is compared with the last one instead.
#pragma once

#include <cstring>

#include "kvcore/values/cdatetime.h"

class CDateFieldCache {
public:
    // The zero-ended date text (yyyymmdd), with the time text (hhmmss) when one is given, as
    // CDateTime reads them: invalid when the date is not one, the date alone when the time
    // is not one.
    CDateTime Read(const char (&date)[9], const char* time)
    {
        if (!m_bFilled || std::memcmp(date, m_szDate, sizeof m_szDate) != 0) {
            std::memcpy(m_szDate, date, sizeof m_szDate);
            m_day = CDateTime();
            m_bValid = m_day.SetDateVORL(m_szDate) != 0;
            m_bFilled = true;
        }
        CDateTime when = m_day;
        if (m_bValid && time != nullptr)
            when.SetTimeVORL(time);
        return when;
    }

private:
    char m_szDate[9] = {};
    CDateTime m_day;
    bool m_bValid = false;
    bool m_bFilled = false;
};
