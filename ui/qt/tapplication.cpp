#include "tapplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "mainicon.h"
#include "maze/platform.h"
#include "messagebox.h"
#include "windowrules.h"

namespace {

// The tool loads and saves no settings, but the toolkit's colour dialog reads
// and writes its custom colours in a user settings file of its own. Pointing
// every settings path below /dev/null, which is no folder, makes each such
// file impossible to open or create, for root too.
void KeepSettingsOffDisk() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    KeepSettingsOffDisk();
    setApplicationName(QString::fromStdString(ApplicationTitle()));
    setWindowIcon(LoadMainIcon());
    // The toolkit's own texts, such as the colour dialog's, in Japanese like
    // the window's, whatever the locale.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

void TApplication::HandleException(std::exception_ptr error) {
    ShowErrorBox(QString::fromStdString(ErrorBoxText(std::move(error))));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The handlers connected through ConnectHandler never get here with an
    // error; this catches what other event code lets escape.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}
