// The logged-on main menu pictured in English and Hungarian: every popup and submenu of the
// menu, with its mnemonics and keys, whatever a user's rights would cut. With KV32_SHOT_DIR set, the sheets are
// saved there as main-menu-en.png and main-menu-hu.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QImage>
#include <QMenu>
#include <QPainter>

#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/text.h"
#include "kv32/app/main_menu.h"
#include "kvcore/frame/menu_shortcuts.h"
#include "started_app.h"

namespace {

// The popup as a QMenu, each of its submenus pictured after it.
void Picture(const fw::Menu& popup, std::vector<QImage>& pictures)
{
    QMenu menu;
    std::vector<const fw::Menu*> submenus;
    for (const fw::Menu& item : popup.items()) {
        if (item.isSeparator()) {
            menu.addSeparator();
        } else if (item.isPopup()) {
            menu.addMenu(fw::toQt(item.text()));
            submenus.push_back(&item);
        } else {
            QAction* action = menu.addAction(fw::toQt(item.text()));
            action->setEnabled(item.enabled());
        }
    }
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    pictures.push_back(menu.grab().toImage());
    for (const fw::Menu* sub : submenus)
        Picture(*sub, pictures);
}

class MainMenuPictures : public StartedApp { };

TEST_F(MainMenuPictures, EveryPopupInBothLanguages)
{
    const char* out = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, tag] : { std::pair { fw::Language::English, "en" }, { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        // Every item, whatever the rights of a user would cut, with the interface's keys.
        fw::Menu whole = fw::buildMenu(*fw::findMenu(IDR_KV_LOGGED_ON), language);
        const fw::AccelTable* keys = fw::findAccel(IDR_KV_LOGGED_ON);
        ASSERT_NE(keys, nullptr);
        KvWriteShortcutTexts(whole, keys->entries);
        std::vector<QImage> pictures;
        for (const fw::Menu& top : whole.items()) {
            if (!top.isPopup())
                continue;
            // The title as the menu bar shows it, above its popup.
            QMenu title;
            title.addAction(fw::toQt(top.text()));
            title.resize(title.sizeHint());
            pictures.push_back(title.grab().toImage());
            Picture(top, pictures);
        }
        ASSERT_GT(pictures.size(), 9u);
        // Side by side, wrapped into rows of about the width of a screen.
        constexpr int kWidth = 1600, kGap = 8;
        int x = 0, y = 0, rowHeight = 0, width = 0;
        std::vector<QPoint> at;
        for (const QImage& p : pictures) {
            if (x > 0 && x + p.width() > kWidth) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            at.emplace_back(x, y);
            x += p.width() + kGap;
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, p.height());
        }
        QImage sheet(width, y + rowHeight, QImage::Format_ARGB32);
        sheet.fill(frame->palette().window().color());
        QPainter painter(&sheet);
        for (size_t i = 0; i < pictures.size(); ++i)
            painter.drawImage(at[i], pictures[i]);
        painter.end();
        EXPECT_FALSE(sheet.isNull());
        if (out != nullptr) {
            EXPECT_TRUE(sheet.save(QString::fromUtf8(out) + QStringLiteral("/main-menu-%1.png").arg(tag)));
        }
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace
