#include "ui/Principal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "app/Version.h"
#include "own/DisplayText.h"
#include "own/OwnStore.h"
#include "report/report.h"
#include "sizing/results_in_words.h"
#include "sizing/sizing_display.h"
#include "ui/Ampliacion.h"
#include "ui/Application.h"
#include "ui/Componentes.h"
#include "ui/InstallationCheck.h"
#include "ui/FileDialogs.h"
#include "ui/Look.h"
#include "ui/ScreenReader.h"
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

// The light grey of the results block's page.
constexpr QColor kResultsPage(240, 240, 240);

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

// The local files of a drop that are own components' files, by extension.
QStringList ComponentFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (url.isLocalFile() && (suffix == u"pan" || suffix == u"ond" || suffix == u"tsv"))
            paths << url.toLocalFile();
    }
    return paths;
}

// Fills a list anew in one call: the texts in catalogue order (see
// CombinedList), then the first entry whose whole text is the default,
// letters compared without regard to case (none selected if there is
// none), then the entry listed as `kept`, if it is still there. None of it
// is a change of the user's.
template <typename Record>
void FillList(QComboBox& list, const CombinedList<Record>& entries, std::string_view defaultText,
              const std::optional<std::string>& kept = std::nullopt) {
    const QSignalBlocker programmatic(&list);
    list.clear();
    list.addItems(entries.Texts());
    if (entries.HasOwn()) list.insertSeparator(static_cast<int>(entries.builtIn));
    list.setCurrentIndex(list.findText(FromWindows1252(defaultText), Qt::MatchFixedString));
    if (const int at = kept ? entries.Find(*kept) : -1; at >= 0) list.setCurrentIndex(entries.RowOf(at));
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
    : TFPrincipal(nullptr, catalogue, std::move(calculation), parent) {}

TFPrincipal::TFPrincipal(OwnStore& store, QWidget* parent)
    : TFPrincipal(store, Calculation(&CalculateSizing), parent) {}

TFPrincipal::TFPrincipal(OwnStore& store, Calculation calculation, QWidget* parent)
    : TFPrincipal(&store, store.View(), std::move(calculation), parent) {}

TFPrincipal::TFPrincipal(OwnStore* store, const CatalogueView& catalogue, Calculation calculation, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TFPrincipal>()),
      store_(store),
      catalogue_(catalogue),
      lists_(ListsOf(catalogue, store)),
      calculation_(std::move(calculation)),
      decimalSeparator_(DecimalSeparatorFor(QLocale())) {
    // The window from its layout: a fixed single border, minimise and close
    // boxes, no maximise box, centred on the screen.
    ui->setupUi(this);
    PresentAsWindow(QStringLiteral("TFPrincipal"));
    announcement_ = new Announcement(*this);
    // Read with the window's name when it opens: the keys of the picture
    // buttons, which take no focus, and of the windows the keyboard opens.
    setAccessibleDescription(QStringLiteral(
        "F1: informe detallado. F2: página web de Quirvel. F3: comprobación de la instalación."));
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
    // The results block keeps a light page of its own, so that navy, green
    // and red read as designed on a dark desktop too.
    KeepLightPage(*ui->Bevel1, kResultsPage);
    for (QLabel* label : {ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->LMinimo, ui->LMaximo, ui->LRamas,
                          ui->LPaneles})
        KeepLightPage(*label, kResultsPage);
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
    // A space continues a search typed into a list (see SearchKeyPress).
    for (QComboBox* list : {ui->CBInversor, ui->CBModulo}) list->installEventFilter(this);
    // A key pressed in an input holds back what a burst of changes will say.
    for (QWidget* input : std::initializer_list<QWidget*>{ui->CBInversor, ui->CBModulo, ui->Emin, ui->Emax, ui->CBPnom})
        announcement_->Watch(*input);

    // The rest of the start-up, in this order.
    // The version text.
    versionPanel->setText(QString::fromLatin1(kVersionText));
    // Both lists, each filled in one call, with their defaults selected.
    FillList(*ui->CBInversor, lists_.inverters, kDefaultInverterText);
    FillList(*ui->CBModulo, lists_.modules, kDefaultModuleText);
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

    if (store_) SetUpOwnComponents();
    SetUpInstallationCheck();
}

TFPrincipal::~TFPrincipal() {
    if (FPrincipal == this) FPrincipal = nullptr;
}

int TFPrincipal::TableIndex(const QComboBox* list) const {
    return list == ui->CBInversor ? lists_.inverters.PositionAt(list->currentIndex())
                                  : lists_.modules.PositionAt(list->currentIndex());
}

void TFPrincipal::OwnEntriesChanged() {
    // The store has already replaced the tables the old view pointed into:
    // the selection is known by the texts kept at the latest calculation.
    const std::optional<std::string> inverter = selectedInverter_;
    const std::optional<std::string> module = selectedModule_;
    catalogue_ = store_->View();
    lists_ = ListsOf(catalogue_, store_);
    FillList(*ui->CBInversor, lists_.inverters, kDefaultInverterText, inverter);
    FillList(*ui->CBModulo, lists_.modules, kDefaultModuleText, module);
    Guarded([this] { Recalculate(); });
}

void TFPrincipal::SetUpOwnComponents() {
    connect(store_, &OwnStore::Changed, this, &TFPrincipal::OwnEntriesChanged);
    for (QComboBox* list : {ui->CBInversor, ui->CBModulo}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ListMenu(list, list->mapToGlobal(at)); });
        // Told to screen readers and in the menu; the lists have no tooltip
        // on screen, where the windows show only their six hints.
        list->setAccessibleDescription(list->accessibleDescription() +
                                       QStringLiteral(". Ctrl+Mayús+C: componentes propios"));
    }
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(shortcut, &QShortcut::activated, this, &TFPrincipal::OpenOwnComponents);
    setAcceptDrops(true);
    setAccessibleDescription(accessibleDescription() + QStringLiteral(" Ctrl+Mayús+C: componentes propios."));
}

