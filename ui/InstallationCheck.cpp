/*
 * Keeps a form of figures, the check of those figures and the display of its outcome in step. An
 * edit, the bifacial tick and Follow all end in Refresh, which first fills the boxes the user has
 * not typed in and then runs the check on what the boxes hold. The check's report and its verdicts
 * are stored in the window, and the notes, the list and the summary are drawn from them before any
 * change is announced, because the announcement may speak the summary just written. Copying,
 * printing and saving build their text from the stored report, so they give the last check run and
 * start none.
 */
#include "ui/InstallationCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "installation/check_text.h"
#include "text/figure_text.h"
#include "own/DisplayText.h"
#include "sizing/sizing_display.h"
#include "ui/Application.h"
#include "ui/FileDialogs.h"
#include "ui/Look.h"
#include "ui/PdfFile.h"
#include "ui/PrintModule.h"
#include "ui/ScreenReader.h"
#include "ui_InstallationCheck.h"

using namespace tesvana;

namespace {

// Indexed by the integer value of a Verdict in ShowChecks, so the names must stand in the enum's
// order. A new verdict needs a picture here and a place in the counts of ShowChecks.
inline constexpr const char* kVerdictPictures[] = {"verdict_correct", "verdict_warning", "verdict_wrong",
                                                   "verdict_nodata"};
inline constexpr QSize kVerdictSize(16, 16);
inline constexpr QSize kButtonPictureSize(16, 16);

// Columns of the list of checks.
enum Column { VerdictColumn, TitleColumn, ValueColumn, LimitColumn };

// The printed page holds this many characters on a detail line: the 16-point
// serif of the printing module, from its indent to the right margin of an A4
// or Letter sheet.
inline constexpr std::size_t kPrintedLineLength = 78;

// The verdict's picture and words; a check without a verdict shows a dash.
QString VerdictText(const std::optional<Verdict>& verdict) {
    return verdict ? FromUtf8(VerdictWord(*verdict)) : QStringLiteral("—");
}

// A fault's message without the field's name, for the note beside the field.
QString FaultBesideField(const InputFault& fault) {
    // The prefix is rebuilt from the field's name and cut off only when the message really starts
    // with it; a message without it is shown whole.
    const std::string prefix = std::string(InputFieldName(fault.field)) + ": ";
    const std::string_view message = fault.message;
    return FromUtf8(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
}

// Wraps a line at spaces to at most `length` characters, a word longer than
// that on a line of its own.
std::vector<QString> Wrapped(const QString& line, std::size_t length) {
    // Words are gathered while they fit, counting the joining space. With a length of 10, "uno dos
    // tres" gives "uno dos" (7 characters), as 7 + 1 + 4 = 12 is too long, and then "tres". Runs
    // of spaces become one and an indent is lost, because empty parts are skipped.
    std::vector<QString> lines;
    QString current;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        if (!current.isEmpty() && static_cast<std::size_t>(current.size() + 1 + word.size()) > length) {
            lines.push_back(current);
            current.clear();
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // An empty line comes back as one empty string, not as nothing: PrintedText passes it on and
    // ImprimirClick needs it to tell where a paragraph ends.
    if (!current.isEmpty() || lines.empty()) lines.push_back(current);
    return lines;
}

}  // namespace

// Builds the window without running a check: until the first Follow the report is empty and the
// list has blank rows.
TFInstallationCheck::TFInstallationCheck(char decimalSeparator, QWidget* parent, std::string printModule)
    : QDialog(parent),
      ui(std::make_unique<Ui::TFInstallationCheck>()),
      decimalSeparator_(decimalSeparator),
      printModule_(std::move(printModule)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FComprobacion"));
    setFont(WindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // A row's place here is its InputField value: At, Figures and ShowNotes turn one into the
    // other by a plain cast. A row out of order would feed one field's figure to another, and a
    // missing one would leave null pointers in its Box.
    const std::array<std::pair<QLineEdit*, QLabel*>, kBoxCount> boxes{{
        {ui->TambMin, ui->NotaTambMin},
        {ui->TambMax, ui->NotaTambMax},
        {ui->Noct, ui->NotaNoct},
        {ui->Serie, ui->NotaSerie},
        {ui->Ramales, ui->NotaRamales},
        {ui->SeguidoresUsados, ui->NotaSeguidoresUsados},
        {ui->Ki, ui->NotaKi},
        {ui->Seguidores, ui->NotaSeguidores},
        {ui->CorrienteSeguidor, ui->NotaCorrienteSeguidor},
        {ui->IscSeguidor, ui->NotaIscSeguidor},
        {ui->Fusible, ui->NotaFusible},
    }};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box& box = boxes_[i];
        box.line = boxes[i].first;
        box.note = boxes[i].second;
        // Kept because ShowNotes writes a fault in front of the description. Starting from the
        // designed text each time stops old faults from piling up.
        box.description = box.line->accessibleDescription();
        // Only the user's edits: what the window writes itself is no typing.
        connect(box.line, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // Set by any edit, also one that empties the box. A cleared box therefore stays empty,
            // with its assumption in the note, and is not filled again from the main window.
            boxes_[i].typed = true;
            boxes_[i].figure = ReadUserFigure(text.toStdString(), decimalSeparator_);
            Refresh();
        });
    }
    // The tick has no typed mark of its own: the user's setting stands until Follow sees another
    // module.
    connect(ui->Bifacial, &QCheckBox::toggled, this, [this] { Refresh(); });
    // The boxes of the three groups in one column.
    int captionWidth = 0;
    // Two passes: the widest caption must be known before any is given its width. Captions whose
    // buddy is not a line edit are left out, so they neither widen the column nor are widened.
    const QList<QLabel*> captions = findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Etiqueta")));
    for (const QLabel* caption : captions)
        if (caption->buddy() && caption->buddy()->inherits("QLineEdit"))
            captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : captions)
        if (caption->buddy() && caption->buddy()->inherits("QLineEdit")) caption->setMinimumWidth(captionWidth);

