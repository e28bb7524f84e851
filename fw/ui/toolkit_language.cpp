// The toolkit's own texts (the file, print, font and colour dialogs, the edit fields' context
// menus, the names of keys) in the language of the user interface: its translations are loaded
// whenever the language is set, so the session's language reaches every window the user meets,
// from start-up on and after each switch.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include "fw/core/language_listener.h"

namespace fw {

namespace {

QTranslator* gInstalled = nullptr;

void followLanguage(Language lang)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Before the application exists there is nothing to translate; it is set again at start-up.
    if (app == nullptr || QThread::currentThread() != app->thread())
        return;
    const bool hungarian = lang == Language::Hungarian;
    if ((gInstalled != nullptr) == hungarian)
        return;
    if (gInstalled != nullptr) {
        QTranslator* installed = gInstalled;
        gInstalled = nullptr;
        QCoreApplication::removeTranslator(installed);
        delete installed;
        return;
    }
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    gInstalled = translator;
    // It ends with the application.
    QObject::connect(translator, &QObject::destroyed, [translator] {
        if (gInstalled == translator)
            gInstalled = nullptr;
    });
}

// The toolkit follows every setting of the language from the moment this library is loaded.
[[maybe_unused]] const bool gFollowing = [] {
    setLanguageListener(followLanguage);
    return true;
}();

} // namespace

} // namespace fw
