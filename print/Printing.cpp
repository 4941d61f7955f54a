// The printing module: the report's laid-out lines on the default printer.
#include "print/PrintEntry.h"
#include "print/PrintService.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <exception>
#include <span>

using namespace tesvana;
using tesvana::print::Fail;
using tesvana::print::PrintFailure;

namespace {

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
        print::FailIfServiceDown();
        Fail(QStringLiteral("No se puede imprimir el informe: no hay ninguna impresora predeterminada. "
                            "Elija una en la configuración de impresoras del escritorio."));
    }
    const QString name = defaultPrinter.printerName();
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    if (const int dpi = print::QueueResolution(name); dpi > 0) printer.setResolution(dpi);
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

    // 5. End of the job, which hands it to the print service. Qt does not
    // look at what the service answered, so ask it (same thread, right after).
    if (!painter.end()) {
        print::FailIfServiceDown();
        Fail(QStringLiteral("No se ha podido enviar el informe a la impresora «%1».").arg(name));
    }
    print::CheckJobTaken(name);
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
