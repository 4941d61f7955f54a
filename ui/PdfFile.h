// A text as an A4 PDF file, as the installation check's "Guardar PDF…"
// saves it. Qt Gui writes it; the printing module is not needed.
#pragma once

#include <QString>
#include <optional>

namespace tesvana {

// Writes `title` and then `text` to an A4 PDF file at `path`. The text's
// paragraphs are its runs of lines between empty lines: the first line of
// each is bold, the others stand indented under it. The file at `path` is
// replaced only by a whole document. The Spanish reason when it could not be
// written.
std::optional<QString> WritePdfFile(const QString& path, const QString& title, const QString& text);

}  // namespace tesvana
