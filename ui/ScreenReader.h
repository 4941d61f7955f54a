// What the main window tells assistive technology beyond names and
// descriptions: that it is a window, which of its labels a screen reader
// skips, and the results after each calculation.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace tesvana {

// Presents a window's top widget as a window (a plain widget would be a
// filler pane) and leaves out of its children those with the property
// "accessibleHidden" set: the results' captions, which each result's name
// already says ("Serie mínima: 6"), so that a result is read once.
// For widgets of the classes named; installed once per program.
void PresentAsWindow(const QString& className);

// Has a text spoken, wherever the focus is. Screen readers speak a
// notification when it shows; they read no change of a label that does not
// have the focus, and Qt 6.4 hands them the change of a focused control's
// description without its text. So each text shows in a
// notification of its own, a child of the window with no size and no
// picture, which a screen reader walking the window skips ("accessibleHidden").
//
// Texts given in a burst (typing, a list browsed with the arrows) are said
// once, the latest, when no other has come within the keyboard input
// interval: a screen reader would otherwise cut each off with the next.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget& window);
    // Nothing is said while the window is not the active one.
    void Say(const QString& text);

private:
    void SayNow();

    QTimer burst_;
    QString text_;
};

}  // namespace tesvana
