// What the windows tell assistive technology beyond names and descriptions:
// that a window is a window, which of its labels a screen reader skips, the
// texts of lists and boxes whole, and the results after each calculation.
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
//
// Installed with it, for every window of the program:
// - A list (a QComboBox that takes no typing) offers its chosen entry as its
//   text, which is where Orca looks for a list's value: the toolkit offers
//   it only as the list's name, which Orca leaves unsaid ("Inversor: caja
//   combinada").
// - A text box (QLineEdit) reports its text as one run with no attributes.
//   The toolkit reports an empty run at each character, and Orca, which
//   builds the line it speaks from the runs, drops the last character
//   ("-10" spoken "-1").
// - The pop-up view of a closed list says nothing of its current entry
//   moving: the list moves it at every key typed into it, and the toolkit
//   would tell the entry as focused and selected each time, although it
//   does not show. Orca then took the entry for the focus and counted the
//   whole list (955 modules) through the bus at every key, seconds behind
//   the user, and said entries the burst was passing through.
void PresentAsWindow(const QString& className);

// Has a text spoken, wherever the focus is. Screen readers speak a
// notification when it shows; they read no change of a label that does not
// have the focus, and Qt 6.4 hands them the change of a focused control's
// description without its text. So each text shows in a
// notification of its own, a child of the window with no size and no
// picture, which a screen reader walking the window skips ("accessibleHidden").
//
// Texts given in a burst (typing, a list browsed with the arrows) are said
// once, the latest, when the user has been quiet for kQuietMs: every key
// pressed in a watched control starts the wait again, whether or not it
// changed anything yet. A screen reader would otherwise cut each text off
// with its echo of the next key.
class Announcement : public QWidget {
    Q_OBJECT

public:
    // Longer than the keyboard input interval (Qt's 400 ms, within which
    // keys typed into a list continue one search), so that keys typed at
    // that interval make one burst.
    static constexpr int kQuietMs = 500;

    explicit Announcement(QWidget& window);
    // Nothing is said while the window is not the active one.
    void Say(const QString& text);
    // Keys pressed in `input` restart the wait of a text not yet said.
    void Watch(QWidget& input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SayNow();

    QTimer burst_;
    QString text_;
};

}  // namespace tesvana