    QTreeWidget* list = ui->Comprobaciones;
    list->setIconSize(kVerdictSize);
    // The rows are made once and reused by every check. Row i shows check i of the report, so a
    // report that is not empty must hold kCheckCount checks.
    for (int i = 0; i < kCheckCount; ++i) new QTreeWidgetItem(list);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    for (const Column column : {VerdictColumn, ValueColumn, LimitColumn})
        list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    KeepLightPage(*list, Qt::white);
    connect(list, &QTreeWidget::currentItemChanged, this, &TFInstallationCheck::ShowSelectedSentence);
    // Four lines of the sentence, so that the list does not move under it.
    ui->Explicacion->setMinimumHeight(4 * fontMetrics().lineSpacing() + 2 * ui->Explicacion->margin() + 4);

    const qreal pixelRatio = devicePixelRatioF();
    const std::pair<QPushButton*, const char*> buttons[] = {
        {ui->Copiar, "copy"}, {ui->Imprimir, "printer"}, {ui->GuardarPdf, "save_pdf"}, {ui->Cerrar, "check"}};
    for (const auto& [button, picture] : buttons)
        button->setIcon(QIcon(PicturePixmap(picture, kButtonPictureSize, pixelRatio)));
    connect(ui->Copiar, &QPushButton::clicked, this, &TFInstallationCheck::CopiarClick);
    connect(ui->Imprimir, &QPushButton::clicked, this, &TFInstallationCheck::ImprimirClick);
    connect(ui->GuardarPdf, &QPushButton::clicked, this, &TFInstallationCheck::GuardarPdfClick);
    connect(ui->Cerrar, &QPushButton::clicked, this, &QDialog::close);

    // Keys typed into a box restart the wait, as in the main window, so a
    // figure typed at a normal pace is spoken once, after its last key.
    announcement_ = new Announcement(*this);
    for (Box& box : boxes_) announcement_->Watch(*box.line);
    announcement_->Watch(*ui->Bifacial);
    // No slot hangs on this timer; RunCheck only asks whether it is still active, to tell a change
    // within a burst from the first of a new one. Its interval is the announcement's own quiet
    // time, so both use the same measure of a pause.
    burst_ = new QTimer(this);
    burst_->setSingleShot(true);
    burst_->setInterval(Announcement::kQuietMs);

    // The size is cut to the screen before centring, as rect() must already be the final one. On a
    // free area of 1920 x 1040 at the origin, a window of 900 x 700 goes to (959 - 449, 519 - 349)
    // = (510, 170).
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        resize(size().boundedTo(available.size()));
        move(available.center() - rect().center());
    }
    ui->Serie->setFocus();
}

// Defined here, where the generated Ui class is complete: the header only declares it, and the
// unique_ptr could not delete it there.
TFInstallationCheck::~TFInstallationCheck() = default;

// Both comparisons must come before choice_ is overwritten. An entry is told by its text alone:
// the same text again, as after a mere recalculation, keeps what the user typed in the extra data.
void TFInstallationCheck::Follow(const MainWindowChoice& choice) {
    const bool newInverter = choice.inverterText != choice_.inverterText;
    const bool newModule = choice.moduleText != choice_.moduleText;
    choice_ = choice;
    // The extra data belong to their entry: another entry starts from its own.
    for (const InputField field : {InputField::Trackers, InputField::CurrentPerTracker,
                                   InputField::ShortCircuitPerTracker})
        if (newInverter) At(field).typed = false;
    if (newModule) {
        for (const InputField field : {InputField::Noct, InputField::SeriesFuse}) At(field).typed = false;
        // Without the blocker, setChecked would emit toggled and run a check halfway, with the new
        // choice but the old names still on show. The Refresh at the end does the work once.
        const QSignalBlocker programmatic(ui->Bifacial);
        ui->Bifacial->setChecked(choice_.moduleExtras && choice_.moduleExtras->bifacial);
    }
    ui->Inversor->setText(choice_.inverter ? choice_.inverterText : QStringLiteral("(ninguno)"));
    ui->Modulo->setText(choice_.module ? choice_.moduleText : QStringLiteral("(ninguno)"));
    Refresh();
}

// The filling comes first because the check reads the boxes. It cannot call itself again: setText
// from code does not emit textEdited, the signal the boxes are connected to.
void TFInstallationCheck::Refresh() {
    Guarded([this] {
        FillFollowingBoxes();
        RunCheck();
    });
}

// Takes the figure stored with each box and does not read the text again, so a value written by
// the window reaches the check as the number it was.
InstallationFigures TFInstallationCheck::Figures() const {
    InstallationFigures figures;
    for (std::size_t i = 0; i < boxes_.size(); ++i) figures.fields[i] = boxes_[i].figure;
    figures.bifacial = ui->Bifacial->isChecked();
    return figures;
}

// The boxes the user has not typed in, from the main window: the site so
// that the cells reach the main window's panel temperatures (the record low
// at dawn is the cells' lowest; the hottest day's ambient is what heats them
// in the sun to Tmax), the layout from its results, the extra data from an
// own entry's.
void TFInstallationCheck::FillFollowingBoxes() {
    // With half a pair there is nothing to derive from, so the boxes keep what they last held;
    // RunCheck empties the report in the same case.
    if (!choice_.inverter || !choice_.module) return;
    const InverterRecord& inverter = *choice_.inverter;
    const auto set = [this](InputField field, const QString& text, const UserFigure& figure) {
        Box& box = At(field);
        if (box.typed) return;
        // The text is written only when it differs, since setText moves the cursor and drops the
        // selection and the undo history. The figure is stored in either case, as the same text
        // can come with another figure.
        if (box.line->text() != text) box.line->setText(text);
        box.figure = figure;
    };
    // A figure the window writes, in the user's separator; none is an empty box.
    const auto figure = [this](const std::optional<double>& value) {
        return value ? QString::fromStdString(UserFigureText(*value, decimalSeparator_)) : QString();
    };
    const auto follow = [&](InputField field, const std::optional<double>& value) {
        set(field, figure(value), value ? UserFigure::Number(*value) : UserFigure{});
    };

    // A component without extra data counts as one with none of them given: its boxes are emptied,
    // which also clears what the previous entry had left there.
    const InverterExtras own = choice_.inverterExtras.value_or(InverterExtras{});
    const ModuleExtras ownModule = choice_.moduleExtras.value_or(ModuleExtras{});
    follow(InputField::Trackers, own.trackers);
    follow(InputField::CurrentPerTracker, own.maxCurrentPerTrackerA);
    follow(InputField::ShortCircuitPerTracker, own.maxShortCircuitPerTrackerA);
    follow(InputField::Noct, ownModule.noctC);
    follow(InputField::SeriesFuse, ownModule.maxSeriesFuseA);

    // What the boxes hold now decides the rest.
    const InstallationInput typed = InstallationInputFrom(Figures(), decimalSeparator_);
    const double trackers = typed.inverter.trackers.value_or(inverter.inputCount);
    const double noct = typed.module.noctC.value_or(kAssumedNoctC);

    // Placeholders show what holds while a box is empty, and ShowNotes quotes those of the NOCT
    // and Ki, so they must be set before it runs. The current is shared out evenly: 30 A over 2
    // trackers shows 15; with no trackers it stays blank and nothing is divided by zero.
    At(InputField::Trackers).line->setPlaceholderText(figure(inverter.inputCount));
    At(InputField::CurrentPerTracker)
        .line->setPlaceholderText(trackers > 0 ? figure(inverter.maxDcCurrentA / trackers) : QString());
    At(InputField::Noct).line->setPlaceholderText(figure(kAssumedNoctC));
    At(InputField::Ki).line->setPlaceholderText(figure(kDefaultKi));

    // The main window's Tmin text as it stands, with the figure it gave there.
    const std::optional<double>& tMin = choice_.sizing.tMinConverted;
    set(InputField::AmbientMin, choice_.tMinText,
        tMin                                             ? UserFigure::Number(*tMin)
        : BlankFigureText(choice_.tMinText.toStdString()) ? UserFigure{}
                                                          : UserFigure::NoNumber());
    const std::optional<double>& tMax = choice_.sizing.tMaxConverted;
    // Turns a cell temperature back into an ambient one. NOCT is the cell's temperature at 800
    // W/m² and 20 °C of ambient; its rise is scaled to 1000 W/m². With a NOCT of 45 the rise is 25
    // / 800 * 1000 = 31.25, so a Tmax of 70 gives 38.75. Another NOCT typed in the window
    // therefore moves this box while it follows.
    follow(InputField::AmbientMax, tMax ? std::optional<double>(*tMax - (noct - 20) / 800 * 1000) : std::nullopt);

    const SizingResult& result = choice_.result;
    // A calculation that is not valid, or allows not even one module in series, offers no layout:
    // the two boxes taken from it are left empty.
    const bool sized = result.valid && result.seriesMax >= 1;
    follow(InputField::ModulesPerString, sized ? std::optional<double>(result.seriesMax) : std::nullopt);
    // Rounded down, so that the share of each tracker is a whole number of strings, but not below
    // one: 7 strings on 2 trackers give 3, and 1 string on 2 trackers gives 0.5, which becomes 1.
    follow(InputField::StringsPerTracker,
           sized && trackers >= 1 ? std::optional<double>(std::max(1.0, std::floor(result.parallelMax / trackers)))
                                  : std::nullopt);
    follow(InputField::TrackersUsed, trackers >= 1 ? std::optional<double>(trackers) : std::nullopt);
    // Ki has a default, so its box is empty only after the user has cleared it; ShowNotes then
    // names the value taken.
    follow(InputField::Ki, kDefaultKi);
}

void TFInstallationCheck::RunCheck() {
    // Copied before verdicts_ is rebuilt: it is what a new burst is measured against. It is empty
    // on the first check and after a time without a pair, and then nothing is announced.
    const std::vector<std::optional<Verdict>> before = verdicts_;
    if (!choice_.inverter || !choice_.module) {
        report_ = InstallationReport{};
    } else {
        report_ = CheckInstallation(*choice_.inverter, *choice_.module,
                                    InstallationInputFrom(Figures(), decimalSeparator_), decimalSeparator_);
    }
    verdicts_.clear();
    for (const InstallationCheck& check : report_.checks) verdicts_.push_back(check.verdict);
    ShowNotes();
    ShowChecks();
    if (!before.empty()) {
        // The starting verdicts are taken only at the first change of a burst; each later change
        // merely restarts the wait. If a check is correct, turns wrong at the first digit and
        // becomes a warning at the second, the second is compared with correct, not with the
        // passing wrong.
        if (!burst_->isActive()) burstStart_ = before;
        burst_->start();
        AnnounceChanges();
    }
}

