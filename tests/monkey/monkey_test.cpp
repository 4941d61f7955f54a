// A monkey on the real main window: thousands of random user actions from a
// fixed seed, delivered as the window system delivers them (key and mouse
// events to the window, through the shortcut map, the focus, open lists and
// modality):
//   - any character typed into whatever has the focus (digits, "-", letters,
//     punctuation, any character of the Basic Multilingual Plane, characters
//     outside it, control characters), editing and selection keys, the
//     clipboard shortcuts and undo;
//   - text pasted into the temperature boxes (shortcut, or the context
//     menu's paste), and whole temperatures typed over their text;
//   - the focus moved by Tab, the accelerators and the mouse;
//   - closed lists moved with the arrows, Page Up/Down, Home/End and by
//     typing the start of an entry; open lists navigated and closed with
//     Enter, Escape or a click on an entry or outside; any entry of either
//     table chosen in the open list by keyboard;
//   - the check box clicked or toggled with Alt+U;
//   - the report opened with "Más información", its tree compared, copied,
//     input sent to the blocked main window, Escape pressed, and closed;
//   - clicks anywhere on the window.
// After every action the four results, their colours and the report
// button's state must be what a run of CalculateSizing of our own on the
// window's current inputs gives, with colours kept from the latest valid run
// after an invalid one, and the window's stored result must be ours.
//
// The seed and the number of actions can be set for a replay:
//   TESVANA_MONKEY_SEED=<seed> TESVANA_MONKEY_ACTIONS=<count> monkey_test
// and TESVANA_MONKEY_LOG=1 prints every action as it is made. On a failure
// the seed, the failing action and the whole list of actions are printed.
// (Typing the start of an entry into a list searches by the time between
// keys, so that one action may go its own way in a replay.)
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>

#include "report/layout.h"
#include "report/report.h"
#include "tests/support/harness.h"
#include "ui/DisplayText.h"

using namespace tesvana;

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultActions = 5000;

std::optional<qulonglong> EnvironmentNumber(const char* name) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A text as the log shows it: printable ASCII as it is, anything else as
// its code point.
QString Shown(const QString& text) {
    QString shown = QStringLiteral("\"");
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown += QChar(c);
        } else {
            shown += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 0, 16);
        }
    }
    return shown + QStringLiteral("\"");
}

QString ModifiersText(Qt::KeyboardModifiers modifiers) {
    QString text;
    if (modifiers & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier) text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    return text;
}

// One key as a keyboard gives it: the key, the text it types, modifiers.
struct Key {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* name = nullptr;  // for keys that type nothing

    QString Describe() const {
        if (name) return ModifiersText(modifiers) + QString::fromLatin1(name);
        return ModifiersText(modifiers) + Shown(text);
    }
};

// The key that types a character, as a keyboard layout would report it.
Key CharacterKey(char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    switch (c) {
        case 0x08: return {Qt::Key_Backspace, text};
        case 0x09: return {Qt::Key_Tab, text};
        case 0x0D: return {Qt::Key_Return, text};
        case 0x1B: return {Qt::Key_Escape, text};
        case 0x7F: return {Qt::Key_Delete, text};
        default: break;
    }
    if (c < 0x20) return {Qt::Key_unknown, text};
    if (c > 0xFFFF) return {Qt::Key_unknown, text};
    return {Qt::Key(QChar(c).toUpper().unicode()), text};
}

// Keys that edit, move and select without typing a character.
const std::array kEditingKeys = {
    Key{Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier, "Backspace"},
    Key{Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier, "Delete"},
    Key{Qt::Key_Left, {}, Qt::NoModifier, "Left"},
    Key{Qt::Key_Right, {}, Qt::NoModifier, "Right"},
    Key{Qt::Key_Up, {}, Qt::NoModifier, "Up"},
    Key{Qt::Key_Down, {}, Qt::NoModifier, "Down"},
    Key{Qt::Key_Home, {}, Qt::NoModifier, "Home"},
    Key{Qt::Key_End, {}, Qt::NoModifier, "End"},
    Key{Qt::Key_PageUp, {}, Qt::NoModifier, "PageUp"},
    Key{Qt::Key_PageDown, {}, Qt::NoModifier, "PageDown"},
    Key{Qt::Key_Left, {}, Qt::ShiftModifier, "Left"},
    Key{Qt::Key_Home, {}, Qt::ShiftModifier, "Home"},
    Key{Qt::Key_End, {}, Qt::ShiftModifier, "End"},
    Key{Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier, "A"},
    Key{Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier, "C"},
    Key{Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier, "X"},
    Key{Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier, "V"},
    Key{Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier, "Z"},
    Key{Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier, "Z"},
    Key{Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier, "Backspace"},
    Key{Qt::Key_Insert, {}, Qt::ShiftModifier, "Insert"},
    Key{Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, "Return"},
    Key{Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, "Escape"},
    Key{Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, "Space"},
    Key{Qt::Key_F4, {}, Qt::NoModifier, "F4"},
    Key{Qt::Key_Down, {}, Qt::AltModifier, "Down"},
};

