// The printing module's questions to CUPS: the queue's resolution, whether
// the scheduler answers, and whether it took the job.
#include "print/PrintService.h"

#include <cups/cups.h>

#include <cmath>

namespace tesvana::print {
namespace {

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

// Whether the scheduler answers at all. Qt finds no default printer both
// when none is set up and when the scheduler cannot be reached, and the user
// must do different things about each.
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

}  // namespace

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

void FailIfServiceDown() {
    if (!PrintServiceAnswers()) Fail(ServiceUnreachable());
}

void CheckJobTaken(const QString& printerName) {
    if (const ipp_status_t status = cupsLastError(); status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        FailIfServiceDown();
        Fail(Refusal(status, printerName, QString::fromUtf8(cupsLastErrorString())));
    }
    // A stopped printer takes the job into its queue and prints nothing
    // until someone resumes it: the user would wait for a page that never
    // comes.
    if (DestinationOption(printerName, "printer-state") == QLatin1String("5"))
        Fail(QStringLiteral("El informe espera en la cola de la impresora «%1», que está detenida: "
                            "no se imprimirá hasta que se reanude. Reanúdela en la configuración de impresoras.")
                 .arg(printerName));
}

}  // namespace tesvana::print
