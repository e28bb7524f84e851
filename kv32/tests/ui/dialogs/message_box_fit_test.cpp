// Every text of the program's string tables, in English and in Hungarian, shown in the program's
// own message box: the box stays within a screen of 1280 pixels (and the screen it comes up on),
// and its text is shown whole, wrapped within the width its label is given. A text that names a
// file or a value gets a long path there, as the boxes about the user's files do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <set>
#include <string>

#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/ui/text.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/ids.h"
#include "support/program_strings.h"

namespace {

constexpr int kScreenWidth = 1280;

// Where a box names a file, the settings folder of a user with a long name.
const std::string kLongPath
    = "/home/kereskedo.felhasznalo/.config/vexa/munkaallomas-beallitasok-2026/KvUsrPrm.ini";

std::string Filled(std::string text)
{
    for (const char* mark : { "%s", "%d", "%u", "%ld", "%i" }) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            const std::string with = std::string(mark) == "%s" ? kLongPath : "1234567890";
            text.replace(at, std::string(mark).size(), with);
        }
    }
    return text;
}

// The height and width the label's text needs at the label's own width.
QSize Needed(const QLabel& label)
{
    const int width = label.contentsRect().width();
    return QFontMetrics(label.font())
        .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, label.text())
        .size();
}

TEST(MessageBoxFit, EveryTextOfTheProgramIsShownWholeWithinTheScreen)
{
    std::set<std::string> texts;
    for (const kv32test::NamedTable& table : kv32test::ProgramTables())
        for (const fw::StringEntry& entry : table.entries)
            for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian })
                if (entry.en != nullptr && *entry.en != '\0')
                    texts.insert(Filled(fw::resourceText(entry.en, entry.hu, language)));
    ASSERT_GT(texts.size(), 1000u) << "the program's tables were not found";
    size_t wrapped = 0;
    for (const std::string& text : texts) {
        CMessageBoxDlg box(text, fw::MB_OK | fw::MB_ICONEXCLAMATION, 0);
        box.initialize();
        box.show();
        const auto* label = box.itemAs<QLabel>(IDC_MESSAGE_TEXT);
        ASSERT_NE(label, nullptr);
        const int screenWidth = std::min(kScreenWidth, box.screen()->availableGeometry().width());
        EXPECT_LE(box.frameGeometry().width(), screenWidth) << text;
        EXPECT_LE(label->geometry().right(), box.contentsRect().right()) << "cut at the box's edge: " << text;
        const QSize needed = Needed(*label);
        EXPECT_LE(needed.width(), label->contentsRect().width()) << "cut at the right: " << text;
        EXPECT_LE(needed.height(), label->contentsRect().height()) << "cut at the bottom: " << text;
        if (needed.height() > QFontMetrics(label->font()).lineSpacing() * 3 / 2)
            ++wrapped;
        box.close();
    }
    EXPECT_GT(wrapped, 10u) << "long texts are laid out on more than one line";
}

// The two boxes seen cut: the host's missing answer to a transaction, and the local permission
// file that does not read as one, named by a long path.
TEST(MessageBoxFit, TheLongestBoxesKeepTheirEnds)
{
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        for (const std::string& text : { fw::loadString(IDS_TRANSACTION_NO_ANSWER),
                 Filled("The file %s could not be read: " + std::string(300, 'x')) }) {
            CMessageBoxDlg box(text, fw::MB_OK | fw::MB_ICONSTOP, 0);
            box.initialize();
            box.show();
            const auto* label = box.itemAs<QLabel>(IDC_MESSAGE_TEXT);
            ASSERT_NE(label, nullptr);
            EXPECT_LE(box.frameGeometry().width(),
                std::min(kScreenWidth, box.screen()->availableGeometry().width()));
            const QSize needed = Needed(*label);
            EXPECT_LE(needed.width(), label->contentsRect().width()) << text;
            EXPECT_LE(needed.height(), label->contentsRect().height()) << text;
            EXPECT_GT(label->height(), QFontMetrics(label->font()).lineSpacing() * 2) << "wrapped: " << text;
            box.close();
        }
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace
