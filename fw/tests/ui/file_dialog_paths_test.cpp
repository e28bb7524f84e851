// A file the user picks keeps the file system's name: the real file dialog's answer and the
// scripted answer of the tests go the same way, and a folder or file under a Hungarian name
// ("Letöltések", "jelentés.txt") is opened by the bytes the system gave it. A path field of a
// dialog holds a path the same way.
#include "fw/core/paths.h"
#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dialog.h"
#include "fw/ui/paths.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDownloads = "Let\xC3\xB6lt\xC3\xA9sek"; // UTF-8, as the file system names it
constexpr const char* kReport = "jelent\xC3\xA9s"; // without its extension

struct FileDialogPaths : ::testing::Test {
    void SetUp() override
    {
        char pattern[] = "/tmp/fwpathsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directory(fs::path(root) / kDownloads);
    }
    void TearDown() override { fs::remove_all(root); }

    // The real dialog, answered as a user does: the name typed into its name field, then Enter.
    // What the dialog showed as its folder when it came up is kept.
    std::optional<std::string> PickInTheRealDialog(const fw::FileDialogRequest& request, const QString& typed)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no file dialog came up";
                return;
            }
            shownFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                ADD_FAILURE() << "the dialog has no name field";
                dialog->reject();
                return;
            }
            name->setFocus();
            name->selectAll();
            for (const QChar ch : typed) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(name, &key);
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &enter);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Enter did not take the name";
                dialog->reject();
            }
        });
        return fw::getFileName(request);
    }

    fw::App app;
    std::string root;
    QString shownFolder;
};

TEST_F(FileDialogPaths, TheRealDialogAndTheScriptedAnswerHandOverTheFileSystemsName)
{
    const std::string folder = root + "/" + kDownloads;
    const std::string wanted = folder + "/" + kReport + ".txt";
    for (const bool open : { false, true }) {
        SCOPED_TRACE(open ? "open" : "save");
        if (open)
            std::ofstream(wanted) << "x";
        fw::FileDialogRequest request { open, folder + "/", "Export", "Text (*.txt)|*.txt||", "txt" };
        // Saving, the name is typed without its extension: the dialog's filter adds it.
        const QString typed = QString::fromUtf8(kReport) + (open ? QStringLiteral(".txt") : QString());
        EXPECT_EQ(PickInTheRealDialog(request, typed), wanted);
        EXPECT_EQ(shownFolder, fw::pathToQt(folder)) << "the dialog starts in the folder it was given";
        {
            fw::test::Script script;
            script.answerFile(folder + "/" + kReport + (open ? ".txt" : ""));
            EXPECT_EQ(fw::getFileName(request), wanted) << "the scripted answer goes the same way";
        }
        fs::remove(wanted);
    }
}

// A dialog's path field shows the path as the file system names it and gives its bytes back;
// typed there, a name the host's code page cannot carry stays whole.
TEST_F(FileDialogPaths, APathFieldHoldsTheFileSystemsBytes)
{
    static const fw::ControlDef kControls[] = {
        { 10, fw::ControlKind::Edit, 0, 0, nullptr, nullptr, 1, 1, fw::StyleNone, 40, 80 },
        { 11, fw::ControlKind::Edit, 1, 0, nullptr, nullptr, 1, 1, fw::StyleNone, 40, 80 },
        { fw::kIdOk, fw::ControlKind::DefaultButton, 2, 0, "OK", "OK" },
    };
    static const fw::DialogTemplate kTemplate { 0xFA10, "Paths", "Utak", kControls };
    fw::registerPathField(kTemplate.id, 10);
    fw::Dialog dialog(kTemplate);
    const std::string path = root + "/" + kDownloads + "/" + kReport + ".txt";
    dialog.setItemText(10, path);
    auto* field = dialog.itemAs<QLineEdit>(10);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString::fromUtf8(path.c_str()));
    EXPECT_EQ(dialog.itemText(10), path);
    // Typed as keys, with a letter Windows-1250 lacks (CYRILLIC CAPITAL LETTER ZHE).
    const QString typed = QString::fromUtf8("/tmp/\xD0\x96/Let\xC3\xB6lt\xC3\xA9sek");
    field->clear();
    for (const QChar ch : typed) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &key);
    }
    EXPECT_EQ(dialog.itemText(10), typed.toStdString());
    EXPECT_TRUE(fw::isPathItem(dialog, 10));
    // A text field beside it keeps the program's Windows-1250 text.
    dialog.setItemText(11, "Let\xF6lt\xE9sek");
    EXPECT_EQ(dialog.itemAs<QLineEdit>(11)->text(), QString::fromUtf8(kDownloads));
    EXPECT_FALSE(fw::isPathItem(dialog, 11));
}

} // namespace
