// The status bar tells what a list window's command does while the user points at it in the
// window's context menu, in English and in Hungarian.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "kv32/app/doc_templates.h"
#include "kvcore/app/session_core.h"
#include "started_app.h"

namespace {

void Commands(const fw::Menu& menu, std::map<uint32_t, std::string>& out)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            Commands(item, out);
        else if (!item.isSeparator())
            out.emplace(item.id(), item.plainText());
    }
}

// The status-bar prompt of a command: its string up to the tool tip.
std::string Prompt(uint32_t id)
{
    const std::string text = fw::loadString(id);
    return text.substr(0, text.find('\n'));
}

class CommandPrompts : public StartedApp { };

TEST_F(CommandPrompts, EveryListWindowCommandHasAPromptInBothLanguages)
{
    CSessionCore session;
    ps = &session;
    // Each kind of window once, so that every window's menu has joined the program.
    std::map<uint32_t, std::string> ids; // with the item's text
    for (const CKvTemplateRow& row : KvDocTemplateTable()) {
        app->OpenTable(row.id, true, true, nullptr);
        if (const fw::MenuTemplate* menu = fw::findMenu(row.id))
            Commands(fw::buildMenu(*menu, fw::Language::English), ids);
    }
    app->CloseAllDocuments();
    ps = nullptr;
    ASSERT_GT(ids.size(), 100u);
    std::string missing;
    for (const auto& [id, item] : ids) {
        fw::setLanguage(fw::Language::English);
        const std::string english = Prompt(id);
        fw::setLanguage(fw::Language::Hungarian);
        const std::string hungarian = Prompt(id);
        if (english.empty() || hungarian.empty() || hungarian == english)
            missing += " " + std::to_string(id) + " " + item + " (\"" + english + "\" / \"" + hungarian + "\")\n";
    }
    fw::setLanguage(fw::Language::English);
    EXPECT_TRUE(missing.empty()) << "commands without a prompt in both languages:\n" << missing;
}

} // namespace
