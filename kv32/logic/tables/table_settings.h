// The user settings that the host data tables read: the change-indication
// and trimming settings (the user's files are found through user_files.h). The session
// fills them from the profile; tests set them directly.
#pragma once

#include <filesystem>

struct CKvTableSettings {
    int nFlashDelay = 1; // ticks a changed security row flashes (0: only status changes flash)
    int nColorDelay = 3; // ticks its price colour stays; -1 holds it until the next change
    int nPriceChange = 0; // 0: the colour follows "change today", else "change last"
};

CKvTableSettings& KvTableSettings();
