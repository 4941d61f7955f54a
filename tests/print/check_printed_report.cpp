// Reads printed reports back from the PDF files of the cups-pdf queue and
// checks them against the worked example (start-up selection, -10 and 70 °C),
// with poppler's tools:
//   pdfinfo                  one page;
//   pdffonts                 Liberation Serif and Liberation Serif Bold, the
//                            metric twin of Times New Roman that fontconfig
//                            substitutes for it (fonts-liberation), no Type 3;
//   pdftotext -bbox-layout   every line's text in order, x of its pen origin
//                            20 (roots) or 80 (details) printer pixels;
//   pdftocairo -svg          exact baselines: the text cell's top, baseline
//                            less the face's ascent, at 10 + n x H;
//   pdftohtml -xml           roots bold, details regular.
// Several files must be the same page (two clicks, two identical jobs).
//
// Printer pixels: the PDF is in points from the paper's top left corner;
// the cups-pdf queue prints on the whole sheet (its imageable area is the
// paper), so pixel = point x DPI / 72. H is 16 points in pixels, rounded.
//
// Usage: check_printed_report DPI FILE.pdf...   Exit code 0 when all hold.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <vector>

#include "tests/support/report_fixture.h"
#include "text/windows1252.h"

namespace {

QTextStream out(stdout);
bool failed = false;

void Check(bool condition, const QString& what) {
    if (!condition) {
        out << "FAIL: " << what << "\n";
        failed = true;
    }
}

QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        out << "FAIL: " << program << " " << arguments.join(' ') << ": " << process.readAllStandardError() << "\n";
        failed = true;
        return {};
    }
    return process.readAllStandardOutput();
}

struct ExpectedLine {
    QString text;
    bool root;
    int position;  // line position n
};

// The worked example in tree order, with the position each line is printed
// on: an empty position before every root, so "Inversor" 1 and its lines 2
// to 10, "Módulo" 12 and its lines 13 to 27, "Conjunto" 29 and 30 to 33.
std::vector<ExpectedLine> WorkedExample() {
    using namespace tesvana::report_testing;
    using tesvana::operator""_w1252;
    const std::pair<const char*, const std::vector<std::string>*> sections[] = {
        {"Inversor", &kDefaultInverterLines}, {"Módulo"_w1252, &kDefaultModuleLines}, {"Conjunto", &kDefaultArrayLines}};
    std::vector<ExpectedLine> lines;
    int position = 0;
    for (const auto& [title, details] : sections) {
        lines.push_back({QString::fromLatin1(title), true, ++position});  // the fixture's bytes are Latin-1 characters
        for (const std::string& detail : *details) lines.push_back({QString::fromLatin1(detail), false, ++position});
        ++position;
    }
    return lines;
}

double Attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

// pdftotext -bbox-layout: each <line>'s words joined by one space, and the
// line's xMin (its first pen origin), top to bottom.
struct TextLine {
    QString text;
    double xMin;
};
std::vector<TextLine> TextLines(const QByteArray& xhtml) {
    std::multimap<double, TextLine> byTop;
    QXmlStreamReader xml(xhtml);
    double top = 0;
    TextLine line;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            top = Attribute(xml, "yMin");
            line = {QString(), Attribute(xml, "xMin")};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
            const QString word = xml.readElementText();
            line.text += (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
            byTop.emplace(top, line);
        }
    }
    std::vector<TextLine> lines;
    for (const auto& [top, line] : byTop) lines.push_back(line);
    return lines;
}

// pdftocairo -svg: the baselines of the glyph runs, top to bottom.
std::vector<double> Baselines(const QByteArray& svg) {
    std::map<qint64, double> baselines;  // keyed by the baseline in thousandths of a point
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("use") && xml.attributes().hasAttribute("y")) {
            const double y = Attribute(xml, "y");
            baselines.emplace(std::llround(y * 1000), y);
        }
    }
    std::vector<double> lines;
    for (const auto& [key, y] : baselines) lines.push_back(y);
    return lines;
}

