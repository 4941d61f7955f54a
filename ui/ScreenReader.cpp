/*
 * Shapes what Qt's accessibility layer reports about the windows, lists and text boxes here, and
 * speaks short texts to screen readers. PresentAsWindow and the Announcement constructor both go
 * through InstallFactory, which once per run registers Factory, to choose the interface for a
 * widget, and Told, to filter accessibility events on their way out. The set of window class names
 * and the replaced event handler are state of the whole process, not of one window. An
 * announcement travels from Say through a quiet-time timer to SayNow, which shows a widget of no
 * size whose accessible name is the text. Class names must be registered before a window's
 * interface is first asked for.
 */
#include "ui/ScreenReader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>

namespace tesvana {

namespace {

// The names PresentAsWindow adds and Factory looks up. The set is built on first use, so it exists
// whichever of the two runs first.
QSet<QString>& WindowClasses() {
    static QSet<QString> classes;
    return classes;
}

// A window whose hidden helpers are left out of its children. Count, lookup and index all work on
// the same filtered list, so they agree: with children A, B and C and B marked hidden, the count
// is 2, child 1 is C and the index of C is 1.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    // The cast only serves the pointer comparison; a child that was filtered out gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    // Built anew on each call, so a change of the "accessibleHidden" property counts at once. The
    // base class must be named in the calls below: the virtual childCount and child come back here
    // and would recurse without end.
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

// A text that has no attributes: one run, the whole text, whatever the
// offset asked about.
QString WholeRun(int length, int* startOffset, int* endOffset) {
    *startOffset = 0;
    *endOffset = length;
    // The empty string means no attributes; for an entry of 12 characters the run is 0 to 12.
    return QString();
}

// A list that takes no typing, as the toolkit presents it on the Linux
// desktop (its name is the chosen entry, its caption comes through its
// label, its one child is the pop-up list, pressing it opens or closes the
// pop-up), with the chosen entry as its text as well.
class ListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    // The cast relies on Factory, which makes this interface only for a widget that IsList
    // accepted.
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }

