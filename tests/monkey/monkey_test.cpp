// A monkey on the real main window with the built-in catalogues: thousands of
// random user actions from a fixed seed, delivered as the window system
// delivers them (key and mouse events to the window, through the shortcut
// map, the focus, open lists and modality): any character typed into
// whatever has the focus, editing keys, the clipboard shortcuts, pasted and
// typed temperatures, Tab and the accelerators, closed and open lists moved
// by keys and clicks, the check box, the web button, clicks anywhere, and the
// report opened, copied, sent Escape and closed.
//
// After every action the four results, their colours and the report
// button's state must be what a model of our own gives: the temperature text
// rule and the four counts worked out again here in plain long double (the
// x87's extended format on x86, the format the calculation is defined in),
// with the temperatures and colours that an unusable run keeps. An open
// report must name the selected pair, show the model's four counts and copy
// exactly the lines it shows.
//
// On a failure the seed and the failing action are printed; replay with
//   TESVANA_MONKEY_SEED=<seed> TESVANA_MONKEY_ACTIONS=<action> monkey_test
// (typing the start of an entry into a list searches by the time between
// keys, so that one action may go its own way in a replay).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <random>
#include <tuple>

#include "own/DisplayText.h"
#include "sizing/sizing_display.h"
#include "tests/support/harness.h"

using namespace tesvana;

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the model needs the x87's extended format");

// --- The model -------------------------------------------------------------