// The window opens on the kind of the list that has the focus.
void TFPrincipal::OpenOwnComponents() {
    Guarded([this] {
        ShowOwnComponents(*store_, ui->CBModulo->hasFocus() ? OwnKind::Modules : OwnKind::Inverters, this);
    });
}

void TFPrincipal::ListMenu(QComboBox* list, const QPoint& at) {
    Guarded([this, list, at] {
        const OwnKind kind = list == ui->CBInversor ? OwnKind::Inverters : OwnKind::Modules;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("MenuPropios"));
        QAction* window = menu.addAction(QStringLiteral("Componentes propios…\tCtrl+Mayús+C"));
        QAction* add =
            menu.addAction(kind == OwnKind::Inverters ? QStringLiteral("Añadir inversor…") : QStringLiteral("Añadir módulo…"));
        QAction* import = menu.addAction(QStringLiteral("Importar archivo PVsyst…"));
        menu.addSeparator();
        AddInstallationCheck(menu);
        QAction* chosen = menu.exec(at);
        if (chosen == window) {
            ShowOwnComponents(*store_, kind, this);
        } else if (chosen == add) {
            SelectEntry(kind, AddOwnComponent(*store_, kind, this));
        } else if (chosen == import) {
            ImportFiles(ChooseFilesToOpen(this, QStringLiteral("Importar componentes"),
                                          QStringLiteral("Archivos PVsyst (*.PAN *.pan *.OND *.ond);;Tablas (*.tsv);;Todos (*)")));
        }
    });
}

void TFPrincipal::SetUpInstallationCheck() {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(shortcut, &QShortcut::activated, this, &TFPrincipal::OpenInstallationCheck);
    ui->Bevel1->setAccessibleDescription(QStringLiteral("F3: comprobación de la instalación con estos datos."));
    // The results block and what stands on it: its labels, not the frame
    // behind them, take the click.
    const auto checkMenu = [this](QWidget* widget, const QPoint& at) {
        Guarded([this, widget, at] {
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("MenuComprobacion"));
            AddInstallationCheck(menu);
            menu.exec(widget->mapToGlobal(at));
        });
    };
    // The lists' menu, which the own components bring, offers it among its entries.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->Bevel1, ui->Label3, ui->Label4, ui->Label5,
                                                           ui->Label6, ui->LMinimo, ui->LMaximo, ui->LRamas,
                                                           ui->LPaneles}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [widget, checkMenu](const QPoint& at) { checkMenu(widget, at); });
    }
}

QAction* TFPrincipal::AddInstallationCheck(QMenu& menu) {
    QAction* action = menu.addAction(QStringLiteral("Comprobación de la instalación…\tF3"));
    connect(action, &QAction::triggered, this, &TFPrincipal::OpenInstallationCheck);
    return action;
}

void TFPrincipal::OpenInstallationCheck() {
    Guarded([this] {
        if (!check_) {
            check_ = new TFInstallationCheck(decimalSeparator_, this);
            check_->setAttribute(Qt::WA_DeleteOnClose);
            UpdateInstallationCheck();
        }
        check_->show();
        check_->raise();
        check_->activateWindow();
    });
}

void TFPrincipal::UpdateInstallationCheck() {
    if (!check_) return;
    check_->Follow(ChoiceAt(catalogue_, store_, TableIndex(ui->CBInversor), TableIndex(ui->CBModulo), result_,
                            outcome_, ui->Emin->text()));
}

void TFPrincipal::ImportFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const auto [kind, listText] = ImportOwnComponents(*store_, paths, this);
    SelectEntry(kind, listText);
}

void TFPrincipal::SelectEntry(OwnKind kind, const std::string& listText) {
    if (listText.empty()) return;
    const bool inverters = kind == OwnKind::Inverters;
    const int index = inverters ? lists_.inverters.Find(listText) : lists_.modules.Find(listText);
    if (index < 0) return;
    if (inverters) {
        ui->CBInversor->setCurrentIndex(lists_.inverters.RowOf(index));
    } else {
        ui->CBModulo->setCurrentIndex(lists_.modules.RowOf(index));
    }
}

