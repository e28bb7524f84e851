/*
 * Holds the table of dialog controls whose typed text stays in the program, and answers, for each
 * template, which control ids are in it. Kv32LocalTexts hands out the whole table, while both id
 * queries walk it through one filter; the second query keeps only rows marked keptInFile.
 */
#include "kv32/logic/res/local_texts.h"

#include "kv32/logic/host/shell_dialogs.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/res/supervision_b_ids.h"

namespace {

constexpr Kv32LocalText kLocalTexts[] = {
    { IDD_GOTO, IDC_GOTO_TEXT, "the name or number looked for in the active window's rows" },
    { IDD_SUSPEND, IDC_SUSP_REASON, "a reason picked to fill the message; the message is what is sent" },
    { IDD_TRACC_ADD, IDC_TRA_COMMENT, "a note kept beside the account in the user's own list", true },
    { IDD_NEWS, IDC_NEWS_PATH,
        "the file put on the news server; only its name goes with the news, checked when it is sent" },
};

} // namespace

std::span<const Kv32LocalText> Kv32LocalTexts()
{
    return kLocalTexts;
}

namespace {

// Ids come back in table order. A template with no rows gives an empty vector, and a control
// listed twice would come back twice.
std::vector<std::uint32_t> LocalTextIds(std::uint32_t templateId, bool onlyKeptInFile)
{
    std::vector<std::uint32_t> ids;
    for (const Kv32LocalText& text : kLocalTexts)
        if (text.templateId == templateId && (text.keptInFile || !onlyKeptInFile))
            ids.push_back(text.controlId);
    return ids;
}

} // namespace

std::vector<std::uint32_t> Kv32LocalTextIds(std::uint32_t templateId)
{
    return LocalTextIds(templateId, false);
}

std::vector<std::uint32_t> Kv32FileKeptTextIds(std::uint32_t templateId)
{
    return LocalTextIds(templateId, true);
}
