// The toolkit's own dialogs speak the language of the user interface: the file dialog and the
// print dialog as the program shows them, in English, then Hungarian, then English again (the
// language switched within the session).
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/document.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Rows : fw::GridSource {
    int rowCount() const override { return 3; }
    int columnCount() const override { return 2; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = std::to_string(row * col);
        return true;
    }
};

// What the dialog that `show` brings up says: the texts of its labels and of its combo boxes'
// items. The dialog is then cancelled with Escape, as a user leaves it.
std::vector<QString> TextsOfTheDialog(const std::function<void()>& show)
{
    std::vector<QString> texts;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        texts.push_back(dialog->windowTitle());
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts.push_back(label->text());
        for (const QComboBox* combo : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                texts.push_back(combo->itemText(i));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Escape did not close the dialog";
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        }
    });
    show();
    return texts;
}

bool Has(const std::vector<QString>& texts, const char* utf8)
{
    return std::find(texts.begin(), texts.end(), QString::fromUtf8(utf8)) != texts.end();
}

std::string Listed(const std::vector<QString>& texts)
{
    std::string out;
    for (const QString& t : texts)
        out += "[" + t.toStdString() + "] ";
    return out;
}

TEST(ToolkitLanguage, TheFileAndPrintDialogsSpeakTheLanguageOfTheSession)
{
    fw::App app;
    fw::Document doc;
    Rows rows;
    fw::GridView grid;
    grid.setDocument(&doc);
    grid.setSource(&rows);
    grid.onInitialUpdate();
    struct Expected {
        fw::Language language;
        const char *lookIn, *fileName, *printToFile;
    };
    const Expected cases[] = {
        { fw::Language::English, "Look in:", "File &name:", "Print to File (PDF)" },
        { fw::Language::Hungarian, "Keresés itt:", "Fájl &neve:", "Nyomtatás fájlba (PDF)" },
        { fw::Language::English, "Look in:", "File &name:", "Print to File (PDF)" },
    };
    for (const Expected& c : cases) {
        fw::setLanguage(c.language);
        SCOPED_TRACE(c.language == fw::Language::Hungarian ? "Hungarian" : "English");
        const std::vector<QString> file = TextsOfTheDialog([] { fw::getFileName(fw::FileDialogRequest {}); });
        EXPECT_TRUE(Has(file, c.lookIn)) << Listed(file);
        EXPECT_TRUE(Has(file, c.fileName)) << Listed(file);
        const std::vector<QString> print = TextsOfTheDialog([&] { fw::printView(grid, false); });
        EXPECT_TRUE(Has(print, c.printToFile)) << Listed(print);
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace
