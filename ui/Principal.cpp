#include "ui/Principal.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QUrl>
#include <algorithm>
#include <array>
#include <span>

#include "report/report.h"
#include "ui/Ampliacion.h"
#include "ui/Application.h"
#include "ui/DisplayText.h"
#include "ui/Look.h"
#include "ui_Principal.h"

using namespace tesvana;

TFPrincipal* FPrincipal = nullptr;

namespace {

// Labels take the size of their text: a right-aligned one keeps its right
// edge and grows to the left, the others keep their left edge.
void FitToText(QLabel& label) {
    const QRect designed = label.geometry();
    const QSize text = label.sizeHint();
    const int left = (label.alignment() & Qt::AlignRight) ? designed.x() + designed.width() - text.width()
                                                          : designed.x();
    label.setGeometry(left, designed.y(), text.width(), text.height());
}

void SetColour(QLabel& label, ResultColour colour) {
    const Rgb rgb = ToRgb(colour);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(rgb.red, rgb.green, rgb.blue));
    label.setPalette(palette);
}

// Whether a line edit would insert the key's text: the toolkit's own rule.
// Keys with no text, or whose text is a control character (Tab, Return,
// Backspace, Ctrl+V...), type nothing and do their own work.
bool TypesCharacter(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate();
}

bool IsTemperatureCharacter(QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; }

template <typename Record>
QStringList ListTexts(std::span<const Record> records) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(records.size()));
    for (const Record& record : records) texts.append(FromWindows1252(ListText(record)));
    return texts;
}

}  // namespace

// Shows an error escaping a handler and carries on; during the start-up the
// error is kept instead, for the constructor to rethrow.
template <typename Handler>
void TFPrincipal::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        if (!startingUp_) {
            ShowError(ErrorText(std::current_exception()));
        } else if (!startUpError_) {
            startUpError_ = std::current_exception();
        }
    }
}

TFPrincipal::TFPrincipal(QWidget* parent)
    : TFPrincipal(BuiltInCatalogue(), Calculation(&CalculateSizing), parent) {}

TFPrincipal::TFPrincipal(const CatalogueView& catalogue, Calculation calculation, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TFPrincipal>()),
      catalogue_(catalogue),
      calculation_(std::move(calculation)),
      decimalSeparator_(DecimalSeparatorFor(QLocale())) {
    // The window from its layout: a fixed single border, minimise and close
    // boxes, no maximise box, centred on the screen.
    ui->setupUi(this);
    setFont(WindowFont());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    const qreal pixelRatio = devicePixelRatioF();
    ui->Image1->setPixmap(PicturePixmap(kLogoPicture, ui->Image1->size(), pixelRatio));
    ui->SpeedButton1->setIcon(QIcon(PicturePixmap(kInformationPicture, ui->SpeedButton1->iconSize(), pixelRatio)));
    ui->SpeedButton2->setIcon(QIcon(PicturePixmap(kHomePicture, ui->SpeedButton2->iconSize(), pixelRatio)));

    // Two status bar panels: 52 pixels for the version, the rest for the notice.
    auto* versionPanel = new QLabel(QStringLiteral("V0.0.0"), ui->StatusBar1);
    versionPanel->setObjectName(QStringLiteral("StatusBar1Panel0"));
    versionPanel->setFixedWidth(52);
    auto* noticePanel = new QLabel(QStringLiteral("No se garantiza la validez de los resultados"), ui->StatusBar1);
    noticePanel->setObjectName(QStringLiteral("StatusBar1Panel1"));
    for (QLabel* panel : {versionPanel, noticePanel}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
    }
    ui->StatusBar1->addWidget(versionPanel);
    ui->StatusBar1->addWidget(noticePanel, 1);

    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label != ui->Image1) FitToText(*label);
    }
    for (QLabel* label : {ui->LMinimo, ui->LMaximo, ui->LRamas, ui->LPaneles}) SetColour(*label, ResultColour::Navy);

    // Event bindings: one handler for the five inputs.
    connect(ui->CBInversor, &QComboBox::currentIndexChanged, this, &TFPrincipal::CBInversorChange);
    connect(ui->CBModulo, &QComboBox::currentIndexChanged, this, &TFPrincipal::CBInversorChange);
    connect(ui->Emin, &QLineEdit::textChanged, this, &TFPrincipal::CBInversorChange);
    connect(ui->Emax, &QLineEdit::textChanged, this, &TFPrincipal::CBInversorChange);
    connect(ui->CBPnom, &QCheckBox::toggled, this, &TFPrincipal::CBInversorChange);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TFPrincipal::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TFPrincipal::SpeedButton2Click);
    for (QLineEdit* box : {ui->Emin, ui->Emax}) {
        box->installEventFilter(this);
        // Typed text then always comes as key events, through the filter.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    // Alt+U toggles the check box at once (see eventFilter).
    ui->CBPnom->installEventFilter(this);

    // The rest of the start-up, in this order.
    // The version text.
    versionPanel->setText(ProgramVersionText());
    // Both lists, each filled in one call, with their defaults selected.
    FillList(ui->CBInversor, ListTexts(catalogue_.inverters), kDefaultInverterText);
    FillList(ui->CBModulo, ListTexts(catalogue_.modules), kDefaultModuleText);
    // The temperatures: each is a change, so the first run sees Emax empty.
    // An error in the handler they call ends the start-up there.
    for (const auto& [box, text] : {std::pair{ui->Emin, "-10"}, std::pair{ui->Emax, "70"}}) {
        box->setText(QString::fromLatin1(text));
        if (startUpError_) std::rethrow_exception(startUpError_);
    }
    // Once more with every default in place.
    Recalculate();

    ui->CBInversor->setFocus();
    startingUp_ = false;
    FPrincipal = this;
}

TFPrincipal::~TFPrincipal() {
    if (FPrincipal == this) FPrincipal = nullptr;
}

// The list texts in catalogue order, so a list position is a catalogue
// position; then the first entry whose whole text is the default, letters
// compared without regard to case (none selected if there is none). Neither
// step is a change of the user's.
void TFPrincipal::FillList(QComboBox* list, const QStringList& texts, std::string_view defaultText) {
    const QSignalBlocker programmatic(list);
    list->addItems(texts);
    list->setCurrentIndex(list->findText(FromWindows1252(defaultText), Qt::MatchFixedString));
}

void TFPrincipal::CBInversorChange() {
    Guarded([this] { Recalculate(); });
}

void TFPrincipal::Recalculate() {
    SizingInputs inputs;
    inputs.inverterIndex = ui->CBInversor->currentIndex();
    inputs.moduleIndex = ui->CBModulo->currentIndex();
    inputs.tMinText = ToWindows1252(ui->Emin->text());
    inputs.tMaxText = ToWindows1252(ui->Emax->text());
    inputs.useNominalPower = ui->CBPnom->isChecked();
    const SizingDisplay display = calculation_(inputs, result_, catalogue_, decimalSeparator_);

    // Applied in this order: the button, the colours that are given, the texts.
    struct Result {
        QLabel* label;
        const QLabel* caption;
        const std::optional<ResultColour>& colour;
        const std::string& text;
    };
    const std::array<Result, 4> results{{
        {ui->LMinimo, ui->Label3, display.seriesMinColour, display.seriesMinText},
        {ui->LMaximo, ui->Label4, display.seriesMaxColour, display.seriesMaxText},
        {ui->LRamas, ui->Label5, display.parallelMaxColour, display.parallelMaxText},
        {ui->LPaneles, ui->Label6, display.panelsMaxColour, display.panelsMaxText},
    }};
    ui->SpeedButton1->setEnabled(display.moreInfoEnabled);
    for (const Result& result : results) {
        if (result.colour) SetColour(*result.label, *result.colour);
    }
    for (const Result& result : results) {
        result.label->setText(FromWindows1252(result.text));
        FitToText(*result.label);
        // A screen reader announces the figure with its caption: "Serie mínima: 6".
        result.label->setAccessibleName(result.caption->text() + u' ' + result.label->text());
    }
}

bool TFPrincipal::EminKeyPress(const QKeyEvent& key) const {
    if (!TypesCharacter(key)) return true;
    const QString text = key.text();
    return std::all_of(text.begin(), text.end(), IsTemperatureCharacter);
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->Emin || watched == ui->Emax))
        return !EminKeyPress(static_cast<const QKeyEvent&>(*event));  // true: the box never sees the key
    // The check box's accelerator takes the focus and toggles it at once, as
    // a click does, so the results follow before the next event. The
    // toolkit's own would press the box and click only 100 ms later: after
    // whatever the user did next, such as opening the report, under which
    // the results would then change.
    if (event->type() == QEvent::Shortcut && watched == ui->CBPnom &&
        !static_cast<const QShortcutEvent&>(*event).isAmbiguous()) {
        ui->CBPnom->setFocus(Qt::ShortcutFocusReason);
        ui->CBPnom->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The detailed report of the latest calculation in the report window, shown
// modally. While it is open the main window takes no input, so nothing can
// change the result under it.
void TFPrincipal::SpeedButton1Click() {
    Guarded([this] {
        // A new report window owned by this one, designated by FAmpliacion
        // while it lives and destroyed when its showing ends, or when a step
        // before fails.
        QPointer<TFAmpliacion> window = new TFAmpliacion(this);
        FAmpliacion = window;
        const auto destroy = qScopeGuard([&window] {
            FAmpliacion = nullptr;
            delete window;
        });
        // The report of the two records and the result of the latest
        // calculation, in the user's decimal separator.
        FAmpliacion->SetReport(BuildReportTree(catalogue_.inverters[result_.inverterIndex],
                                               catalogue_.modules[result_.moduleIndex], result_,
                                               decimalSeparator_));
        // Modal; returns when it closes (Cerrar, the close box or the system menu).
        FAmpliacion->exec();
    });
}

void TFPrincipal::SpeedButton2Click() {
    Guarded([] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerAddress))); });  // outcome ignored
}