// Beside each box: its fault, else where its figure comes from while it
// follows the main window, or what is assumed while it is empty.
void TFInstallationCheck::ShowNotes() {
    const std::optional<InverterExtras>& ownInverter = choice_.inverterExtras;
    const std::optional<ModuleExtras>& ownModule = choice_.moduleExtras;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        Box& box = boxes_[i];
        const auto field = static_cast<InputField>(i);
        QString fault;
        // If a field has several faults, the last one in the report is shown.
        for (const InputFault& f : report_.faults)
            if (f.field == field) fault = FaultBesideField(f);
        QString note;
        const bool empty = box.line->text().trimmed().isEmpty();
        // Two kinds of note: for the site and the layout, where the figure comes from until the
        // user types; for the others, what is assumed or missing while the box is empty, whoever
        // emptied it.
        switch (field) {
            case InputField::AmbientMin:
                if (!box.typed) note = QStringLiteral("la Tmin de la ventana principal");
                break;
            case InputField::AmbientMax:
                if (!box.typed) note = QStringLiteral("células a la Tmax de la ventana principal");
                break;
            case InputField::Noct:
                if (empty) note = QStringLiteral("supuesto: %1 °C").arg(box.line->placeholderText());
                break;
            case InputField::ModulesPerString:
                if (!box.typed) note = QStringLiteral("la serie máxima del cálculo");
                break;
            case InputField::StringsPerTracker:
                if (!box.typed) note = QStringLiteral("el paralelo máx. del cálculo repartido");
                break;
            case InputField::TrackersUsed:
                if (!box.typed) note = QStringLiteral("todos los seguidores");
                break;
            case InputField::Ki:
                if (empty) note = QStringLiteral("se toma %1").arg(box.line->placeholderText());
                break;
            case InputField::Trackers:
                if (empty) note = QStringLiteral("supuesto: uno por entrada");
                break;
            case InputField::CurrentPerTracker:
                if (empty) note = QStringLiteral("estimación: corriente máxima ÷ seguidores");
                break;
            case InputField::ShortCircuitPerTracker:
            case InputField::SeriesFuse:
                if (empty) note = QStringLiteral("sin dato: véase la hoja de datos");
                break;
        }
        // These five boxes are filled only from an own entry's data, so text the user has not
        // typed must come from there. It cannot displace a note chosen above, as theirs need an
        // empty box.
        const bool fromOwn = !box.typed && !empty &&
                             ((ownInverter && (field == InputField::Trackers || field == InputField::CurrentPerTracker ||
                                               field == InputField::ShortCircuitPerTracker)) ||
                              (ownModule && (field == InputField::Noct || field == InputField::SeriesFuse)));
        if (fromOwn) note = QStringLiteral("del componente propio");
        const QString shown = fault.isEmpty() ? note : fault;
        if (box.note->text() != shown) box.note->setText(shown);
        QPalette palette = box.note->palette();
        // Set on every pass, so that the red goes away together with the fault.
        palette.setColor(QPalette::WindowText, fault.isEmpty() ? QApplication::palette(box.note).color(QPalette::PlaceholderText)
                                                               : QColor(0xB0, 0x10, 0x10));
        box.note->setPalette(palette);
        // A screen reader hears the fault with the box.
        box.line->setAccessibleDescription(fault.isEmpty() ? box.description
                                                           : fault + QStringLiteral(". ") + box.description);
        // An empty text removes the tip of a fault already put right.
        box.line->setToolTip(fault);
    }
}

