/*
 * Gathers the row problems of both kinds of own entries into one message, then shows either a
 * plain warning, when none of the faulty files may be written, or a question whose answer can make
 * the store drop the bad rows. The order matters: lines and total are taken over all faulty kinds
 * first, and only then are the never-written ones removed from the list, so their faults are still
 * named.
 */
#include "ui/OwnProblemsQuestion.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "own/ApplicationName.h"
#include "own/OwnStore.h"

namespace tesvana {

void AskAboutOwnProblems(OwnStore& store, QWidget* parent) {
    // A few faults are enough to find the file's trouble; the rest are counted.
    constexpr std::size_t kShown = 5;
    QStringList lines;
    std::size_t total = 0;
    std::vector<OwnKind> faulty;
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        const std::vector<RowProblem>& problems = store.Problems(kind);
        if (problems.empty()) continue;
        faulty.push_back(kind);
        const QString file = QDir::toNativeSeparators(store.FilePath(kind));
        for (const RowProblem& problem : problems) {
            // The total runs on across both kinds while only the first five problems give a line.
            // With 4 inverter and 3 module faults, 4 and 1 are listed and the line after them says
            // 2 more.
            if (total++ < kShown) lines << u'«' + file + QStringLiteral("», ") + OwnProblemText(problem);
        }
    }
    if (faulty.empty()) return;
    if (total > kShown) lines << QStringLiteral("y %1 más.").arg(total - kShown);
    // A file that cannot be read whole is never written: there is nothing to drop, only to mend.
    std::erase_if(faulty, [&store](OwnKind kind) { return store.NeverWritten(kind); });
    if (faulty.empty()) {
        QMessageBox::warning(parent, QString::fromUtf16(kApplicationTitle),
                             QStringLiteral("Algunos componentes propios no se han podido leer:\n\n") +
                                 lines.join(u'\n') +
                                 QStringLiteral("\n\nEl programa no cambiará ese archivo: corrija lo que se indica "
                                                "(o quítelo de la carpeta) y vuelva a abrir el programa."));
        return;
    }

    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kApplicationTitle),
                    QStringLiteral("Algunos componentes propios no se han podido leer:\n\n") + lines.join(u'\n') +
                        QStringLiteral("\n\nEsas líneas no se usan. Si las deja como están, el archivo no se "
                                       "cambiará hasta que las corrija o las descarte en «Componentes propios» "
                                       "(Ctrl+Mayús+C). Si las descarta, se quitarán del archivo al guardar el "
                                       "próximo cambio, y antes se guardará aparte una copia del archivo tal como "
                                       "está, con «dañado» y la fecha en el nombre."),
                    QMessageBox::NoButton, parent);
    QPushButton* keep = box.addButton(QStringLiteral("&Dejarlas como están"), QMessageBox::RejectRole);
    QPushButton* drop = box.addButton(QStringLiteral("D&escartarlas"), QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    // Escape and closing the box count as keeping the lines, so rows are dropped only when the
    // other button is pressed.
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() != drop) return;
    // By now the list holds only kinds whose file may be written; a never-written one named in the
    // same message is left alone.
    for (const OwnKind kind : faulty) store.DropBadRows(kind);
}

}  // namespace tesvana
