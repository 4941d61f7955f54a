#include "ui/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdlib>

#include "ui/DisplayText.h"
#include "ui/Look.h"

namespace tesvana {

QString ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return FromWindows1252(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido.");
    }
}

void ShowError(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QString::fromUtf16(kApplicationTitle), text);
}

int RunGuarded(const std::function<int()>& startUpAndEventLoop) {
    try {
        return startUpAndEventLoop();
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
        return EXIT_FAILURE;
    }
}

TesvanaApplication::TesvanaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name, not the display name: Qt would append a display name to
    // every window caption.
    setApplicationName(QString::fromUtf16(kApplicationTitle));
    // Every window and control, the lists' pop-ups included, and the error
    // display use the windows' font.
    setStyle(new ApplicationStyle);  // the application owns it
    setFont(WindowFont());
    setWindowIcon(ApplicationIcon());
    LoadToolkitTranslation(*this);
}

void LoadToolkitTranslation(QCoreApplication& application) {
    // Every text of the program is Spanish, so the toolkit's own texts (the
    // edit boxes' context menu, the message box's button) are too, whatever
    // the user's locale. Without the translation files they stay English.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

bool TesvanaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
        return false;
    }
}

}  // namespace tesvana