void TFInstallationCheck::ShowChecks() {
    QTreeWidget* list = ui->Comprobaciones;
    const bool any = !report_.checks.empty();
    list->setEnabled(any);
    const qreal pixelRatio = devicePixelRatioF();
    for (int i = 0; i < kCheckCount; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Without a pair the rows are blanked, not removed, so that a later check finds all of
        // them in place.
        if (!any) {
            for (int column = 0; column < list->columnCount(); ++column) item->setText(column, QString());
            item->setIcon(VerdictColumn, QIcon());
            continue;
        }
        const InstallationCheck& check = report_.checks[static_cast<std::size_t>(i)];
        const std::string limit = CheckLimitText(check, decimalSeparator_);
        item->setText(VerdictColumn, VerdictText(check.verdict));
        item->setIcon(VerdictColumn,
                      check.verdict ? QIcon(PicturePixmap(kVerdictPictures[static_cast<int>(*check.verdict)],
                                                          kVerdictSize, pixelRatio))
                                    : QIcon());
        item->setText(TitleColumn, FromUtf8(CheckTitle(check.id)));
        item->setText(ValueColumn, check.value ? FromUtf8(CheckValueText(check, decimalSeparator_)) : QStringLiteral("—"));
        item->setText(LimitColumn, limit.empty() ? QStringLiteral("—") : FromUtf8(limit));
        const QString sentence = FromUtf8(check.sentence);
        for (int column = 0; column < list->columnCount(); ++column) item->setToolTip(column, sentence);
        item->setData(TitleColumn, Qt::AccessibleDescriptionRole, sentence);
        // The dash means little when read aloud, so a screen reader is given words for a missing
        // verdict.
        item->setData(VerdictColumn, Qt::AccessibleTextRole,
                      check.verdict ? VerdictText(check.verdict) : QStringLiteral("sin veredicto"));
    }
    // On opening, the first check that is not correcto is selected.
    if (any && !shown_) {
        shown_ = true;
        int first = 0;
        for (int i = 0; i < kCheckCount; ++i) {
            // A check without a verdict also compares as different from Correct and can be the one
            // selected. If all are correct, the first row is.
            if (report_.checks[static_cast<std::size_t>(i)].verdict != Verdict::Correct) {
                first = i;
                break;
            }
        }
        list->setCurrentItem(list->topLevelItem(first));
    }
    // Called here as well as from the list's signal: a new check can change the sentence of the
    // selected row while the selection itself stays, and then no signal comes.
    ShowSelectedSentence();

    // The counts, and the sizing's own figures for the same cell temperatures.
    if (!any) {
        ui->Resumen->setText(QStringLiteral("Elija un inversor y un módulo en la ventana principal."));
        ui->Diseno->clear();
        return;
    }
    // Indexed by the value of Verdict, like the pictures; a check without a verdict has no index
    // and is counted apart.
    int counts[4] = {0, 0, 0, 0};
    int withoutVerdict = 0;
    for (const InstallationCheck& check : report_.checks) {
        if (check.verdict) {
            ++counts[static_cast<int>(*check.verdict)];
        } else {
            ++withoutVerdict;
        }
    }
    QStringList parts;
    // Leaves out what counts zero and picks the singular for one: 8, 1, 1 and 0 give "8 correctas,
    // 1 con aviso, 1 incorrecta".
    const auto count = [&parts](int n, const char* one, const char* many) {
        if (n > 0) parts << QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
    };
    count(counts[static_cast<int>(Verdict::Correct)], "correcta", "correctas");
    count(counts[static_cast<int>(Verdict::Warning)], "con aviso", "con aviso");
    count(counts[static_cast<int>(Verdict::Wrong)], "incorrecta", "incorrectas");
    count(counts[static_cast<int>(Verdict::NoData)], "sin dato", "sin dato");
    count(withoutVerdict, "sin veredicto (revise los datos)", "sin veredicto (revise los datos)");
    QString summary = QStringLiteral("Comprobaciones: ") + parts.join(QStringLiteral(", ")) + u'.';
    if (AnyWrong(report_)) summary += QStringLiteral(" Esta disposición no se debe montar.");
    ui->Resumen->setText(summary);

    // The cell temperatures are optional and are read without a further test below, so both must
    // be present here.
    if (report_.sizingRun && report_.cellMinC && report_.cellMaxC) {
        const SizingDisplay sizing = DisplaySizing(report_.sizing, decimalSeparator_);
        const auto temperature = [this](double value) {
            return QString::fromStdString(FigureText(value, 1, decimalSeparator_));
        };
        QString text = QStringLiteral("Cálculo del programa con las células a %1 y %2 °C: ")
                           .arg(temperature(*report_.cellMinC), temperature(*report_.cellMaxC));
        // The sizing's texts are in Windows-1252, unlike the check's, which are UTF-8; the wrong
        // conversion would spoil any accented letter.
        text += report_.sizing.HasResult()
                    ? QStringLiteral("serie mínima %1, serie máxima %2, paralelo máx. %3, paneles máx. %4.")
                          .arg(FromWindows1252(sizing.seriesMinText), FromWindows1252(sizing.seriesMaxText),
                               FromWindows1252(sizing.parallelMaxText), FromWindows1252(sizing.panelsMaxText))
                    : QStringLiteral("sin resultados.");
        ui->Diseno->setText(text);
    } else {
        ui->Diseno->setText(QStringLiteral("Cálculo del programa: falta la temperatura ambiente."));
    }
}

void TFInstallationCheck::ShowSelectedSentence() {
    const QTreeWidgetItem* item = ui->Comprobaciones->currentItem();
    // The cast only satisfies the list's signature; the item is not changed.
    const int row = item ? ui->Comprobaciones->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
    // The range matters when the pair has gone: a row can still be current while the report is
    // empty, and the sentence is then cleared.
    const QString text = row >= 0 && static_cast<std::size_t>(row) < report_.checks.size()
                             ? FromUtf8(CheckTitle(report_.checks[static_cast<std::size_t>(row)].id)) +
                                   QStringLiteral(". ") + FromUtf8(report_.checks[static_cast<std::size_t>(row)].sentence)
                             : QString();
    if (ui->Explicacion->text() != text) ui->Explicacion->setText(text);
}