// Keys that move the focus.
const std::array kFocusKeys = {
    Key{Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, "Tab"},
    Key{Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier, "Tab"},
    Key{Qt::Key_I, QStringLiteral("i"), Qt::AltModifier, "I"},
    Key{Qt::Key_M, QStringLiteral("m"), Qt::AltModifier, "M"},
    Key{Qt::Key_T, QStringLiteral("t"), Qt::AltModifier, "T"},
    Key{Qt::Key_T, QStringLiteral("t"), Qt::AltModifier, "T"},
    Key{Qt::Key_X, QStringLiteral("x"), Qt::AltModifier, "X"},
    Key{Qt::Key_X, QStringLiteral("x"), Qt::AltModifier, "X"},
};

// Keys for a closed list: one step, a page, the ends.
const std::array kListKeys = {
    Key{Qt::Key_Up, {}, Qt::NoModifier, "Up"},         Key{Qt::Key_Down, {}, Qt::NoModifier, "Down"},
    Key{Qt::Key_Left, {}, Qt::NoModifier, "Left"},     Key{Qt::Key_Right, {}, Qt::NoModifier, "Right"},
    Key{Qt::Key_PageUp, {}, Qt::NoModifier, "PageUp"}, Key{Qt::Key_PageDown, {}, Qt::NoModifier, "PageDown"},
    Key{Qt::Key_Home, {}, Qt::NoModifier, "Home"},     Key{Qt::Key_End, {}, Qt::NoModifier, "End"},
};

// Keys for an open list; Enter and Escape close it.
const std::array kOpenListKeys = {
    Key{Qt::Key_Up, {}, Qt::NoModifier, "Up"},
    Key{Qt::Key_Down, {}, Qt::NoModifier, "Down"},
    Key{Qt::Key_PageUp, {}, Qt::NoModifier, "PageUp"},
    Key{Qt::Key_PageDown, {}, Qt::NoModifier, "PageDown"},
    Key{Qt::Key_Home, {}, Qt::NoModifier, "Home"},
    Key{Qt::Key_End, {}, Qt::NoModifier, "End"},
    Key{Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, "Return"},
    Key{Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier, "Enter"},
    Key{Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, "Escape"},
};

// Texts put on the clipboard: temperatures in and out of range, the forms
// the temperature rule accepts and refuses, and characters no key filter
// would let through.
const QStringList kClipboardTexts = {
    "-10",  "70",   "25",   "-50",  "100",  "-51",   "101",  "0",    "-0",       "1.5",     "1,5",     "1e2",
    "1E1",  "-1e",  "e5",   " 5 ",  "5 ",   "+5",    "007",  "-05",  "--5",      "1-2",     "-",       "",
    "abc",  "7a",   "99.9", "0x1",  "nan",  "inf",   "123456", "-1000", "5\n",   "\t5",     "１２",    "−5",
    "٣",    "½",    "€5",   "5°",   "ñ",    "\u00a05", "5\u200b", "😀",  "-.5",     ".5",      "5.",      "5,",
};

