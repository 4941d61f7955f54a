#include "ui/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdlib>
#include <utility>

#include "own/DisplayText.h"
#include "ui/Look.h"

namespace tesvana {

QString ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const WindowError& e) {
        return e.text;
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
    // On X11 the toolkit makes the name the class of WM_CLASS, which the
    // launcher's StartupWMClass repeats; Wayland has the app_id from this.
    setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // Every window and control, the lists' pop-ups included, and the error
    // display use the windows' font.
    setStyle(new ApplicationStyle);  // the application owns it
    setFont(WindowFont());
    setWindowIcon(ApplicationIcon());
    LoadToolkitTranslation(*this);
}

namespace {

// What Qt 6.4's Spanish texts leave in English: the kinds of file that a
// file list shows (Qt 6 moved them to a context of a new name, which the
// translation does not have yet).
class ToolkitGaps : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText) return {};
        static constexpr std::pair<const char*, const char16_t*> kWords[] = {
            {"Folder", u"Carpeta"}, {"File", u"Archivo"},     {"%1 File", u"Archivo %1"},
            {"Drive", u"Unidad"},   {"Shortcut", u"Acceso directo"}, {"Unknown", u"Desconocido"},
        };
        for (const auto& [english, spanish] : kWords)
            if (qstrcmp(sourceText, english) == 0) return QString::fromUtf16(spanish);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void LoadToolkitTranslation(QCoreApplication& application) {
    // Every text of the program is Spanish, so the toolkit's own texts (the
    // edit boxes' context menu, the message box's button, the file dialogs)
    // are too, whatever the user's locale. Without the translation files
    // (Debian's qt6-translations-l10n) they stay English.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
    // Asked first: the last installed is.
    QCoreApplication::installTranslator(new ToolkitGaps(&application));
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