void TFPrincipal::dragEnterEvent(QDragEnterEvent* event) {
    if (store_ && !ComponentFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFPrincipal::dropEvent(QDropEvent* event) {
    const QStringList paths = ComponentFiles(event->mimeData());
    if (!store_ || paths.isEmpty()) return;
    event->acceptProposedAction();
    // After the drop has ended: the import may ask questions in windows of
    // its own, which the dragging program must not wait for.
    QTimer::singleShot(0, this, [this, paths] { Guarded([this, &paths] { ImportFiles(paths); }); });
}

void TFPrincipal::CBInversorChange() {
    Guarded([this] {
        Recalculate();
        // The results of what the user changed are spoken; the start-up's are
        // read with the window.
        // A list's new entry is said before them: the list only says it when
        // it gets the focus.
        if (startingUp_) return;
        const auto* list = qobject_cast<const QComboBox*>(sender());
        announcement_->Say(list != nullptr ? list->currentText() + QStringLiteral(". ") + spokenResults_
                                           : spokenResults_);
    });
}

void TFPrincipal::Recalculate() {
    SizingInputs inputs;
    inputs.inverterIndex = TableIndex(ui->CBInversor);
    inputs.moduleIndex = TableIndex(ui->CBModulo);
    selectedInverter_ = EntryText(catalogue_.inverters, inputs.inverterIndex);
    selectedModule_ = EntryText(catalogue_.modules, inputs.moduleIndex);
    inputs.tMinText = ToWindows1252(ui->Emin->text());
    inputs.tMaxText = ToWindows1252(ui->Emax->text());
    inputs.useNominalPower = ui->CBPnom->isChecked();
    const SizingDisplay display = calculation_(inputs, result_, catalogue_, decimalSeparator_);
    outcome_ = display.outcome;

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
    }

    // A screen reader reads each figure with its caption ("Serie mínima: 6")
    // and in words what red or a dash means on screen; all four are spoken
    // after a change.
    const ResultsInWords words = DescribeSizing(display);
    const std::array<const std::string*, 4> spoken{&words.seriesMin, &words.seriesMax, &words.parallelMax,
                                                   &words.panelsMax};
    QStringList names;
    for (std::size_t i = 0; i < results.size(); ++i) {
        names << results[i].caption->text() + u' ' + QString::fromStdString(*spoken[i]);
        results[i].label->setAccessibleName(names.back());
    }
    spokenResults_ = words.noResult.empty()
                         ? names.join(QStringLiteral(". ")) + u'.'
                         : QStringLiteral("Sin resultados: ") + QString::fromStdString(words.noResult) + u'.';
    UpdateInstallationCheck();
}

bool TFPrincipal::EminKeyPress(const QKeyEvent& key) const {
    if (!TypesCharacter(key)) return true;
    const QString text = key.text();
    return std::all_of(text.begin(), text.end(), IsTemperatureCharacter);
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->Emin || watched == ui->Emax))
        return !EminKeyPress(static_cast<const QKeyEvent&>(*event));  // true: the box never sees the key
    if (event->type() == QEvent::KeyPress && (watched == ui->CBInversor || watched == ui->CBModulo))
        return SearchKeyPress(*static_cast<QComboBox*>(watched), static_cast<const QKeyEvent&>(*event));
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

// The focus shows on the list from the start, as after a Tab: styles draw
// it only in a window that has seen the keyboard move the focus, and the
// window's first activation is not such a move.
void TFPrincipal::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !focusShown_) {
        focusShown_ = true;
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = focusWidget()) focus->update();
    }
}

// Typing in a closed list finds the entry beginning with what was typed, as
// the toolkit does; but the toolkit opens the list on a space, so "Mitsubishi
// H..." could not be typed. While a search is under way (the previous
// character typed within the keyboard input interval) a space is part of it.
bool TFPrincipal::SearchKeyPress(QComboBox& list, const QKeyEvent& key) {
    const bool plain = (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    const QString text = key.text();
    if (!plain || text.isEmpty() || !text.at(0).isPrint()) {
        searchTyped_.invalidate();
        return false;
    }
    const bool searching = searchTyped_.isValid() && searchTyped_.elapsed() < QApplication::keyboardInputInterval();
    searchTyped_.start();
    if (key.key() != Qt::Key_Space || !searching) return false;
    // The list's own search, on its pop-up's view, with the space added.
    QAbstractItemView* view = list.view();
    view->setCurrentIndex(list.model()->index(list.currentIndex(), list.modelColumn(), list.rootModelIndex()));
    view->keyboardSearch(text);
    if (view->currentIndex().row() != list.currentIndex()) list.setCurrentIndex(view->currentIndex().row());
    return true;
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