    // The text functions are reached through this pointer. It must be cast to the text interface
    // before it becomes void*, because with two base classes that part has an address of its own.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    // Compares the widgets behind the interfaces, not the interface pointers, and gives -1 for
    // null or anything but the pop-up's view.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    // Name and value are both the chosen entry, read from the list at each call; with nothing
    // chosen both are empty.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name || type == QAccessible::Value) return List()->currentText();
        return QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = List()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override {
        return action == showMenuAction() || action == pressAction() ? QComboBox::tr("Open the combo box selection popup")
                                                                     : QString();
    }
    // Both actions do the same: they toggle the pop-up according to whether its view is visible
    // now. Other action names are ignored.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (List()->view()->isVisible()) {
            List()->hidePopup();
        } else {
            List()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The chosen entry as a text that cannot be edited or selected.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive: 2 to 5 of "Inversor" is "ver". Reversed offsets must be caught first,
    // since a length of -1 would make mid return the rest of the text.
    QString text(int startOffset, int endOffset) const override {
        return startOffset <= endOffset ? List()->currentText().mid(startOffset, endOffset - startOffset) : QString();
    }
    int characterCount() const override { return static_cast<int>(List()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        return WholeRun(characterCount(), startOffset, endOffset);
    }
};

// A text box as the toolkit presents it, but for its text attributes.
class LineAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit LineAccessible(QLineEdit* line) : QAccessibleWidget(line, QAccessible::EditableText) {}

    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
    // True only for the normal echo mode; the other modes count as hidden text, which the text
    // functions below do not give out.
    bool Shown() const { return Line()->echoMode() == QLineEdit::Normal; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A masked value becomes one asterisk per character, so "-10" reads as "***"; with NoEcho no
    // asterisks are made. Whatever is still empty falls back to the toolkit's answer, and a
    // description that is empty even then to the placeholder.
    QString text(QAccessible::Text type) const override {
        QString text;
        if (type == QAccessible::Value) {
            if (Shown()) {
                text = Line()->text();
            } else if (Line()->echoMode() != QLineEdit::NoEcho) {
                text = QString(Line()->text().size(), u'*');
            }
        }
        if (text.isEmpty()) text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description) text = Line()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
            return;
        }
        // A copy, because validate may alter the text it is given. Only an acceptable result is
        // set; an intermediate one is refused like an invalid one, and the box keeps its text.
        QString newText = text;
        int position = 0;
        if (Line()->validator() != nullptr && Line()->validator()->validate(newText, position) != QValidator::Acceptable)
            return;
        Line()->setText(newText);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = Line()->isReadOnly();
        state.passwordEdit = !Shown();
        state.selectableText = true;
        return state;
    }

    // A box has at most one selection, number 0. Three characters selected from position 2 give 2
    // and 5.
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0) return;
        *startOffset = Line()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Line()->selectedText().size());
    }
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override {
        if (index == 0) Line()->deselect();
    }
    // Turns an exclusive end into the length QLineEdit wants: 2 to 5 becomes start 2, length 3.
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) Line()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Line()->cursorPosition(); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || !Shown()) return QString();
        return Line()->text().mid(startOffset, endOffset - startOffset);
    }
    // As in the two functions after it, an offset of -2 means the cursor: with the cursor at 3 the
    // base class is asked about 3. The base class finds the boundary; hidden text is turned away
    // before that.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (!Shown()) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundary,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (!Shown()) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundary,
                                                         startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (!Shown()) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, boundary,
                                                      startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(Line()->text().size()); }
    // Where the character shows: the box's text starts at its text margin
    // (a box that scrolls its text is not allowed for here).
    QRect characterRect(int offset) const override {
        // Measures what is drawn, so a masked box is measured by its mask characters.
        const QString shown = Line()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(Line()->font());
        const QRect inside = Line()->contentsRect().marginsRemoved(Line()->textMargins());
        // The left edge is the width of the text before the character, and the line is centred
        // vertically: a font 14 high in a space of 20 starts 3 below its top.
        const QRect rect(inside.left() + metrics.horizontalAdvance(shown.left(offset)),
                         inside.top() + (inside.height() - metrics.height()) / 2,
                         metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        // Accessibility rectangles are in screen coordinates; offsetAtPoint converts the other
        // way.
        return rect.translated(Line()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override { return Line()->cursorPositionAt(Line()->mapFromGlobal(point)); }
    // Scrolls by moving the cursor, which a line edit keeps in view. The start is set last, so the
    // cursor stays there.
    void scrollToSubstring(int startIndex, int endIndex) override {
        Line()->setCursorPosition(endIndex);
        Line()->setCursorPosition(startIndex);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        return WholeRun(characterCount(), startOffset, endOffset);
    }

    // This and the two edits below replace the whole text: deleting 1 to 3 of "-10" sets "-".
    // QLineEdit::setText also drops the selection and the undo history and moves the cursor to the
    // end.
    void deleteText(int startOffset, int endOffset) override {
        Line()->setText(Line()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { Line()->setText(Line()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Line()->setText(Line()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The answer of the three boundary functions for hidden text: nothing, at no position.
    static QString Hidden(int* startOffset, int* endOffset) {
        *startOffset = *endOffset = -1;
        return QString();
    }
};

// Lists and text boxes of the toolkit's own classes (not those derived
// from them), as its factory takes them.
bool IsList(const QString& className, const QWidget& widget) {
    // The name is tested first, so the cast is made only for a combo box. An editable one is left
    // to the toolkit, as it takes typing.
    return className == u"QComboBox" && !static_cast<const QComboBox&>(widget).isEditable();
}
bool IsTextBox(const QString& className, const QWidget& widget) {
    // Qt gives this object name to the line edit inside a spin box, which is left to the toolkit
    // as part of that control.
    return className == u"QLineEdit" && widget.objectName() != u"qt_spinbox_lineedit";
}

// Returning null lets Qt go on to its other factories. An interface returned here belongs to Qt,
// which keeps it for the widget and deletes it.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (WindowClasses().contains(className)) return new WindowAccessible(widget);
    if (qobject_cast<Announcement*>(object) != nullptr) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (IsList(className, *widget)) return new ListAccessible(static_cast<QComboBox*>(widget));
    if (IsTextBox(className, *widget)) return new LineAccessible(static_cast<QLineEdit*>(widget));
    return nullptr;
}

// The handler that Told replaced, to which it passes events on; null when there was none.
QAccessible::UpdateHandler previousHandler = nullptr;

// What the toolkit tells, less the moves inside a pop-up list that does not
// show.
void Told(QAccessibleEvent* event) {
    // For example, a change of the current entry in a closed list also moves the selection in its
    // invisible view, which a reader could take for a move of its own. Other event types pass even
    // from a hidden view.
    if (auto* view = qobject_cast<QAbstractItemView*>(event->object()); view != nullptr && !view->isVisible()) {
        switch (event->type()) {
        case QAccessible::Focus:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
        case QAccessible::SelectionWithin:
            return;
        default:
            break;
        }
    }
    if (previousHandler != nullptr) {
        previousHandler(event);
        return;
    }
    // To the desktop's accessibility bus, as with no handler.
    QAccessible::installUpdateHandler(nullptr);
    // With Told still installed this call would come straight back to it and never end, so the
    // handler is taken out for the one event and put back after it.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Told);
}

// The static initialiser makes later calls do nothing. A second run would get Told back as the
// previous handler, and Told would then call itself without end.
void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        previousHandler = QAccessible::installUpdateHandler(&Told);
        // Lists and boxes whose interface the toolkit made before this
        // factory was there (an event of theirs while a screen reader ran)
        // get one of this factory's.
        for (QWidget* widget : QApplication::allWidgets()) {
            const QString className = QString::fromLatin1(widget->metaObject()->className());
            if (!IsList(className, *widget) && !IsTextBox(className, *widget)) continue;
            QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
            // Once the old interface is deleted, the next query for the widget goes through
            // Factory. Interfaces already of the classes here are kept.
            if (made != nullptr && dynamic_cast<ListAccessible*>(made) == nullptr &&
                dynamic_cast<LineAccessible*>(made) == nullptr)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

// The name must be the one the meta-object gives, namespace included. A window whose interface
// already exists keeps it, since InstallFactory replaces only those of lists and text boxes.
void PresentAsWindow(const QString& className) {
    InstallFactory();
    WindowClasses().insert(className);
}

// The widget exists only for its accessible name: it has no size and takes neither focus nor
// mouse. Installing the factory here gives it the notification role even if no window class was
// registered.
Announcement::Announcement(QWidget& window) : QWidget(&window) {
    InstallFactory();
    setObjectName(QStringLiteral("Anuncio"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // WindowAccessible reads this property and leaves the widget out of the window's children.
    setProperty("accessibleHidden", true);
    // Shown first when there is something to say: shown with the window it
    // would be an empty notification.
    hide();
    burst_.setSingleShot(true);
    burst_.setInterval(kQuietMs);
    connect(&burst_, &QTimer::timeout, this, &Announcement::SayNow);
}

// Only the latest text is kept and each call restarts the wait, so three changes in quick
// succession are spoken once, with the third text, kQuietMs after the last.
void Announcement::Say(const QString& text) {
    text_ = text;
    burst_.start();
}

void Announcement::Watch(QWidget& input) { input.installEventFilter(this); }

// Typing in a watched input puts off a text that is waiting. Without the isActive test, a key
// press would start the timer with nothing new to say and repeat the old text. The event itself
// goes on to the input.
bool Announcement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && burst_.isActive()) burst_.start();
    return QWidget::eventFilter(watched, event);
}

void Announcement::SayNow() {
    // A text that falls due while another window is active is dropped, not kept for later; the
    // single-shot timer runs again only after another Say.
    if (!window()->isActiveWindow()) return;
    // The name is set before the widget is shown, so that the new notification already carries its
    // text.
    setAccessibleName(text_);
    // Shown again, it is a new notification.
    hide();
    show();
}

}  // namespace tesvana
