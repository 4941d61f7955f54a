// A Qt generic plugin that writes where the running program's windows put
// their controls, so that a test can compare the program on Windows (under
// Wine) with the same program on Linux without touching the program: Qt
// loads it when started with QT_PLUGIN_PATH naming its folder and
// QT_QPA_GENERIC_PLUGINS=layout_probe.
//
// Whenever the windows with a caption on show change (the main window shows,
// the report opens...) and a moment has passed, it writes TESVANA_LAYOUT_FILE
// anew: one line per named, visible control of each of them, with its
// position in its window's client area and its size, tab-separated:
//   window-object-name  control-object-name  x  y  width  height  class
// and first, for each window, its client area on the screen:
//   window-object-name  @  x  y  width  height
// Controls named by Qt itself (qt_*) and unnamed ones are left out.
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

void WriteLayout(const QString& path) {
    QString text;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowTitle().isEmpty()) continue;
        const QRect client = window->geometry();
        text += QStringLiteral("%1\t@\t%2\t%3\t%4\t%5\n")
                    .arg(window->objectName())
                    .arg(client.x())
                    .arg(client.y())
                    .arg(client.width())
                    .arg(client.height());
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            // A window's own windows (the report is the main window's child) are listed on their own.
            if (control->window() != window) continue;
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisibleTo(window)) continue;
            const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                        .arg(window->objectName(), name)
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height())
                        .arg(QString::fromLatin1(control->metaObject()->className()));
        }
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

// The captioned windows on show, by object name.
QStringList ShownWindows() {
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->windowTitle().isEmpty()) names << window->objectName();
    names.sort();
    return names;
}

// Looks every 100 ms, and writes the file anew once the windows on show have
// changed and then stayed so for a second (layouts finish on the events that
// follow a show).
void Watch(const QString& path) {
    struct State {
        QStringList written, seen;
        int steady = 0;
    };
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [path, state = std::make_shared<State>()] {
        const QStringList shown = ShownWindows();
        state->steady = shown == state->seen ? state->steady + 1 : 0;
        state->seen = shown;
        if (state->steady == 10 && shown != state->written && !shown.isEmpty()) {
            WriteLayout(path);
            state->written = shown;
        }
    });
    timer->start(100);
}

}  // namespace

class LayoutProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "layout_probe.json")

public:
    QObject* create(const QString&, const QString&) override {
        const QString path = qEnvironmentVariable("TESVANA_LAYOUT_FILE");
        // Asked for before the event loop: the watch starts with it.
        if (!path.isEmpty()) QTimer::singleShot(0, qApp, [path] { Watch(path); });
        return new QObject;
    }
};

#include "layout_probe.moc"
