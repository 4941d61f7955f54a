// The window "Comprobación de la instalación": a layout of strings (Ns
// modules in series, Np strings on each MPP tracker, Nt trackers used)
// checked against every limit of the inverter and the module chosen in the
// main window, at the site's temperatures, as a careful designer checks it
// before buying. It stands beside the main window and changes nothing there.
//
// It follows the main window while it is open: the main window hands it its
// choice after every calculation (Follow). The pair shown is always the main
// window's; a box the user has not typed in shows what follows from the main
// window (the site from its two temperatures, the layout from its results,
// the extra data of an own entry from the store) and keeps following it;
// once typed in, a box keeps the user's text for as long as the window is
// open, except the extra data, which belong to their entry and start again
// when the entry changes.
//
// Every change of a box runs the check (CheckInstallation) and shows it: one
// row a check with its verdict in words and with a picture, the selected
// check's sentence below, and each box's fault beside it. A change of
// verdicts is spoken to screen readers, once a burst of keys ends.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "installation/installation_check.h"
#include "installation/installation_input.h"
#include "numeric/user_figure.h"
#include "sizing/sizing.h"
#include "ui/MainWindowChoice.h"

class QCheckBox;
class QTimer;
class QLabel;
class QLineEdit;
class QTreeWidget;
namespace Ui {
class TFInstallationCheck;
}

namespace tesvana {

class Announcement;

}  // namespace tesvana

class TFInstallationCheck : public QDialog {
    Q_OBJECT

public:
    // `decimalSeparator` is the main window's, for reading and writing
    // figures. `printModule` is a printing module to load in place of the
    // program's own, for tests; the program never passes one.
    explicit TFInstallationCheck(char decimalSeparator, QWidget* parent = nullptr, std::string printModule = {});
    ~TFInstallationCheck() override;

    // The main window's choice, after each of its calculations.
    void Follow(const tesvana::MainWindowChoice& choice);

    const tesvana::InstallationReport& Report() const { return report_; }
    // The whole check as text (InstallationText), as copied, printed and saved.
    QString Text() const;
    // Writes the check to a PDF file; the Spanish reason when it could not.
    std::optional<QString> WritePdf(const QString& path) const;

public slots:
    // "Copiar": the text on the clipboard.
    void CopiarClick();
    // "Imprimir": the text on the default printer, through the printing module.
    void ImprimirClick();
    // "Guardar PDF…": asks for a file and writes the PDF there.
    void GuardarPdfClick();

private:
    // The boxes, in the order of tesvana::InputField.
    static constexpr std::size_t kBoxCount = tesvana::kInputFieldCount;
    struct Box {
        QLineEdit* line = nullptr;
        QLabel* note = nullptr;
        QString description;  // its accessible description as designed
        bool typed = false;   // the user has typed in it
        // What it holds as a figure: read once from what the user typed, or
        // the figure the window wrote into it.
        tesvana::UserFigure figure;
    };

    // Fills the boxes that follow the main window, then runs the check.
    void Refresh();
    // The boxes' figures as the check takes them.
    tesvana::InstallationFigures Figures() const;
    void FillFollowingBoxes();
    void RunCheck();
    void ShowChecks();
    void ShowNotes();
    void ShowSelectedSentence();
    void AnnounceChanges();
    // The lines as printed: each line of Text() wrapped to the page.
    std::vector<std::string> PrintedText() const;
    Box& At(tesvana::InputField field) { return boxes_[static_cast<std::size_t>(field)]; }

    std::unique_ptr<Ui::TFInstallationCheck> ui;
    std::array<Box, kBoxCount> boxes_;
    char decimalSeparator_;
    std::string printModule_;
    tesvana::MainWindowChoice choice_;
    tesvana::InstallationReport report_;
    bool shown_ = false;    // the first check has chosen the row to select
    // The verdicts when the current burst of changes began, and the latest.
    std::vector<std::optional<tesvana::Verdict>> burstStart_, verdicts_;
    QTimer* burst_ = nullptr;
    tesvana::Announcement* announcement_ = nullptr;
};