QColor ColourOf(ResultColour colour) {
    const Rgb rgb = ToRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Every field of the result, bit for bit.
bool SameResult(const SizingResult& a, const SizingResult& b) {
    constexpr double SizingResult::*reals[] = {
        &SizingResult::vocHigh,    &SizingResult::vocLow,     &SizingResult::vmppAtTmin, &SizingResult::vmppAtTmax,
        &SizingResult::imppAtTmin, &SizingResult::imppAtTmax, &SizingResult::pmppAtTmin, &SizingResult::pmppAtTmax,
        &SizingResult::peakModuleVoltage, &SizingResult::vmppHigh, &SizingResult::vmppLow, &SizingResult::imppHigh,
        &SizingResult::pmppHigh,   &SizingResult::seriesMax,  &SizingResult::seriesMin,  &SizingResult::panelsMax,
        &SizingResult::parallelMax, &SizingResult::tMin,      &SizingResult::tMax,
    };
    for (double SizingResult::*field : reals) {
        if (std::bit_cast<std::uint64_t>(a.*field) != std::bit_cast<std::uint64_t>(b.*field)) return false;
    }
    return a.inverterIndex == b.inverterIndex && a.moduleIndex == b.moduleIndex && a.valid == b.valid;
}

// Swallows the web addresses that the web button asks the desktop to open.
class UrlSink : public QObject {
    Q_OBJECT
public:
    int opened = 0;
public slots:
    void open(const QUrl&) { ++opened; }
};

class Monkey {
public:
    Monkey(TFPrincipal& window, std::uint64_t seed)
        : window_(window),
          rng_(seed),
          separator_(DecimalSeparatorFor(QLocale())),
          inverters_(Find<QComboBox>("CBInversor")),
          modules_(Find<QComboBox>("CBModulo")),
          emin_(Find<QLineEdit>("Emin")),
          emax_(Find<QLineEdit>("Emax")),
          nominal_(Find<QCheckBox>("CBPnom")),
          moreInfo_(Find<QToolButton>("SpeedButton1")),
          web_(Find<QToolButton>("SpeedButton2")),
          labels_{Find<QLabel>("LMinimo"), Find<QLabel>("LMaximo"), Find<QLabel>("LRamas"),
                  Find<QLabel>("LPaneles")} {
        // The model starts where the window's start-up left it: the result
        // of the default inputs, all four results in navy.
        model_ = window_.Result();
        colours_.fill(ResultColour::Navy);
        // Modal windows (the report, or an error display that should never
        // come) run a loop of their own; this timer acts inside it.
        modalTimer_.setInterval(2);
        QObject::connect(&modalTimer_, &QTimer::timeout, [this] { ActOnModalWindow(); });
        modalTimer_.start();
    }

    // Makes `count` actions, checking after each; false at the first
    // failure, with `failure` saying what went wrong.
    bool Run(int count, bool log) {
        if (!Check(QStringLiteral("start-up"))) return false;
        for (act_ = 1; act_ <= count; ++act_) {
            const qsizetype before = actions_.size();
            Act();
            GiveBackActivation();
            if (log) {
                for (qsizetype j = before; j < actions_.size(); ++j) qInfo("%s", qPrintable(actions_[j]));
            }
            if (!Check(actions_.back())) return false;
        }
        return true;
    }

    // Every event made so far, each with the number of its action.
    const QStringList& Actions() const { return actions_; }
    // The action at which the run failed.
    int FailedAction() const { return act_; }
    const QString& Failure() const { return failure_; }
    int ReportsOpened() const { return reportsOpened_; }
    int ListsOpened() const { return listsOpened_; }
    int ValidChecks() const { return validChecks_; }
    // How often each label showed navy, green and red after a valid run.
    QString ColoursSeen() const {
        QStringList seen;
        for (std::size_t i = 0; i < 4; ++i) {
            seen << QStringLiteral("%1 %2/%3/%4")
                        .arg(labels_[i]->objectName())
                        .arg(coloursSeen_[i][0])
                        .arg(coloursSeen_[i][1])
                        .arg(coloursSeen_[i][2]);
        }
        return seen.join(QStringLiteral(", "));
    }

private:
    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = window_.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) qFatal("the main window has no %s", name);
        return widget;
    }

    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename Array>
    const auto& Pick(const Array& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(std::size(items))))];
    }

    void Log(const QString& event) { actions_ << QStringLiteral("%1 %2").arg(act_, 5).arg(event); }

    // --- Delivering events as the window system does -------------------

    void Press(const Key& key, QWindow* target = nullptr) {
        if (!target) target = QGuiApplication::focusWindow();
        if (!target) target = window_.windowHandle();
        QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, key.modifiers);
    }

    // A click at a point of a widget, delivered to its top-level window.
    void Click(QWidget* widget, QPoint at, bool twice = false) {
        QWidget* top = widget->window();
        const QPoint inTop = widget->mapTo(top, at);
        if (twice) {
            QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inTop);
        } else {
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inTop);
        }
    }
    QPoint SomewhereIn(const QWidget* widget) {
        return QPoint(Below(widget->width()), Below(widget->height()));
    }

    // When the report or an open list closes, a desktop's window manager
    // makes the main window active again; the offscreen platform does not,
    // and without an active window the shortcuts and the focus go nowhere.
    void GiveBackActivation() {
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
        if (QGuiApplication::focusWindow() == window_.windowHandle()) return;
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_)) Fail(QStringLiteral("the main window cannot be made active"));
    }

    // --- Actions -----------------------------------------------------------

    void Act() {
        if (QWidget* popup = QApplication::activePopupWidget()) return ActOnOpenList(popup);
        const int roll = Below(100);
        if (roll < 26) return TypeCharacter();
        if (roll < 34) return EditingKey();
        if (roll < 42) return MoveFocus();
        if (roll < 49) return Paste();
        if (roll < 56) return TypeTemperature();
        if (roll < 62) return StepThroughList();
        if (roll < 68) return SelectAnyEntry();
        if (roll < 74) return ToggleCheckBox();
        if (roll < 82) return OpenReport();
        if (roll < 85) return OpenList();
        if (roll < 86) return ClickWebButton();
        return ClickAnywhere();
    }

    // A whole temperature typed over a box's text, as a user corrects it:
    // mostly one that the calculation accepts, so that valid runs and the
    // report come up often among the random texts.
    void TypeTemperature() {
        QLineEdit* box = Chance(50) ? emin_ : emax_;
        FocusBox(box);
        const Key selectAll{Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier, "A"};
        Log(QStringLiteral("key %1 in %2").arg(selectAll.Describe(), box->objectName()));
        Press(selectAll);
        const int temperature = box == emin_ ? -50 + Below(80) : 20 + Below(81);
        const QString text = QString::number(Chance(90) ? temperature : -60 + Below(180));
        Log(QStringLiteral("type %1 into %2").arg(Shown(text), box->objectName()));
        // Each key is a change of its own, and may be a valid run that sets
        // the colours: each is checked.
        for (const QChar c : text) {
            Press(CharacterKey(c.unicode()));
            if (!Check(actions_.back())) return;
        }
    }

    // A character, mostly into a temperature box.
    void TypeCharacter() {
        if (Chance(70)) FocusBox(Chance(50) ? emin_ : emax_);
        char32_t c;
        const int kind = Below(100);
        if (kind < 45) {
            c = U"0123456789-"[Below(11)];
        } else if (kind < 70) {
            c = static_cast<char32_t>(0x20 + Below(0x5F));  // printable ASCII
        } else if (kind < 78) {
            c = static_cast<char32_t>(Chance(90) ? Below(0x20) : 0x7F);  // control characters
        } else if (kind < 90) {
            c = Pick(std::array<char32_t, 14>{U'ñ', U'ó', U'º', U'°', U'€', U'½', U'²', U'٣', U'５', U'−',
                                              U'\u00a0', U'\u200b', U'\u0301', U'中'});
        } else if (kind < 97) {
            do c = static_cast<char32_t>(0xA0 + Below(0xFFFE - 0xA0));  // any other character of the BMP
            while (c >= 0xD800 && c <= 0xDFFF);
        } else {
            c = static_cast<char32_t>(0x10000 + Below(0x10000));  // beyond the BMP, a surrogate pair
        }
        const Key key = CharacterKey(c);
        Log(QStringLiteral("type %1 into %2").arg(key.Describe(), FocusName()));
        Press(key);
    }

    void EditingKey() {
        if (Chance(60)) FocusBox(Chance(50) ? emin_ : emax_);
        const Key& key = Pick(kEditingKeys);
        Log(QStringLiteral("key %1 in %2").arg(key.Describe(), FocusName()));
        Press(key);
    }

    void MoveFocus() {
        if (Chance(75)) {
            const Key& key = Pick(kFocusKeys);
            Log(QStringLiteral("key %1 from %2").arg(key.Describe(), FocusName()));
            Press(key);
        } else {
            QLineEdit* box = Chance(50) ? emin_ : emax_;
            const QPoint at = SomewhereIn(box);
            const bool twice = Chance(30);
            Log(QStringLiteral("%1 %2 at (%3,%4)")
                    .arg(twice ? "double-click" : "click", box->objectName())
                    .arg(at.x())
                    .arg(at.y()));
            Click(box, at, twice);
        }
    }

    // The focus to a box by its accelerator, as the user would move it.
    void FocusBox(QLineEdit* box) {
        if (QApplication::focusWidget() == box) return;
        const Key key{box == emin_ ? Qt::Key_T : Qt::Key_X, box == emin_ ? QStringLiteral("t") : QStringLiteral("x"),
                      Qt::AltModifier, box == emin_ ? "T" : "X"};
        Log(QStringLiteral("key %1").arg(key.Describe()));
        Press(key);
    }

    QString FocusName() const {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus) return QStringLiteral("(nothing)");
        return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                             : focus->objectName();
    }

    QString RandomClipboardText() {
        if (Chance(70)) return Pick(kClipboardTexts);
        QString text;
        const int length = Below(6);
        for (int i = 0; i < length; ++i) text += QChar(u"0123456789-.,eE+ a"[Below(18)]);
        return text;
    }

    void Paste() {
        QLineEdit* box = Chance(50) ? emin_ : emax_;
        FocusBox(box);
        if (Chance(40)) {
            const Key selectAll{Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier, "A"};
            Log(QStringLiteral("key %1 in %2").arg(selectAll.Describe(), box->objectName()));
            Press(selectAll);
        }
        const QString text = RandomClipboardText();
        QApplication::clipboard()->setText(text);
        if (Chance(50)) {
            Log(QStringLiteral("paste %1 into %2 with Ctrl+V").arg(Shown(text), box->objectName()));
            Press({Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier, "V"});
        } else {
            // What the box's context menu does.
            Log(QStringLiteral("paste %1 into %2 from the context menu").arg(Shown(text), box->objectName()));
            box->paste();
        }
    }

    // A closed list moved by a key: a step, a page, an end, or the start of
    // an entry's text typed.
    void StepThroughList() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        if (QApplication::focusWidget() != list) {
            const Key key{list == inverters_ ? Qt::Key_I : Qt::Key_M, list == inverters_ ? "i" : "m",
                          Qt::AltModifier, list == inverters_ ? "I" : "M"};
            Log(QStringLiteral("key %1").arg(key.Describe()));
            Press(key);
        }
        if (Chance(80)) {
            const Key& key = Pick(kListKeys);
            Log(QStringLiteral("key %1 in %2").arg(key.Describe(), list->objectName()));
            Press(key);
        } else {
            const Key key = CharacterKey(U"ABCDEFGHIKLMNOPRSTUVWXZ0123456789 ñ"[Below(35)]);
            Log(QStringLiteral("type %1 into %2").arg(key.Describe(), list->objectName()));
            Press(key);
        }
    }

    // Any entry of a list by keyboard: the list opened, a page at a time
    // from either end to the wanted one, and Enter. (Steps through a closed
    // list stay near where they start; this reaches the rest of the table.)
    void SelectAnyEntry() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        const Key focus{list == inverters_ ? Qt::Key_I : Qt::Key_M, list == inverters_ ? "i" : "m",
                        Qt::AltModifier, list == inverters_ ? "I" : "M"};
        const Key open{Qt::Key_Down, {}, Qt::AltModifier, "Down"};
        const bool fromEnd = Chance(50);
        const Key start = fromEnd ? Key{Qt::Key_End, {}, Qt::NoModifier, "End"}
                                  : Key{Qt::Key_Home, {}, Qt::NoModifier, "Home"};
        const Key page = fromEnd ? Key{Qt::Key_PageUp, {}, Qt::NoModifier, "PageUp"}
                                 : Key{Qt::Key_PageDown, {}, Qt::NoModifier, "PageDown"};
        const Key step = fromEnd ? Key{Qt::Key_Up, {}, Qt::NoModifier, "Up"}
                                 : Key{Qt::Key_Down, {}, Qt::NoModifier, "Down"};
        const int pages = Below(list->count() / 16 / 2 + 1);
        const int steps = Below(16);
        Log(QStringLiteral("key %1, %2, %3, %4 %5 times, %6 %7 times, Return")
                .arg(focus.Describe(), open.Describe(), start.Describe(), page.Describe())
                .arg(pages)
                .arg(step.Describe())
                .arg(steps));
        Press(focus);
        Press(open);
        if (!QApplication::activePopupWidget()) return;
        ++listsOpened_;
        Press(start);
        for (int i = 0; i < pages; ++i) Press(page);
        for (int i = 0; i < steps; ++i) Press(step);
        Press({Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, "Return"});
    }

    void ToggleCheckBox() {
        const int how = Below(3);
        if (how == 0) {
            Log(QStringLiteral("key Alt+U"));
            Press({Qt::Key_U, QStringLiteral("u"), Qt::AltModifier, "U"});
        } else {
            const QPoint at = how == 1 ? QPoint(7, nominal_->height() / 2) : SomewhereIn(nominal_);
            Log(QStringLiteral("click CBPnom at (%1,%2)").arg(at.x()).arg(at.y()));
            Click(nominal_, at);
        }
    }

    void OpenList() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        if (Chance(50)) {
            const QPoint at = SomewhereIn(list);
            Log(QStringLiteral("click %1 at (%2,%3)").arg(list->objectName()).arg(at.x()).arg(at.y()));
            Click(list, at);
        } else {
            const Key key{list == inverters_ ? Qt::Key_I : Qt::Key_M, list == inverters_ ? "i" : "m",
                          Qt::AltModifier, list == inverters_ ? "I" : "M"};
            Log(QStringLiteral("key %1").arg(key.Describe()));
            Press(key);
            const Key open = Pick(std::array{Key{Qt::Key_F4, {}, Qt::NoModifier, "F4"},
                                              Key{Qt::Key_Down, {}, Qt::AltModifier, "Down"},
                                              Key{Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, "Space"}});
            Log(QStringLiteral("key %1 in %2").arg(open.Describe(), list->objectName()));
            Press(open);
        }
        if (QApplication::activePopupWidget()) {
            ++listsOpened_;
            openListSteps_ = 0;
        }
    }

    // An open list: keys that move in it, Enter or Escape, a click on a
    // visible entry or outside the list. After a few steps it is closed.
    void ActOnOpenList(QWidget* popup) {
        auto* view = popup->findChild<QAbstractItemView*>();
        const int roll = ++openListSteps_ > 6 ? 0 : Below(100);
        if (roll < 10 || !view) {
            const Key escape{Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, "Escape"};
            Log(QStringLiteral("key %1 in the open list").arg(escape.Describe()));
            Press(escape);
        } else if (roll < 75) {
            const Key& key = Pick(kOpenListKeys);
            Log(QStringLiteral("key %1 in the open list").arg(key.Describe()));
            Press(key);
        } else if (roll < 90) {
            const QModelIndex top = view->indexAt(QPoint(1, 1));
            const int row = top.isValid() ? top.row() + Below(16) : 0;
            const QRect entry = view->visualRect(view->model()->index(row, 0));
            if (entry.isValid() && view->viewport()->rect().contains(entry.center())) {
                Log(QStringLiteral("click entry %1 of the open list").arg(row));
                Click(view->viewport(), entry.center());
            } else {
                Log(QStringLiteral("key Return in the open list"));
                Press({Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, "Return"});
            }
        } else {
            // Outside the list, on the status bar: the list closes.
            const QPoint at(Below(window_.width()), window_.height() - 3);
            Log(QStringLiteral("click the window at (%1,%2) with the list open").arg(at.x()).arg(at.y()));
            QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
    }

    void ClickWebButton() {
        Log(QStringLiteral("click SpeedButton2"));
        Click(web_, web_->rect().center());
    }

    void ClickAnywhere() {
        const QPoint at = SomewhereIn(&window_);
        Log(QStringLiteral("click the window at (%1,%2)").arg(at.x()).arg(at.y()));
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        if (QApplication::activePopupWidget()) {
            ++listsOpened_;
            openListSteps_ = 0;
        }
    }

    // --- The report ----------------------------------------------------------

    struct Inputs {
        int inverter, module;
        QString tMin, tMax;
        bool nominal;
        bool operator==(const Inputs&) const = default;
    };
    static QString Describe(const Inputs& inputs) {
        return QStringLiteral("(%1, %2, %3, %4, %5)")
            .arg(inputs.inverter)
            .arg(inputs.module)
            .arg(Shown(inputs.tMin), Shown(inputs.tMax), inputs.nominal ? "on" : "off");
    }
    Inputs CurrentInputs() const {
        return {inverters_->currentIndex(), modules_->currentIndex(), emin_->text(), emax_->text(),
                nominal_->isChecked()};
    }

    // "Más información", enabled or not. While the report is open the main
    // window takes no input, so the inputs are the same afterwards.
    void OpenReport() {
        const bool enabled = moreInfo_->isEnabled();
        Log(QStringLiteral("click SpeedButton1 (%1)").arg(enabled ? "enabled" : "disabled"));
        const Inputs before = CurrentInputs();
        const int opened = reportsOpened_;
        Click(moreInfo_, moreInfo_->rect().center());
        if (!failure_.isEmpty()) return;
        if (enabled && reportsOpened_ != opened + 1) Fail(QStringLiteral("the report did not open"));
        if (!enabled && reportsOpened_ != opened) Fail(QStringLiteral("the disabled button opened the report"));
        if (CurrentInputs() != before)
            Fail(QStringLiteral("the inputs changed from %1 to %2 while the report was open")
                     .arg(Describe(before), Describe(CurrentInputs())));
        if (!window_.findChildren<QDialog*>().isEmpty()) Fail(QStringLiteral("the report window was not destroyed"));
    }

    // Runs inside a modal window's loop. The report is compared with the
    // report of our own result, perhaps copied, the main window is sent
    // input it must not take, Escape must not close it, and then it closes.
    void ActOnModalWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || inModal_) return;
        inModal_ = true;
        const auto done = qScopeGuard([this] { inModal_ = false; });
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Fail(QStringLiteral("error display: %1").arg(box->text()));
            box->accept();
            return;
        }
        auto* report = qobject_cast<QDialog*>(modal);
        if (!report || qstrcmp(modal->metaObject()->className(), "TFAmpliacion") != 0) {
            Fail(QStringLiteral("an unknown modal window: %1").arg(modal->metaObject()->className()));
            modal->close();
            return;
        }
        ++reportsOpened_;
        const QPointer<QDialog> guard(report);
        // Whatever went wrong, the report must not stay open: its loop
        // would never end.
        if (!ActOnReport(*report) && guard) {
            guard->reject();
        } else if (guard && guard->isVisible()) {
            Fail(QStringLiteral("the report did not close"));
            guard->reject();
        }
    }

    // False when something was wrong and the report was not closed.
    bool ActOnReport(QDialog& report) {
        auto* tree = report.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        if (!tree) return Fail(QStringLiteral("the report has no TreeView1")), false;
        const ReportTree expected = BuildReportTree(InverterCatalogue[model_.inverterIndex],
                                                    ModuleCatalogue[model_.moduleIndex], model_, separator_);
        const QString expectedCopy = FromWindows1252(CopyText(TreeLines(expected)));
        QString shown;
        for (int r = 0; r < tree->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* root = tree->topLevelItem(r);
            shown += QStringLiteral("\r\n") + root->text(0) + QStringLiteral("\r\n");
            for (int c = 0; c < root->childCount(); ++c)
                shown += QStringLiteral("  ") + root->child(c)->text(0) + QStringLiteral("\r\n");
        }
        if (shown != expectedCopy)
            return Fail(QStringLiteral("the report shows\n%1\ninstead of\n%2").arg(shown, expectedCopy)), false;

        if (Chance(60)) {
            Log(QStringLiteral("  report: click BitBtn3 (copy)"));
            auto* copy = report.findChild<QAbstractButton*>(QStringLiteral("BitBtn3"));
            if (!copy) return Fail(QStringLiteral("the report has no BitBtn3")), false;
            QApplication::clipboard()->clear();
            Click(copy, copy->rect().center());
            if (QApplication::clipboard()->text() != expectedCopy)
                return Fail(QStringLiteral("copied\n%1\ninstead of\n%2")
                                .arg(QApplication::clipboard()->text(), expectedCopy)),
                       false;
        }
        if (Chance(30)) {
            // The main window is blocked: a typed digit, Alt+U and a click on
            // the check box change nothing there.
            Log(QStringLiteral("  report: type \"5\", Alt+U and click CBPnom on the main window"));
            Press(CharacterKey(U'5'), window_.windowHandle());
            Press({Qt::Key_U, QStringLiteral("u"), Qt::AltModifier, "U"}, window_.windowHandle());
            QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              nominal_->mapTo(&window_, QPoint(7, nominal_->height() / 2)));
        }
        if (Chance(30)) {
            Log(QStringLiteral("  report: key Escape"));
            const QPointer<QDialog> guard(&report);
            Press({Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, "Escape"}, report.windowHandle());
            if (!guard || !report.isVisible()) return Fail(QStringLiteral("Escape closed the report")), true;
        }
        switch (Below(3)) {
            case 0: {
                Log(QStringLiteral("  report: click BitBtn1 (close)"));
                auto* close = report.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
                if (!close) return Fail(QStringLiteral("the report has no BitBtn1")), false;
                Click(close, close->rect().center());
                break;
            }
            case 1: {
                // Return reaches the focused button, else the default one,
                // "Cerrar". A click on "Copiar" left the focus on it.
                const QWidget* focus = report.focusWidget();
                const bool onCopy = focus && focus->objectName() == QLatin1String("BitBtn3");
                Log(QStringLiteral("  report: key Return (%1)")
                        .arg(onCopy ? "BitBtn3 has the focus" : "the default button"));
                const QPointer<QDialog> guard(&report);
                QApplication::clipboard()->clear();
                Press({Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, "Return"}, report.windowHandle());
                if (!onCopy) break;
                if (!guard || !report.isVisible())
                    return Fail(QStringLiteral("Return on BitBtn3 closed the report")), true;
                if (QApplication::clipboard()->text() != expectedCopy)
                    return Fail(QStringLiteral("Return on BitBtn3 copied\n%1").arg(QApplication::clipboard()->text())),
                           false;
                auto* close = report.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
                if (!close) return Fail(QStringLiteral("the report has no BitBtn1")), false;
                Log(QStringLiteral("  report: click BitBtn1 (close)"));
                Click(close, close->rect().center());
                break;
            }
            default:
                Log(QStringLiteral("  report: close box"));
                report.close();
                break;
        }
        return true;
    }

    // --- Checking ------------------------------------------------------------

    void Fail(const QString& what) {
        if (failure_.isEmpty()) failure_ = what;
    }

    // Our own run on the window's inputs against what the window shows.
    bool Check(const QString& after) {
        if (checkFailed_) return false;
        SizingInputs inputs;
        inputs.inverterIndex = inverters_->currentIndex();
        inputs.moduleIndex = modules_->currentIndex();
        inputs.tMinText = ToWindows1252(emin_->text());
        inputs.tMaxText = ToWindows1252(emax_->text());
        inputs.useNominalPower = nominal_->isChecked();
        const SizingDisplay display = CalculateSizing(inputs, model_, BuiltInCatalogue(), separator_);
        const std::optional<ResultColour> given[] = {display.seriesMinColour, display.seriesMaxColour,
                                                     display.parallelMaxColour, display.panelsMaxColour};
        const std::string* texts[] = {&display.seriesMinText, &display.seriesMaxText, &display.parallelMaxText,
                                      &display.panelsMaxText};
        QStringList wrong;
        for (std::size_t i = 0; i < 4; ++i) {
            if (given[i]) colours_[i] = *given[i];
            const QString text = FromWindows1252(*texts[i]);
            if (labels_[i]->text() != text)
                wrong << QStringLiteral("%1 shows \"%2\", not \"%3\"")
                             .arg(labels_[i]->objectName(), labels_[i]->text(), text);
            const QColor colour = labels_[i]->palette().color(QPalette::WindowText);
            if (colour != ColourOf(colours_[i]))
                wrong << QStringLiteral("%1 is %2, not %3")
                             .arg(labels_[i]->objectName(), colour.name(), ColourOf(colours_[i]).name());
        }
        if (display.moreInfoEnabled) {
            ++validChecks_;
            for (std::size_t i = 0; i < 4; ++i) ++coloursSeen_[i][static_cast<std::size_t>(colours_[i])];
        }
        if (moreInfo_->isEnabled() != display.moreInfoEnabled)
            wrong << QStringLiteral("SpeedButton1 is %1").arg(moreInfo_->isEnabled() ? "enabled" : "disabled");
        if (!SameResult(window_.Result(), model_)) wrong << QStringLiteral("the stored result differs from ours");
        for (const QLineEdit* box : {emin_, emax_}) {
            if (box->text().size() > 3)
                wrong << QStringLiteral("%1 holds %2").arg(box->objectName(), Shown(box->text()));
        }
        if (QApplication::activeModalWidget()) wrong << QStringLiteral("a modal window is still open");
        if (!failure_.isEmpty()) wrong << failure_;
        if (wrong.isEmpty()) return true;
        checkFailed_ = true;
        failure_ = QStringLiteral("after %1, with inverter %2, module %3, Emin %4, Emax %5, CBPnom %6: %7")
                       .arg(after)
                       .arg(inputs.inverterIndex)
                       .arg(inputs.moduleIndex)
                       .arg(Shown(emin_->text()), Shown(emax_->text()), inputs.useNominalPower ? "on" : "off",
                            wrong.join(QStringLiteral("; ")));
        return false;
    }

    TFPrincipal& window_;
    std::mt19937_64 rng_;
    const char separator_;
    QComboBox* inverters_;
    QComboBox* modules_;
    QLineEdit* emin_;
    QLineEdit* emax_;
    QCheckBox* nominal_;
    QToolButton* moreInfo_;
    QToolButton* web_;
    std::array<QLabel*, 4> labels_;

    SizingResult model_;
    std::array<ResultColour, 4> colours_;
    QStringList actions_;
    QString failure_;
    QTimer modalTimer_;
    bool inModal_ = false;
    int reportsOpened_ = 0;
    int listsOpened_ = 0;
    int openListSteps_ = 0;
    int act_ = 0;
    int validChecks_ = 0;
    std::array<std::array<int, 3>, 4> coloursSeen_{};
    bool checkFailed_ = false;
};

