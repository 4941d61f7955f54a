#include "ui/Ampliacion.h"

#include <cups/cups.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTreeWidget>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "ui/Application.h"
#include "ui/DisplayText.h"
#include "ui/Look.h"
#include "ui_Ampliacion.h"

using namespace tesvana;

TFAmpliacion* FAmpliacion = nullptr;

namespace {

inline constexpr const char* kPrinterPicture = "printer";
inline constexpr const char* kCopyPicture = "copy";
inline constexpr const char* kCheckPicture = "check";

// An error for the standard error display; its text is Windows-1252, like
// every error text the display reads.
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(ToWindows1252(text)); }

// Shows an error escaping a handler; the window stays open.
template <typename Handler>
void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
    }
}

// A button picture with its greyed variant for the disabled state: the
// picture's grey levels, lightened, with its own transparency.
QIcon ButtonIcon(const char* picture, QSize size, qreal pixelRatio) {
    const QPixmap normal = PicturePixmap(picture, size, pixelRatio);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = 112 + qGray(line[x]) / 2;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    QPixmap disabled = QPixmap::fromImage(grey);
    disabled.setDevicePixelRatio(pixelRatio);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}

// The tree's connecting lines and its plus and minus boxes, drawn as the
// classic Windows tree does; everything else in the application's style.
class TreeLinesStyle : public QProxyStyle {
public:
    TreeLinesStyle() : lines_(QStyleFactory::create(QStringLiteral("Windows"))) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorBranch && lines_) {
            lines_->drawPrimitive(element, option, painter, widget);
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

private:
    std::unique_ptr<QStyle> lines_;
};

// ---- Printing -----------------------------------------------------------

// Dots per inch of a resolution text: "300dpi", "600x300dpi" (the second
// number is the vertical one), "118dpcm"; 0 for anything else.
int DotsPerInch(QString text) {
    const bool perCm = text.endsWith(QLatin1String("dpcm"));
    if (!perCm && !text.endsWith(QLatin1String("dpi"))) return 0;
    text.chop(perCm ? 4 : 3);
    bool ok = false;
    const int dots = text.section(QLatin1Char('x'), -1).toInt(&ok);
    if (!ok || dots <= 0) return 0;
    return perCm ? static_cast<int>(std::lround(dots * 2.54)) : dots;
}

// libcups, loaded when a report is first printed instead of linked: linked,
// it brought nineteen libraries of its own (TLS, Kerberos, Avahi...) into
// every start of the program, which they made slower and 3 MB larger. Qt's
// CUPS plugin has loaded it by the time we print, so this is the very same
// library, with the same last error. Null if it cannot be loaded.
struct CupsLibrary {
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsGetOption) getOption;
    decltype(&::cupsCopyDestInfo) copyDestInfo;
    decltype(&::cupsFindDestDefault) findDestDefault;
    decltype(&::ippGetResolution) getResolution;
    decltype(&::cupsFreeDestInfo) freeDestInfo;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
};
const CupsLibrary* Cups() {
    static const std::optional<CupsLibrary> cups = []() -> std::optional<CupsLibrary> {
        QLibrary library(QStringLiteral("cups"), 2);  // stays loaded
        bool resolved = library.load();
        const auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            resolved = resolved && function != nullptr;
        };
        CupsLibrary c{};
        resolve(c.getNamedDest, "cupsGetNamedDest");
        resolve(c.getOption, "cupsGetOption");
        resolve(c.copyDestInfo, "cupsCopyDestInfo");
        resolve(c.findDestDefault, "cupsFindDestDefault");
        resolve(c.getResolution, "ippGetResolution");
        resolve(c.freeDestInfo, "cupsFreeDestInfo");
        resolve(c.freeDests, "cupsFreeDests");
        resolve(c.lastError, "cupsLastError");
        resolve(c.lastErrorString, "cupsLastErrorString");
        if (!resolved) return std::nullopt;
        return c;
    }();
    return cups ? &*cups : nullptr;
}

// The vertical resolution of a CUPS queue, in dots per inch, as the printer
// is set now: the user's or the queue's resolution option, else the queue's
// default resolution; 0 when the queue names none.
int QueueResolution(const QString& printerName) {
    const QByteArray full = printerName.toUtf8();
    const qsizetype slash = full.indexOf('/');
    const QByteArray name = full.left(slash < 0 ? full.size() : slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
    const CupsLibrary* cups = Cups();
    if (cups == nullptr) return 0;
    cups_dest_t* dest =
        cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (dest == nullptr) return 0;
    int dpi = 0;
    for (const char* option : {"printer-resolution", "Resolution"}) {
        if (const char* value = cups->getOption(option, dest->num_options, dest->options)) {
            dpi = DotsPerInch(QString::fromUtf8(value));
            if (dpi > 0) break;
        }
    }
    if (dpi == 0) {
        if (cups_dinfo_t* info = cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t* resolution =
                    cups->findDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
                int vertical = 0;
                ipp_res_t units = IPP_RES_PER_INCH;
                cups->getResolution(resolution, 0, &vertical, &units);
                dpi = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(vertical * 2.54)) : vertical;
            }
            cups->freeDestInfo(info);
        }
    }
    cups->freeDests(1, dest);
    return dpi;
}

