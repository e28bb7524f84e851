// The toolkit's own dialogs as the program shows them (the file, print, font and colour
// choosers), each taken while it runs and then cancelled: they speak the session's language.
#include "common_dialogs.h"

#include "shot.h"

#include "fw/core/resources.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/printing.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace gallery {

namespace {

// Runs `show`, which brings up a modal dialog; the dialog is saved under `name` and cancelled.
bool takeWhileShown(const QDir& out, const QString& name, const char* lang, const std::function<void()>& show)
{
    bool ok = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            std::printf("FAILED %s: no dialog came up\n", name.toUtf8().constData());
            return;
        }
        if (dialog->findChild<QSplitter*>() != nullptr) {
            // The file dialog wide enough for its places and columns to show whole.
            dialog->resize(980, 460);
            dialog->findChild<QSplitter*>()->setSizes({ 170, 810 });
            for (QHeaderView* header : dialog->findChildren<QHeaderView*>())
                for (int i = 0; i < header->count(); ++i)
                    header->resizeSection(i, i == 0 ? 300 : i == 1 ? 100 : 190);
        }
        ok = save(*dialog, QStringLiteral("%1/%2-%3.png").arg(out.path(), name, QString::fromLatin1(lang)));
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
        else
            dialog->close();
    });
    show();
    return ok;
}

} // namespace

bool renderCommonDialogs(const QDir& out, const char* lang, fw::View& printed)
{
    // A folder of its own, so that the picture shows the same files on every machine.
    QDir folder(out.filePath(QStringLiteral("file-dialog-scratch")));
    folder.mkpath(QStringLiteral("."));
    for (const char* name : { "orders.kva", "trades.kva" })
        (void)QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    bool ok = takeWhileShown(out, QStringLiteral("file-dialog"), lang, [&] {
        fw::FileDialogRequest request;
        request.defaultName = folder.path().toStdString() + "/";
        request.filter = fw::resourceText("Option Files (*.kva)|*.kva|All Files (*.*)|*.*||",
            "Beállításfájlok (*.kva)|*.kva|Minden fájl (*.*)|*.*||");
        fw::getFileName(request);
    });
    folder.removeRecursively();
    ok &= takeWhileShown(out, QStringLiteral("print-dialog"), lang, [&] { fw::printView(printed, false); });
    ok &= takeWhileShown(out, QStringLiteral("font-dialog"), lang, [] {
        fw::chooseFont(fw::FontChoice { "DejaVu Sans", 9, false, false });
    });
    ok &= takeWhileShown(out, QStringLiteral("colour-dialog"), lang, [] { fw::chooseColor(0x0000A0FFu); });
    return ok;
}

} // namespace gallery