// Open lists ask the offscreen platform for what it cannot do; that is no
// fault of the program's, and thousands of those lines would hide the rest.
QtMessageHandler gPreviousHandler = nullptr;
void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    gPreviousHandler(type, context, message);
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsOnTheMainWindow() {
        if (ListText(InverterCatalogue[148]) != kDefaultInverterText) QSKIP("the built-in tables are not generated");
        const std::uint64_t seed = EnvironmentNumber("TESVANA_MONKEY_SEED").value_or(kDefaultSeed);
        const int count = static_cast<int>(EnvironmentNumber("TESVANA_MONKEY_ACTIONS").value_or(kDefaultActions));
        const bool log = qEnvironmentVariableIntValue("TESVANA_MONKEY_LOG") != 0;

        gPreviousHandler = qInstallMessageHandler(QuietAboutThePlatform);
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(gPreviousHandler); });
        UrlSink web;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &web, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &web, "open");
        const auto unsetHandlers = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        });

        TFPrincipal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Monkey monkey(window, seed);
        const bool passed = monkey.Run(count, log);
        if (!passed) {
            QString replay = QStringLiteral("seed %1, action %2 of %3: %4\nReplay with TESVANA_MONKEY_SEED=%1 "
                                            "TESVANA_MONKEY_ACTIONS=%2 (TESVANA_MONKEY_LOG=1 prints each action).\n"
                                            "Actions:\n")
                                 .arg(seed)
                                 .arg(monkey.FailedAction())
                                 .arg(count)
                                 .arg(monkey.Failure());
            replay += monkey.Actions().join(QLatin1Char('\n'));
            QFAIL(qPrintable(replay));
        }
        qInfo("seed %llu: %d actions (%lld events), %d checks of a valid run, %d reports opened, "
              "%d lists opened, %d web requests; navy/green/red after valid runs: %s",
              static_cast<unsigned long long>(seed), count, static_cast<long long>(monkey.Actions().size()),
              monkey.ValidChecks(), monkey.ReportsOpened(), monkey.ListsOpened(), web.opened,
              qPrintable(monkey.ColoursSeen()));
    }

    // Found by the monkey: Alt+U toggles the check box at once, as a click
    // does, so the results follow before the next event; a second Alt+U
    // right after it toggles back; and nothing changes later, as it did
    // under a report opened right after Alt+U (the toolkit's own
    // accelerator of a button presses it and clicks 100 ms later).
    void altUTogglesAtOnce() {
        if (ListText(InverterCatalogue[148]) != kDefaultInverterText) QSKIP("the built-in tables are not generated");
        TFPrincipal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* nominal = window.findChild<QCheckBox*>(QStringLiteral("CBPnom"));
        auto* panels = window.findChild<QLabel*>(QStringLiteral("LPaneles"));

        QTest::keyClick(window.windowHandle(), Qt::Key_U, Qt::AltModifier);
        QVERIFY(nominal->isChecked());
        QCOMPARE(QApplication::focusWidget(), nominal);
        QCOMPARE(panels->text(), QStringLiteral("12"));
        QVERIFY(window.Result().valid);

        QTest::keyClick(window.windowHandle(), Qt::Key_U, Qt::AltModifier);
        QVERIFY(!nominal->isChecked());
        QCOMPARE(panels->text(), QStringLiteral("10"));

        QTest::qWait(300);
        QVERIFY(!nominal->isChecked());
        QCOMPARE(panels->text(), QStringLiteral("10"));
    }
};

TESVANA_UI_TEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
