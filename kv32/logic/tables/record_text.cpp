/*
 * Turns a host state letter into the user's state text and the matching active flag of a record.
 */
#include "kv32/logic/tables/record_text.h"

#include "kv32/logic/res/table_strings.h"

void TakeStateLetter(char letter, char (&text)[33], int32_t& flag)
{
    if (letter == 'S') {
        CopyText(text, Kv32TableString(IDS_STATE_SUSPENDED));
        flag = 0;
    } else if (letter == 'A') {
        CopyText(text, Kv32TableString(IDS_STATE_ACTIVE));
        flag = -1;
    }
}