// The temperature text rule: blanks, a sign, digits, the separator and
// digits, an exponent (no digits counts as 0), blanks. Nothing else.
std::optional<double> Temperature(const QString& text, QChar separator) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digitsFrom = [&](std::string& into) {
        const std::size_t before = into.size();
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) into += char(text[i].unicode());
        return into.size() > before;
    };
    while (i < n && text[i] == ' ') ++i;
    std::string sign, whole, fraction, exponent;
    if (i < n && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? "-" : "";
    const bool wholeDigits = digitsFrom(whole);
    bool point = false;
    if (i < n && text[i] == separator) {
        point = true;
        ++i;
        digitsFrom(fraction);
    }
    if (!wholeDigits && !point) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        std::string exponentSign;
        if (i < n && (text[i] == '+' || text[i] == '-')) exponentSign = text[i++] == '-' ? "-" : "";
        if (digitsFrom(exponent)) exponent = "e" + exponentSign + exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return std::nullopt;
    // from_chars, not strtod: the C library's locale may want a comma.
    const std::string number = sign + (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + exponent;
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

// What the window must show after a run.
struct Expected {
    bool valid = false;
    std::array<double, 4> counts{};  // series min, series max, parallel, panels
};

class Model {
public:
    explicit Model(QChar separator) : separator_(separator) { colours.fill(ResultColour::Navy); }

    std::array<ResultColour, 4> colours;  // kept from the latest usable run

    Expected Run(const InverterRecord& inv, const ModuleRecord& mod, const QString& tMinText,
                 const QString& tMaxText, bool nominal) {
        bool valid = true;
        for (auto [text, stored] : {std::pair{&tMinText, &tMin_}, std::pair{&tMaxText, &tMax_}}) {
            if (const auto t = Temperature(*text, separator_)) *stored = *t;
            else valid = false;
        }
        if (tMin_ > tMax_ || tMin_ < -50 || tMax_ > 100 || !inv.usable || !mod.usable) valid = false;
        if (!valid) return {};

        using L = long double;
        const double kV = double(L(mod.voltageTempCoeffPct) * mod.openCircuitVoltageV * 0.01L);
        const double kI = double(L(mod.currentTempCoeffPct) * mod.shortCircuitCurrentA * 0.01L);
        const auto at = [](double t, double k, double at25) { return double((L(t) - 25) * k + at25); };
        double vocHigh = at(tMin_, kV, mod.openCircuitVoltageV), vocLow = at(tMax_, kV, mod.openCircuitVoltageV);
        if (vocLow > vocHigh) std::swap(vocHigh, vocLow);
        const double vTmin = at(tMin_, kV, mod.mppVoltageV), vTmax = at(tMax_, kV, mod.mppVoltageV);
        const double iTmin = at(tMin_, kI, mod.mppCurrentA), iTmax = at(tMax_, kI, mod.mppCurrentA);
        const double pTmin = double(L(vTmin) * iTmin), pTmax = double(L(vTmax) * iTmax);
        const double vHigh = std::max(vTmin, vTmax), vLow = std::min(vTmin, vTmax);
        const double peak = std::max(vocHigh, vHigh);

        const double seriesMin =
            std::max(std::ceil(double(inv.mpptMinV / L(vLow))), std::ceil(double(inv.startVoltageV / L(vocLow))));
        const double limit = std::min(double(mod.maxSystemVoltageV), inv.maxDcVoltageV);
        const L a = limit / L(peak), b = inv.mpptMaxV / L(vHigh);
        double seriesMax = std::floor(double(b > a ? a : b));
        const double parallel =
            double(L(std::floor(double(inv.maxDcCurrentA / L(std::max(iTmin, iTmax))))) * inv.inputCount);
        const double power = nominal ? mod.nominalPowerW : std::max(pTmin, pTmax);
        const double panels = std::floor(double(inv.maxDcPowerW / L(power)));
        seriesMax = std::min(seriesMax, panels);

        if (seriesMin > seriesMax) {
            colours[0] = colours[1] = ResultColour::Red;
        } else {
            colours[0] = tMax_ >= 60 ? ResultColour::Navy : ResultColour::Green;
            colours[1] = tMin_ < 0 ? ResultColour::Navy : ResultColour::Green;
        }
        colours[2] = parallel >= 0.5 ? ResultColour::Navy : ResultColour::Red;
        colours[3] = nominal ? ResultColour::Green : ResultColour::Navy;
        return {true, {seriesMin, seriesMax, parallel, panels}};
    }

private:
    QChar separator_;
    double tMin_ = 0, tMax_ = 0;  // as last converted
};

// --- Events ------------------------------------------------------------------

struct Key {
    Key(Qt::Key key, QString text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        : key(key), text(std::move(text)), modifiers(modifiers) {}
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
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
    if (c < 0x20 || c > 0xFFFF) return {Qt::Key_unknown, text};
    return {Qt::Key(QChar(c).toUpper().unicode()), text};
}

Key Alt(char letter) { return {Qt::Key(Qt::Key_A + (letter - 'a')), QString(QChar(letter)), Qt::AltModifier}; }
Key Ctrl(char letter) {
    return {Qt::Key(Qt::Key_A + (letter - 'a')), QString(QChar(letter - 'a' + 1)), Qt::ControlModifier};
}
const Key kReturn{Qt::Key_Return, QStringLiteral("\r")};
const Key kEscape{Qt::Key_Escape, QStringLiteral("\x1b")};

// Keys that edit, move and select without typing a character.
const std::array kEditingKeys = {
    Key{Qt::Key_Backspace, QStringLiteral("\b")}, Key{Qt::Key_Delete, QStringLiteral("\x7f")},
    Key{Qt::Key_Left},  Key{Qt::Key_Right}, Key{Qt::Key_Up}, Key{Qt::Key_Down}, Key{Qt::Key_Home},
    Key{Qt::Key_End},   Key{Qt::Key_PageUp}, Key{Qt::Key_PageDown},
    Key{Qt::Key_Left, {}, Qt::ShiftModifier}, Key{Qt::Key_Home, {}, Qt::ShiftModifier},
    Key{Qt::Key_End, {}, Qt::ShiftModifier}, Ctrl('a'), Ctrl('c'), Ctrl('x'), Ctrl('v'), Ctrl('z'),
    Key{Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier},
    Key{Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier}, Key{Qt::Key_Insert, {}, Qt::ShiftModifier},
    kReturn, kEscape, Key{Qt::Key_Space, QStringLiteral(" ")}, Key{Qt::Key_F4}, Key{Qt::Key_Down, {}, Qt::AltModifier},
};
const std::array kFocusKeys = {
    Key{Qt::Key_Tab, QStringLiteral("\t")}, Key{Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier},
    Alt('i'), Alt('m'), Alt('t'), Alt('x'),
};
const std::array kListKeys = {Key{Qt::Key_Up},     Key{Qt::Key_Down},     Key{Qt::Key_Left}, Key{Qt::Key_Right},
                              Key{Qt::Key_PageUp}, Key{Qt::Key_PageDown}, Key{Qt::Key_Home}, Key{Qt::Key_End}};
const std::array kOpenListKeys = {Key{Qt::Key_Up},       Key{Qt::Key_Down}, Key{Qt::Key_PageUp},
                                  Key{Qt::Key_PageDown}, Key{Qt::Key_Home}, Key{Qt::Key_End},
                                  kReturn, Key{Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier}, kEscape};

// Pasted texts: temperatures in and out of range, forms the temperature rule
// accepts and refuses, characters no key filter would let through.
const QStringList kClipboardTexts = {
    "-10", "70",  "25",  "-50", "100", "-51", "101",    "0",     "-0",  "1.5",  "1,5",      "1e2",
    "1E1", "-1e", "e5",  " 5 ", "5 ",  "+5",  "007",    "-05",   "--5", "1-2",  "-",        "",
    "abc", "7a",  "99.9", "0x1", "nan", "inf", "123456", "-1000", "5\n", "\t5",  "１２",     "−5",
    "٣",   "½",   "€5",  "5°",  "ñ",   "\u00a05", "5\u200b", "😀", "-.5", ".5", "5.", "5,", ".", ",",
};

QColor ColourOf(ResultColour colour) {
    const Rgb rgb = ToRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

class Monkey {
public:
    Monkey(TFPrincipal& window, std::uint64_t seed)
        : window_(window),
          rng_(seed),
          model_(QLatin1Char(DecimalSeparatorFor(QLocale()))),
          inverters_(Find<QComboBox>("CBInversor")),
          modules_(Find<QComboBox>("CBModulo")),
          emin_(Find<QLineEdit>("Emin")),
          emax_(Find<QLineEdit>("Emax")),
          nominal_(Find<QCheckBox>("CBPnom")),
          moreInfo_(Find<QToolButton>("SpeedButton1")),
          web_(Find<QToolButton>("SpeedButton2")),
          labels_{Find<QLabel>("LMinimo"), Find<QLabel>("LMaximo"), Find<QLabel>("LRamas"), Find<QLabel>("LPaneles")} {
        // Modal windows run a loop of their own; this timer acts inside it.
        modalTimer_.setInterval(2);
        QObject::connect(&modalTimer_, &QTimer::timeout, [this] { ActOnModalWindow(); });
        modalTimer_.start();
    }

    // Makes `count` actions, checking after each; false at the first failure.
    bool Run(int count) {
        what_ = QStringLiteral("start-up");
        if (!Check()) return false;
        for (action_ = 1; action_ <= count; ++action_) {
            Act();
            GiveBackActivation();
            if (!Check()) return false;
        }
        return true;
    }
    int FailedAction() const { return action_; }
    QString Failure() const { return QStringLiteral("after %1: %2").arg(what_, failure_); }
    int ValidRuns() const { return validRuns_; }
    int ReportsChecked() const { return reportsChecked_; }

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
    void Fail(const QString& what) {
        if (failure_.isEmpty()) failure_ = what;
    }

    void Press(const Key& key, QWindow* target = nullptr) {
        if (!target) target = QGuiApplication::focusWindow();
        if (!target) target = window_.windowHandle();
        QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, key.modifiers);
    }
    // A click at a point of a widget, delivered to its top-level window.
    void Click(QWidget* widget, QPoint at, bool twice = false) {
        QWidget* top = widget->window();
        const QPoint inTop = widget->mapTo(top, at);
        if (twice) QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inTop);
        else QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inTop);
    }
    QPoint SomewhereIn(const QWidget* widget) { return QPoint(Below(widget->width()), Below(widget->height())); }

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
        if (roll < 86) {
            what_ = QStringLiteral("a click on SpeedButton2");
            return Click(web_, web_->rect().center());
        }
        what_ = QStringLiteral("a click on the window");
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, SomewhereIn(&window_));
        openListSteps_ = 0;
    }

    QLineEdit* AnyBox() { return Chance(50) ? emin_ : emax_; }
    // The focus to a box by its accelerator, as the user would move it.
    void FocusBox(QLineEdit* box) {
        if (QApplication::focusWidget() != box) Press(Alt(box == emin_ ? 't' : 'x'));
    }
    void FocusList(QComboBox* list) {
        if (QApplication::focusWidget() != list) Press(Alt(list == inverters_ ? 'i' : 'm'));
    }

    // A whole temperature typed over a box's text, mostly one the
    // calculation accepts, so that usable runs and the report come often.
    // Each key is a change, perhaps a usable run that sets colours: each is
    // checked.
    void TypeTemperature() {
        QLineEdit* box = AnyBox();
        FocusBox(box);
        Press(Ctrl('a'));
        const int temperature = box == emin_ ? -50 + Below(80) : 20 + Below(81);
        const QString text = QString::number(Chance(90) ? temperature : -60 + Below(180));
        what_ = QStringLiteral("typing %1 into %2").arg(text, box->objectName());
        for (const QChar c : text) {
            Press(CharacterKey(c.unicode()));
            if (!Check()) return;
        }
    }

    // A character, mostly into a temperature box.
    void TypeCharacter() {
        if (Chance(70)) FocusBox(AnyBox());
        char32_t c;
        const int kind = Below(100);
        if (kind < 45) {
            c = U"0123456789-"[Below(11)];
        } else if (kind < 70) {
            c = static_cast<char32_t>(0x20 + Below(0x5F));  // printable ASCII
        } else if (kind < 78) {
            c = static_cast<char32_t>(Chance(90) ? Below(0x20) : 0x7F);  // control characters
        } else if (kind < 90) {
            c = Pick(std::array<char32_t, 14>{U'ñ', U'ó', U'º', U'°', U'€', U'½', U'²', U'٣', U'５', U'−', U'\u00a0',
                                              U'\u200b', U'\u0301', U'中'});
        } else if (kind < 97) {
            do c = static_cast<char32_t>(0xA0 + Below(0xFFFE - 0xA0));  // any other character of the BMP
            while (c >= 0xD800 && c <= 0xDFFF);
        } else {
            c = static_cast<char32_t>(0x10000 + Below(0x10000));  // beyond the BMP, a surrogate pair
        }
        what_ = QStringLiteral("typing U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
        Press(CharacterKey(c));
    }

    void EditingKey() {
        if (Chance(60)) FocusBox(AnyBox());
        const Key& key = Pick(kEditingKeys);
        what_ = QStringLiteral("key %1").arg(QKeySequence(key.key | key.modifiers).toString());
        Press(key);
    }

    void MoveFocus() {
        if (Chance(75)) {
            const Key& key = Pick(kFocusKeys);
            what_ = QStringLiteral("key %1").arg(QKeySequence(key.key | key.modifiers).toString());
            Press(key);
        } else {
            QLineEdit* box = AnyBox();
            what_ = QStringLiteral("a click into %1").arg(box->objectName());
            Click(box, SomewhereIn(box), Chance(30));
        }
    }

    void Paste() {
        QLineEdit* box = AnyBox();
        FocusBox(box);
        if (Chance(40)) Press(Ctrl('a'));
        QString text;
        if (Chance(70)) {
            text = Pick(kClipboardTexts);
        } else {
            for (int i = Below(6); i > 0; --i) text += QChar(u"0123456789-.,eE+ a"[Below(18)]);
        }
        what_ = QStringLiteral("pasting \"%1\" into %2").arg(text, box->objectName());
        QApplication::clipboard()->setText(text);
        if (Chance(50)) Press(Ctrl('v'));
        else box->paste();  // what the box's context menu does
    }

    // A closed list moved by a key, or by the start of an entry typed.
    void StepThroughList() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        FocusList(list);
        what_ = QStringLiteral("a key in the closed %1").arg(list->objectName());
        if (Chance(80)) Press(Pick(kListKeys));
        else Press(CharacterKey(U"ABCDEFGHIKLMNOPRSTUVWXZ0123456789 ñ"[Below(35)]));
    }

    // Any entry of a list by keyboard: opened, a page at a time from either
    // end, a few steps, Enter. Steps through a closed list stay near where
    // they start; this reaches the rest of the table.
    void SelectAnyEntry() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        what_ = QStringLiteral("choosing an entry of the open %1").arg(list->objectName());
        FocusList(list);
        Press({Qt::Key_Down, {}, Qt::AltModifier});
        if (!QApplication::activePopupWidget()) return;
        const bool fromEnd = Chance(50);
        Press({fromEnd ? Qt::Key_End : Qt::Key_Home});
        for (int i = Below(list->count() / 16 / 2 + 1); i > 0; --i) Press({fromEnd ? Qt::Key_PageUp : Qt::Key_PageDown});
        for (int i = Below(16); i > 0; --i) Press({fromEnd ? Qt::Key_Up : Qt::Key_Down});
        Press(kReturn);
    }

    void ToggleCheckBox() {
        what_ = QStringLiteral("CBPnom toggled");
        switch (Below(3)) {
            case 0: return Press(Alt('u'));
            case 1: return Click(nominal_, QPoint(7, nominal_->height() / 2));
            default: return Click(nominal_, SomewhereIn(nominal_));
        }
    }

    void OpenList() {
        QComboBox* list = Chance(50) ? inverters_ : modules_;
        what_ = QStringLiteral("opening %1").arg(list->objectName());
        if (Chance(50)) {
            Click(list, SomewhereIn(list));
        } else {
            FocusList(list);
            Press(Pick(std::array{Key{Qt::Key_F4}, Key{Qt::Key_Down, {}, Qt::AltModifier},
                                  Key{Qt::Key_Space, QStringLiteral(" ")}}));
        }
        openListSteps_ = 0;
    }

    // An open list: keys that move in it, Enter or Escape, a click on a
    // visible entry or outside. After a few steps it is closed.
    void ActOnOpenList(QWidget* popup) {
        what_ = QStringLiteral("an action in the open list");
        auto* view = popup->findChild<QAbstractItemView*>();
        const int roll = ++openListSteps_ > 6 ? 0 : Below(100);
        if (roll < 10 || !view) return Press(kEscape);
        if (roll < 75) return Press(Pick(kOpenListKeys));
        if (roll < 90) {
            const QModelIndex top = view->indexAt(QPoint(1, 1));
            const QRect entry = view->visualRect(view->model()->index(top.isValid() ? top.row() + Below(16) : 0, 0));
            if (entry.isValid() && view->viewport()->rect().contains(entry.center()))
                return Click(view->viewport(), entry.center());
            return Press(kReturn);
        }
        // On the status bar, outside the list: the list closes.
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(Below(window_.width()), window_.height() - 3));
    }

    // --- The report ----------------------------------------------------------

    // "Más información", enabled or not. While the report is open the main
    // window takes no input, so the inputs are the same afterwards.
    void OpenReport() {
        const bool enabled = moreInfo_->isEnabled();
        what_ = QStringLiteral("a click on SpeedButton1 (%1)").arg(enabled ? "enabled" : "disabled");
        const auto inputs = [this] {
            return std::tuple(inverters_->currentIndex(), modules_->currentIndex(), emin_->text(), emax_->text(),
                              nominal_->isChecked());
        };
        const auto before = inputs();
        const int opened = reportsOpened_;
        Click(moreInfo_, moreInfo_->rect().center());
        if (reportsOpened_ != opened + (enabled ? 1 : 0))
            Fail(enabled ? QStringLiteral("the report did not open") : QStringLiteral("the disabled button opened it"));
        if (inputs() != before) Fail(QStringLiteral("the inputs changed while the report was open"));
        if (!window_.findChildren<QDialog*>().isEmpty()) Fail(QStringLiteral("the report window was not destroyed"));
    }

    // Runs inside a modal window's loop: the report is checked, perhaps
    // copied, the blocked main window sent input, Escape pressed, and closed.
    void ActOnModalWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || inModal_) return;
        inModal_ = true;
        const auto done = qScopeGuard([this] { inModal_ = false; });
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Fail(QStringLiteral("error display: %1").arg(box->text()));
            return box->accept();
        }
        auto* report = qobject_cast<QDialog*>(modal);
        if (!report || qstrcmp(modal->metaObject()->className(), "TFAmpliacion") != 0) {
            Fail(QStringLiteral("an unknown modal window: %1").arg(modal->metaObject()->className()));
            return void(modal->close());
        }
        ++reportsOpened_;
        const QPointer<QDialog> guard(report);
        ActOnReport(*report);
        // Whatever went wrong, the report must not stay open: its loop would
        // never end.
        if (guard && guard->isVisible()) {
            Fail(QStringLiteral("the report did not close"));
            guard->reject();
        }
    }

    // The lines the report shows, as the copy rule writes them.
    static QString Shown(const QTreeWidget& tree) {
        QString text;
        for (int r = 0; r < tree.topLevelItemCount(); ++r) {
            const QTreeWidgetItem* root = tree.topLevelItem(r);
            text += QStringLiteral("\r\n") + root->text(0) + QStringLiteral("\r\n");
            for (int c = 0; c < root->childCount(); ++c)
                text += QStringLiteral("  ") + root->child(c)->text(0) + QStringLiteral("\r\n");
        }
        return text;
    }

    void ActOnReport(QDialog& report) {
        auto* tree = report.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        if (!tree) return Fail(QStringLiteral("the report has no TreeView1"));
        // The selected pair and the model's counts, in the lines the user reads.
        const auto line = [tree](int root, int child) {
            const QTreeWidgetItem* item = tree->topLevelItem(root);
            return item && child < item->childCount() ? item->child(child)->text(0) : QString();
        };
        const QString counts = QStringLiteral("Paneles en serie (mínimo): %1|Paneles en serie (máximo): %2|"
                                              "Ramas en paralelo (máximo): %3|Paneles totales (máximo): %4 ")
                                   .arg(Count(0))
                                   .arg(Count(1))
                                   .arg(Count(2))
                                   .arg(Count(3));
        const QString shown = QStringList{line(0, 0), line(1, 0), line(2, 0), line(2, 1), line(2, 2), line(2, 3)}.join('|');
        const QString wanted = "Referencia: " + inverters_->currentText() + "|Referencia: " +
                               modules_->currentText() + "|" + counts;
        if (!shown.startsWith(wanted)) Fail(QStringLiteral("the report shows\n%1\ninstead of\n%2").arg(shown, wanted));
        ++reportsChecked_;

        const QString copy = Shown(*tree);
        if (Chance(60)) {
            QApplication::clipboard()->clear();
            auto* button = report.findChild<QAbstractButton*>(QStringLiteral("BitBtn3"));
            if (!button) return Fail(QStringLiteral("the report has no BitBtn3"));
            Click(button, button->rect().center());
            if (QApplication::clipboard()->text() != copy)
                Fail(QStringLiteral("copied\n%1\ninstead of\n%2").arg(QApplication::clipboard()->text(), copy));
        }
        if (Chance(30)) {
            // The main window is blocked: a digit, Alt+U and a click on the
            // check box change nothing there (checked after the action).
            Press(CharacterKey(U'5'), window_.windowHandle());
            Press(Alt('u'), window_.windowHandle());
            QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              nominal_->mapTo(&window_, QPoint(7, nominal_->height() / 2)));
        }
        const QPointer<QDialog> guard(&report);
        if (Chance(30)) {
            Press(kEscape, report.windowHandle());
            if (!guard || !report.isVisible()) return Fail(QStringLiteral("Escape closed the report"));
        }
        switch (Below(3)) {
            case 0: {
                auto* close = report.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
                if (!close) return Fail(QStringLiteral("the report has no BitBtn1"));
                return Click(close, close->rect().center());
            }
            case 1: {
                // Return reaches the focused button, else the default one,
                // "Cerrar". A click on "Copiar" left the focus on it.
                const QWidget* focus = report.focusWidget();
                const bool onCopy = focus && focus->objectName() == QLatin1String("BitBtn3");
                QApplication::clipboard()->clear();
                Press(kReturn, report.windowHandle());
                if (!onCopy) return;
                if (!guard || !report.isVisible()) return Fail(QStringLiteral("Return on BitBtn3 closed the report"));
                if (QApplication::clipboard()->text() != copy) Fail(QStringLiteral("Return on BitBtn3 copied wrongly"));
                report.close();
                return;
            }
            default: report.close();
        }
    }

    // --- Checking ------------------------------------------------------------

    QString Count(std::size_t i) const { return QString::number(static_cast<qlonglong>(expected_.counts[i])); }

    // The model's run on the window's current inputs against what it shows.
    bool Check() {
        if (failed_) return false;  // already said why
        expected_ = model_.Run(InverterCatalogue[inverters_->currentIndex()], ModuleCatalogue[modules_->currentIndex()],
                               emin_->text(), emax_->text(), nominal_->isChecked());
        if (expected_.valid) ++validRuns_;
        QStringList wrong;
        for (std::size_t i = 0; i < 4; ++i) {
            const QString text = expected_.valid ? Count(i) : QStringLiteral("-");
            if (labels_[i]->text() != text)
                wrong << QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(labels_[i]->objectName(), labels_[i]->text(), text);
            const QColor colour = labels_[i]->palette().color(QPalette::WindowText);
            if (colour != ColourOf(model_.colours[i]))
                wrong << QStringLiteral("%1 is %2, not %3")
                             .arg(labels_[i]->objectName(), colour.name(), ColourOf(model_.colours[i]).name());
        }
        if (moreInfo_->isEnabled() != expected_.valid)
            wrong << QStringLiteral("SpeedButton1 is %1").arg(moreInfo_->isEnabled() ? "enabled" : "disabled");
        for (const QLineEdit* box : {emin_, emax_}) {
            if (box->text().size() > 3) wrong << QStringLiteral("%1 holds \"%2\"").arg(box->objectName(), box->text());
        }
        if (QApplication::activeModalWidget()) wrong << QStringLiteral("a modal window is still open");
        if (!failure_.isEmpty()) wrong << failure_;
        if (wrong.isEmpty()) return true;
        failed_ = true;
        failure_ = QStringLiteral("with inverter %1, module %2, Emin \"%3\", Emax \"%4\", CBPnom %5: %6")
                       .arg(inverters_->currentIndex())
                       .arg(modules_->currentIndex())
                       .arg(emin_->text(), emax_->text(), nominal_->isChecked() ? "on" : "off",
                            wrong.join(QStringLiteral("; ")));
        return false;
    }

    TFPrincipal& window_;
    std::mt19937_64 rng_;
    Model model_;
    Expected expected_;
    QComboBox* inverters_;
    QComboBox* modules_;
    QLineEdit* emin_;
    QLineEdit* emax_;
    QCheckBox* nominal_;
    QToolButton* moreInfo_;
    QToolButton* web_;
    std::array<QLabel*, 4> labels_;
    QTimer modalTimer_;
    bool inModal_ = false;
    int reportsOpened_ = 0;
    int reportsChecked_ = 0;
    int validRuns_ = 0;
    int openListSteps_ = 0;
    int action_ = 0;
    bool failed_ = false;
    QString what_;
    QString failure_;
};

