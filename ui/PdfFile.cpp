/*
 * Lays out the title and text as a rich text document and prints it through a PDF writer into a
 * QSaveFile, which collects the output in a temporary file until the commit puts it at the path.
 * The writer and the document live in an inner block, so both are gone before the commit closes
 * the file they wrote to.
 */
#include "ui/PdfFile.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

#include "own/ApplicationName.h"
#include "ui/Look.h"

namespace tesvana {

std::optional<QString> WritePdfFile(const QString& path, const QString& title, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("No se puede escribir «%1»: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        pdf.setTitle(title);
        pdf.setCreator(QString::fromUtf16(kApplicationTitle));
        pdf.setResolution(300);

        QTextDocument document;
        QFont font(QString::fromLatin1(kFallbackFontFamily));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        QTextCursor cursor(&document);
        QTextCharFormat regular, bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat heading = bold;
        heading.setFontPointSize(14);
        // A new document already holds one empty block, which takes the title; each line of text
        // then opens a block of its own.
        cursor.insertText(title, heading);
        // Starts true so that the first line is a bold one. For "A", "b", two empty lines and "C",
        // A and C are bold and b is indented: a run of empty lines makes one break.
        bool paragraphStart = true;
        for (const QString& line : text.split(u'\n')) {
            if (line.isEmpty()) {
                paragraphStart = true;
                continue;
            }
            QTextBlockFormat block;
            block.setTopMargin(paragraphStart ? 8 : 1);
            block.setLeftMargin(paragraphStart ? 0 : 14);
            cursor.insertBlock(block);
            cursor.insertText(line, paragraphStart ? bold : regular);
            paragraphStart = false;
        }
        document.setPageSize(QSizeF(pdf.width(), pdf.height()));
        document.print(&pdf);
    }
    // The commit also fails when an earlier write to the file did, so errors during printing are
    // reported here.
    if (!file.commit())
        return QStringLiteral("No se ha podido guardar «%1»: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

}  // namespace tesvana
