// A session of the core library's own, for the settings and workspace tests: two table ids,
// its layout entries made, the user's name given.
#pragma once

#include "kvcore/app/session_core.h"

namespace kvtest {

class TwoTableSession : public CSessionCore {
public:
    explicit TwoTableSession(const char* user)
    {
        m_sUser = user;
        OnNewDocument();
    }
    int GetTableSize() override { return 2; }
};

} // namespace kvtest