// Open lists ask the offscreen platform for what it cannot do; that is no
// fault of the program's, and thousands of those lines would hide the rest.
QtMessageHandler gPreviousHandler = nullptr;
void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    gPreviousHandler(type, context, message);
}

qulonglong EnvironmentNumber(const char* name, qulonglong otherwise) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : otherwise;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    // The model itself, on the worked examples, before it judges the window.
    void modelGivesTheWorkedExamples_data() {
        QTest::addColumn<int>("inverter");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("tMin");
        QTest::addColumn<QString>("tMax");
        QTest::addColumn<bool>("nominal");
        QTest::addColumn<QString>("counts");
        QTest::newRow("default pair") << 148 << 689 << "-10" << "70" << false << "6 10 2 10";
        QTest::newRow("nominal power") << 148 << 689 << "-10" << "70" << true << "6 11 2 12";
        QTest::newRow("limits") << 148 << 689 << "-50" << "100" << false << "6 9 2 9";
        QTest::newRow("equal") << 148 << 689 << " 25" << "25 " << false << "5 12 2 12";
        QTest::newRow("below -50") << 148 << 689 << "-51" << "70" << false << "-";
        QTest::newRow("wrong order") << 148 << 689 << "70" << "-10" << false << "-";
        QTest::newRow("1-2") << 148 << 689 << "1-2" << "70" << false << "-";
    }
    void modelGivesTheWorkedExamples() {
        QFETCH(int, inverter);
        QFETCH(int, module);
        QFETCH(QString, tMin);
        QFETCH(QString, tMax);
        QFETCH(bool, nominal);
        QFETCH(QString, counts);
        Model model(QLatin1Char('.'));
        const Expected e = model.Run(InverterCatalogue[inverter], ModuleCatalogue[module], tMin, tMax, nominal);
        QStringList texts;
        for (double count : e.counts) texts << QString::number(static_cast<qlonglong>(count));
        QCOMPARE(e.valid ? texts.join(' ') : QStringLiteral("-"), counts);
    }

    void randomActionsOnTheMainWindow() {
        QVERIFY2(ListText(InverterCatalogue[148]) == kDefaultInverterText, "the built-in tables are not generated");
        const std::uint64_t seed = EnvironmentNumber("TESVANA_MONKEY_SEED", 20240611);
        const int count = static_cast<int>(EnvironmentNumber("TESVANA_MONKEY_ACTIONS", 5000));

        gPreviousHandler = qInstallMessageHandler(QuietAboutThePlatform);
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(gPreviousHandler); });
        // The web button must open nothing on the machine.
        tesvana::testing::UrlReceiver web;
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
        if (!monkey.Run(count)) {
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nReplay with TESVANA_MONKEY_SEED=%1 "
                                            "TESVANA_MONKEY_ACTIONS=%2")
                                 .arg(seed)
                                 .arg(monkey.FailedAction())
                                 .arg(monkey.Failure())));
        }
        // A run that never reached a usable input or the report checked little.
        if (count >= 1000) {
            QVERIFY2(monkey.ValidRuns() >= count / 10, qPrintable(QString::number(monkey.ValidRuns())));
            QVERIFY2(monkey.ReportsChecked() >= count / 100, qPrintable(QString::number(monkey.ReportsChecked())));
        }
    }

    // Found by the monkey: Alt+U toggles the check box at once, as a click
    // does, so the results follow before the next event; a second Alt+U
    // right after it toggles back; and nothing changes later, as it did
    // under a report opened right after Alt+U (the toolkit's own
    // accelerator of a button presses it and clicks 100 ms later).
    void altUTogglesAtOnce() {
        TFPrincipal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* nominal = window.findChild<QCheckBox*>(QStringLiteral("CBPnom"));
        auto* panels = window.findChild<QLabel*>(QStringLiteral("LPaneles"));

        QTest::keyClick(window.windowHandle(), Qt::Key_U, Qt::AltModifier);
        QVERIFY(nominal->isChecked());
        QCOMPARE(QApplication::focusWidget(), nominal);
        QCOMPARE(panels->text(), QStringLiteral("12"));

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
