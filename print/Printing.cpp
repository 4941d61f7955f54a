// The printing module: the report's laid-out lines on the default printer.
#include "print/PrintEntry.h"

#include <cups/cups.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <exception>
#include <span>

using namespace tesvana;

namespace {

// Why printing failed, as the error display shows it; caught at the entry
// point, which hands the text over instead of letting it unwind into the
// program.
struct PrintFailure {
    QString text;
};
[[noreturn]] void Fail(const QString& text) { throw PrintFailure{text}; }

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

// The CUPS destination of a Qt printer name ("queue" or "queue/instance"),
// for cupsFreeDests(1, ...); null when the scheduler does not know it.
cups_dest_t* NamedDestination(const QString& printerName) {
    const QByteArray full = printerName.toUtf8();
    const qsizetype slash = full.indexOf('/');
    const QByteArray name = full.left(slash < 0 ? full.size() : slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
}

// The vertical resolution of a CUPS queue, in dots per inch, as the printer
// is set now: the user's or the queue's resolution option, else the queue's
// default resolution; 0 when the queue names none.
int QueueResolution(const QString& printerName) {
    cups_dest_t* dest = NamedDestination(printerName);
    if (dest == nullptr) return 0;
    int dpi = 0;
    for (const char* option : {"printer-resolution", "Resolution"}) {
        if (const char* value = cupsGetOption(option, dest->num_options, dest->options)) {
            dpi = DotsPerInch(QString::fromUtf8(value));
            if (dpi > 0) break;
        }
    }
    if (dpi == 0) {
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t* resolution =
                    cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
                int vertical = 0;
                ipp_res_t units = IPP_RES_PER_INCH;
                ippGetResolution(resolution, 0, &vertical, &units);
                dpi = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(vertical * 2.54)) : vertical;
            }
            cupsFreeDestInfo(info);
        }
    }
    cupsFreeDests(1, dest);
    return dpi;
}

// Whether the print service answers at all. Qt finds no default printer
// both when none is set up and when the scheduler cannot be reached, and
// the user must do different things about each.
bool PrintServiceAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}

QString ServiceUnreachable() {
    return QStringLiteral(
        "No se puede imprimir el informe: el servicio de impresión no está en marcha o no responde. "
        "Compruebe que el servicio de impresión (CUPS) está activo, o pida ayuda a quien administre el equipo.");
}

// A destination option as libcups lists it ("printer-state", ...), or empty.
QString DestinationOption(const QString& printerName, const char* option) {
    cups_dest_t* dest = NamedDestination(printerName);
    if (dest == nullptr) return QString();
    const QString value = QString::fromUtf8(cupsGetOption(option, dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    return value;
}

// Why the scheduler refused the job, in the user's words, with what to do;
// the scheduler's own (English) words only for the statuses a user rarely
// meets.
QString Refusal(ipp_status_t status, const QString& printer, const QString& schedulerWords) {
    const QString start = QStringLiteral("La impresora «%1» ").arg(printer);
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return start + QStringLiteral(
                           "no acepta trabajos ahora: está deshabilitada en el servicio de impresión. "
                           "Habilítela en la configuración de impresoras, o elija otra impresora predeterminada.");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return start + QStringLiteral(
                           "está desactivada en el servicio de impresión. "
                           "Actívela en la configuración de impresoras, o elija otra impresora predeterminada.");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return start + QStringLiteral(
                           "ya no existe en el servicio de impresión. "
                           "Elija otra impresora predeterminada en la configuración de impresoras.");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return start + QStringLiteral(
                           "no le permite imprimir. "
                           "Pida acceso a quien administre las impresoras, o elija otra impresora predeterminada.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_DEVICE:
    case IPP_STATUS_ERROR_TIMEOUT:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TEMPORARY:
        return start + QStringLiteral(
                           "no se puede alcanzar ahora: el servicio de impresión o la impresora no responden. "
                           "Compruebe que están encendidos y conectados, y vuelva a imprimir.");
    default:
        return start + QStringLiteral(
                           "ha rechazado el informe. Compruebe la impresora en la configuración de impresoras. "
                           "(Detalle del servicio de impresión: %1)")
                           .arg(schedulerWords);
    }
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

// Prints the laid-out lines on the system's default printer, no dialog: one
// page for the report, more for a longer text.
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
void PrintLines(std::span<const PrintedLine> lines) {
    // 1. The default printer with its current settings.
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        if (!PrintServiceAnswers()) Fail(ServiceUnreachable());
        Fail(QStringLiteral("No se puede imprimir el informe: no hay ninguna impresora predeterminada. "
                            "Elija una en la configuración de impresoras del escritorio."));
    }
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

    // 4. Each line with the top left corner of its cell at (x, 10 + position x H),
    // roots bold; the font's bold is switched for each line on its own. The
    // report fits on one page; a longer text (the installation check with
    // many faults) goes on at the top of the next, its positions counted
    // from there.
    int pageTop = 0;  // the position at the top of the page being printed
    for (const PrintedLine& line : lines) {
        if (line.position > pageTop && PrintY(line.position - pageTop + 1, lineStep) > printer.height()) {
            if (!printer.newPage())
                Fail(QStringLiteral("No se ha podido enviar el informe a la impresora «%1».").arg(name));
            pageTop = line.position;
        }
        font.setBold(line.bold);
        painter.setFont(font);
        const int baseline = PrintY(line.position - pageTop, lineStep) + painter.fontMetrics().ascent();
        painter.drawText(QPoint(line.x, baseline), QString::fromStdString(line.text));
    }

    // 5. End of the job, which hands it to CUPS. Qt does not look at what
    // CUPS answered, so ask libcups (same thread, right after).
    if (!painter.end()) {
        if (!PrintServiceAnswers()) Fail(ServiceUnreachable());
        Fail(QStringLiteral("No se ha podido enviar el informe a la impresora «%1».").arg(name));
    }
    if (const ipp_status_t status = cupsLastError(); status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (!PrintServiceAnswers()) Fail(ServiceUnreachable());
        Fail(Refusal(status, name, QString::fromUtf8(cupsLastErrorString())));
    }
    // A stopped printer takes the job into its queue and prints nothing
    // until someone resumes it: the user would wait for a page that never
    // comes.
    if (DestinationOption(name, "printer-state") == QLatin1String("5"))
        Fail(QStringLiteral("El informe espera en la cola de la impresora «%1», que está detenida: "
                            "no se imprimirá hasta que se reanude. Reanúdela en la configuración de impresoras.")
                 .arg(name));
}

}  // namespace

extern "C" Q_DECL_EXPORT bool tesvana_print_lines(const PrintedLine* lines, std::size_t count,
                                                  QString* error) noexcept {
    try {
        try {
            PrintLines({lines, count});
            return true;
        } catch (const PrintFailure& failure) {
            *error = failure.text;
        } catch (const std::exception& e) {
            *error = QString::fromLatin1(e.what());  // std::bad_alloc, in practice
        }
    } catch (...) {
        // Anything else, or no memory left for the text (a literal needs none).
        *error = QStringLiteral("Error desconocido.");
    }
    return false;
}