// The verdicts that differ from those at the start of the burst, in words:
// "Corriente por seguidor: aviso." A burst that ends where it began says
// how the checks stand, not nothing, as it may have said a change before.
void TFInstallationCheck::AnnounceChanges() {
    QStringList changed;
    for (std::size_t i = 0; i < report_.checks.size(); ++i) {
        const std::optional<Verdict> was = i < burstStart_.size() ? burstStart_[i] : std::nullopt;
        // The indexes agree because RunCheck has just rebuilt verdicts_ from these same checks, in
        // their order. A check with no counterpart at the start of the burst counts as changed.
        if (i < burstStart_.size() && was == verdicts_[i]) continue;
        const InstallationCheck& check = report_.checks[i];
        changed << FromUtf8(CheckTitle(check.id)) + QStringLiteral(": ") +
                       (check.verdict ? VerdictText(check.verdict) : QStringLiteral("sin veredicto")) + u'.';
    }
    if (changed.isEmpty() && verdicts_.size() == burstStart_.size()) {
        announcement_->Say(ui->Resumen->text());
        return;
    }
    // Many at once (another pair, a layout typed anew): the counts instead.
    if (changed.size() > 3) {
        announcement_->Say(ui->Resumen->text());
        return;
    }
    announcement_->Say(changed.join(u' '));
}

// Copying, printing and the PDF all start from this text, so a change to it reaches all three. It
// is empty while there is no report.
QString TFInstallationCheck::Text() const {
    if (report_.checks.empty()) return QString();
    return FromUtf8(InstallationText(report_, choice_.inverterText.toStdString(), choice_.moduleText.toStdString(),
                                     decimalSeparator_));
}

std::vector<std::string> TFInstallationCheck::PrintedText() const {
    std::vector<std::string> lines;
    // Empty lines inside the text are kept, as they part its paragraphs; those at the end are
    // dropped below. An empty text therefore gives no lines at all.
    for (const QString& line : Text().split(u'\n')) {
        for (const QString& part : Wrapped(line, kPrintedLineLength)) lines.push_back(part.toStdString());
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void TFInstallationCheck::CopiarClick() {
    Guarded([this] {
        const QString text = Text();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        // setText reports no failure, so the clipboard is read back: a text that differs is the
        // only sign that the copy did not succeed.
        if (clipboard->text() != text)
            Fail(QStringLiteral("No se ha podido copiar la comprobación al portapapeles."));
    });
}

void TFInstallationCheck::ImprimirClick() {
    Guarded([this] {
        // Through the report's printing: a paragraph's first line as a
        // title, the rest as its detail lines.
        std::vector<TreeLine> lines;
        // True at the start and after each empty line, which is itself not printed. The lines "A",
        // "b", "", "C" go out at levels 0, 1 and 0. Only the first printed line of a paragraph is
        // a title, so the rest of a wrapped title is printed as a detail line.
        bool paragraphStart = true;
        for (std::string& line : PrintedText()) {
            if (line.empty()) {
                paragraphStart = true;
                continue;
            }
            lines.push_back(TreeLine{std::move(line), paragraphStart ? 0 : 1});
            paragraphStart = false;
        }
        const char* module = printModule_.empty() ? nullptr : printModule_.c_str();
        if (const std::optional<QString> error = PrintReportLines(lines, module)) Fail(*error);
    });
}

std::optional<QString> TFInstallationCheck::WritePdf(const QString& path) const {
    return WritePdfFile(path, QStringLiteral("Comprobación de la instalación"), Text());
}

void TFInstallationCheck::GuardarPdfClick() {
    Guarded([this] {
        const QString suggested = QDir::home().filePath(QStringLiteral("Comprobación de la instalación.pdf"));
        QString path = ChooseFileToSave(this, QStringLiteral("Guardar la comprobación en PDF"), suggested,
                                        QStringLiteral("Documentos PDF (*.pdf)"));
        if (path.isEmpty()) return;
        // Only a name without a suffix is completed: "informe" becomes "informe.pdf", while
        // "informe.txt" is written under that name.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
        if (const std::optional<QString> error = WritePdf(path)) Fail(*error);
    });
}