// pdftohtml -xml: whether each <text> line is bold, top to bottom.
std::vector<std::pair<QString, bool>> BoldLines(const QByteArray& xml) {
    std::multimap<int, std::pair<QString, bool>> byTop;
    const QRegularExpression text(QStringLiteral("<text top=\"(\\d+)\"[^>]*>(.*)</text>"));
    for (auto match = text.globalMatch(QString::fromUtf8(xml)); match.hasNext();) {
        const auto m = match.next();
        QString content = m.captured(2);
        const bool bold = content.startsWith(QLatin1String("<b>"));
        content.remove(QRegularExpression(QStringLiteral("</?b>")));
        byTop.emplace(m.captured(1).toInt(), std::pair{content, bold});
    }
    std::vector<std::pair<QString, bool>> lines;
    for (const auto& [top, line] : byTop) lines.push_back(line);
    return lines;
}

void CheckFile(const QString& file, int dpi) {
    out << "checking " << file << " at " << dpi << " dpi\n";
    const double pixelsPerPoint = dpi / 72.0;
    const int lineStep = static_cast<int>(std::lround(16 * pixelsPerPoint));
    // Liberation Serif's ascender and descender, in units of its 2048-unit
    // em (as Times New Roman's): the cell is H high, the baseline lies
    // 1825/2268 of it below the cell's top.
    const double ascent = lineStep * 1825.0 / 2268.0;
    const std::vector<ExpectedLine> expected = WorkedExample();
    const auto n = expected.size();

    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {file}));
    Check(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
          QStringLiteral("not one page:\n") + info);

    const QString fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {file}));
    QStringList faces;
    for (const QString& row : fonts.split('\n').mid(2)) {
        if (row.isEmpty()) continue;
        faces << row.section(' ', 0, 0).section('+', -1);
        Check(!row.contains(QLatin1String("Type 3")), QStringLiteral("text in a Type 3 font: ") + row);
    }
    faces.sort();
    Check(faces == QStringList({"LiberationSerif", "LiberationSerif-Bold"}),
          QStringLiteral("faces are not Liberation Serif regular and bold: ") + faces.join(", "));

    const auto text = TextLines(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), file, "-"}));
    const auto baselines = Baselines(Run(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), file, "-"}));
    const auto bold = BoldLines(Run(QStringLiteral("pdftohtml"), {"-xml", "-i", "-stdout", file}));
    Check(text.size() == n, QStringLiteral("%1 text lines, not %2").arg(text.size()).arg(n));
    Check(baselines.size() == n, QStringLiteral("%1 baselines, not %2").arg(baselines.size()).arg(n));
    Check(bold.size() == n, QStringLiteral("%1 pdftohtml lines, not %2").arg(bold.size()).arg(n));
    if (text.size() != n || baselines.size() != n || bold.size() != n) return;

    for (std::size_t i = 0; i < n; ++i) {
        const ExpectedLine& line = expected[i];
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(i).arg(line.text);
        Check(text[i].text == line.text, where + QStringLiteral("text is \"%1\"").arg(text[i].text));
        const double x = text[i].xMin * pixelsPerPoint;
        const int expectedX = line.root ? 20 : 80;
        Check(std::abs(x - expectedX) <= 1, where + QStringLiteral("x %1 px, not %2").arg(x).arg(expectedX));
        const double top = baselines[i] * pixelsPerPoint - ascent;
        const int expectedTop = 10 + line.position * lineStep;
        Check(std::abs(top - expectedTop) <= 1,
              where + QStringLiteral("cell top %1 px, not %2 (position %3)").arg(top).arg(expectedTop).arg(line.position));
        Check(bold[i].first == line.text && bold[i].second == line.root,
              where + QStringLiteral("pdftohtml reads \"%1\" %2").arg(bold[i].first, bold[i].second ? "bold" : "regular"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const int dpi = arguments.value(0).toInt();
    if (arguments.size() < 2 || dpi <= 0) {
        out << "usage: check_printed_report DPI FILE.pdf...\n";
        return 2;
    }
    const QStringList files = arguments.mid(1);
    QByteArray firstPage;
    for (const QString& file : files) {
        CheckFile(file, dpi);
        // The page as drawn: glyph shapes and positions, without the
        // file's dates and font subset names.
        const QByteArray page = Run(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), file, "-"});
        if (firstPage.isNull()) firstPage = page;
        Check(page == firstPage, file + QStringLiteral(" differs from ") + files.front());
    }
    out << (failed ? "FAIL\n" : "PASS\n");
    return failed ? 1 : 0;
}
