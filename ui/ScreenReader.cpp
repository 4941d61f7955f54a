#include "ui/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QSet>

namespace tesvana {

namespace {

QSet<QString>& WindowClasses() {
    static QSet<QString> classes;
    return classes;
}

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> Children() const {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child != nullptr && child->object() != nullptr &&
                child->object()->property("accessibleHidden").toBool())
                continue;
            children << child;
        }
        return children;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (WindowClasses().contains(className)) return new WindowAccessible(widget);
    if (qobject_cast<Announcement*>(object) != nullptr) return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

void InstallFactory() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    Q_UNUSED(installed);
}

}  // namespace

void PresentAsWindow(const QString& className) {
    InstallFactory();
    WindowClasses().insert(className);
}

Announcement::Announcement(QWidget& window) : QWidget(&window) {
    InstallFactory();
    setObjectName(QStringLiteral("Anuncio"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("accessibleHidden", true);
    // Shown first when there is something to say: shown with the window it
    // would be an empty notification.
    hide();
    burst_.setSingleShot(true);
    burst_.setInterval(QApplication::keyboardInputInterval());
    connect(&burst_, &QTimer::timeout, this, &Announcement::SayNow);
}

void Announcement::Say(const QString& text) {
    text_ = text;
    burst_.start();
}

void Announcement::SayNow() {
    if (!window()->isActiveWindow()) return;
    setAccessibleName(text_);
    // Shown again, it is a new notification.
    hide();
    show();
}

}  // namespace tesvana