// "Times New Roman" at the pixel size whose whole character cell (ascent +
// descent, internal leading included) is `cellPixels` high on `device`: the
// largest size whose cell still fits. The face's cell is 2268/2048 of its
// em, so the search starts there.
QFont CellFont(int cellPixels, QPaintDevice* device) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    const auto cell = [&](int pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font, device);
        return metrics.ascent() + metrics.descent();
    };
    int pixels = std::max(1, (cellPixels * 2048 + 1134) / 2268);
    while (pixels > 1 && cell(pixels) > cellPixels) --pixels;
    while (cell(pixels + 1) <= cellPixels) ++pixels;
    font.setPixelSize(pixels);
    return font;
}

// Prints the lines on the system's default printer, one page, no dialog.
//
// Printer pixels are the queue's own device pixels: the resolution the queue
// is set to print at (300 dpi for the cups-pdf queue), not the 1200 dpi that
// Qt reports for every queue in its high-resolution mode. The offsets of 20,
// 80 and 10 pixels are counts of the printer's dots, so they stay where that
// printer puts them; the line step follows the font. A queue that names no
// resolution prints at Qt's.
//
// The printable area is the part of the paper that the printer can mark:
// the paper less the printer's own minimum margins (from its driver; 0 for
// the cups-pdf queue). The page margins are set to exactly those, so the
// painter's origin is the printable area's top left corner; Qt's default
// margins of 10 points do not apply.
void PrintLines(std::span<const TreeLine> lines) {
    // 1. The default printer with its current settings.
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        Fail(QStringLiteral("No se puede imprimir el informe: no hay ninguna impresora predeterminada."));
    const QString name = defaultPrinter.printerName();
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    if (const int dpi = QueueResolution(name); dpi > 0) printer.setResolution(dpi);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    printer.setDocName(QString());  // no document title

    // 2. The font: 16 points as the whole cell, so the line step is the cell.
    const int lineStep = PrintLineStep(printer.logicalDpiY());
    QFont font = CellFont(lineStep, &printer);

    // 3. The job.
    QPainter painter;
    if (!painter.begin(&printer))
        Fail(QStringLiteral("No se puede imprimir el informe: la impresora «%1» no está disponible.").arg(name));

    // 4.-5. Each line with the top left corner of its cell at (x, 10 + n x H),
    // roots bold; the font's bold is switched for each line on its own.
    for (const PrintedLine& line : PrintLayout(lines)) {
        font.setBold(line.bold);
        painter.setFont(font);
        const int baseline = PrintY(line.position, lineStep) + painter.fontMetrics().ascent();
        painter.drawText(QPoint(line.x, baseline), QString::fromStdString(line.text));
    }

    // 6. End of the job, which hands it to CUPS. Qt does not look at what
    // CUPS answered, so ask libcups (same thread, right after).
    if (!painter.end())
        Fail(QStringLiteral("No se ha podido enviar el informe a la impresora «%1».").arg(name));
    const CupsLibrary* cups = Cups();
    if (cups != nullptr && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        Fail(QStringLiteral("La impresora «%1» ha rechazado el informe: %2")
                 .arg(name, QString::fromUtf8(cups->lastErrorString())));
}

}  // namespace

TFAmpliacion::TFAmpliacion(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFAmpliacion>()) {
    // The window from its layout: a fixed single border, minimise and close
    // boxes, no maximise box, centred on the screen.
    ui->setupUi(this);
    setFont(WindowFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    auto* lines = new TreeLinesStyle;
    lines->setParent(ui->TreeView1);
    ui->TreeView1->setStyle(lines);

    const qreal pixelRatio = devicePixelRatioF();
    ui->BitBtn1->setIcon(ButtonIcon(kCheckPicture, ui->BitBtn1->iconSize(), pixelRatio));
    ui->BitBtn2->setIcon(ButtonIcon(kPrinterPicture, ui->BitBtn2->iconSize(), pixelRatio));
    ui->BitBtn3->setIcon(ButtonIcon(kCopyPicture, ui->BitBtn3->iconSize(), pixelRatio));

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TFAmpliacion::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFAmpliacion::BitBtn3Click);
    ui->TreeView1->setFocus();
}

TFAmpliacion::~TFAmpliacion() = default;

QTreeWidget* TFAmpliacion::TreeView1() const { return ui->TreeView1; }

std::vector<TreeLine> TFAmpliacion::Lines() const {
    std::vector<TreeLine> lines;
    const auto add = [&lines](const auto& self, const QTreeWidgetItem* item, int depth) -> void {
        lines.push_back({item->text(0).toStdString(), depth});
        for (int i = 0; i < item->childCount(); ++i) self(self, item->child(i), depth + 1);
    };
    for (int i = 0; i < ui->TreeView1->topLevelItemCount(); ++i) add(add, ui->TreeView1->topLevelItem(i), 0);
    return lines;
}

void TFAmpliacion::BitBtn2Click() {
    Guarded([this] { PrintLines(Lines()); });
}

void TFAmpliacion::BitBtn3Click() {
    Guarded([this] {
        const QString text = QString::fromStdString(CopyText(Lines()));
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);  // plain text, replacing what it held
        if (clipboard->text() != text)
            Fail(QStringLiteral("No se ha podido copiar el informe al portapapeles."));
    });
}

void TFAmpliacion::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();  // no button answers to Escape; the close box still closes
        return;
    }
    QDialog::keyPressEvent(event);
}
