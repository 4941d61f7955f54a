// The main window: the program as the user sees it.
//
// Inputs: an inverter (CBInversor), a PV module (CBModulo), the lowest and
// highest panel temperatures (Emin, Emax) and the nominal-power option
// (CBPnom). Every change of one of them calls CBInversorChange, which builds
// SizingInputs from the five controls, runs CalculateSizing into the
// window's SizingResult and shows what the run means: its SizingDisplay on
// the "Más información" button (SpeedButton1) and the four results (LMinimo,
// LMaximo, LRamas, LPaneles), and its words to screen readers. The report is
// built later from that SizingResult.
//
// With the user's own entries (an OwnStore), each list holds the built-in
// entries, a separator and the own entries marked " (propio)"
// (own/CombinedLists.h): past the separator a list position is one more
// than the table position.
//
// The layout's other controls keep their names too:
//   Label1, Label2  the captions "Inversor:" and "Módulo:" of the two lists
//   Label7, Label8  the captions "Tmin:" and "Tmax:" of the temperature boxes
//   Label3..Label6  the captions of the four results, in LMinimo's order
//   Bevel1          the results block, on its light page of its own
//   Bevel2          the frame over the logo, whose hint is the maker's notice
//   Image1          the maker's logo
//   SpeedButton2    the web button, which opens the maker's web site
//   StatusBar1      the version and the notice that results are not guaranteed
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "own/CombinedLists.h"
#include "sizing/sizing.h"
#include "ui/ScreenReader.h"

class QAction;
class QComboBox;
class QDragEnterEvent;
class QMenu;
class TFInstallationCheck;
class QDropEvent;
class QKeyEvent;
namespace Ui {
class TFPrincipal;
}

namespace tesvana {

class OwnStore;
enum class OwnKind;

// The maker's web site, opened by SpeedButton2.
inline constexpr char kMakerAddress[] = "https://www.quirvel.example/";

// The calculation the window runs; CalculateSizing, or a stand-in in tests.
using Calculation = std::function<SizingDisplay(const SizingInputs&, SizingResult&, const CatalogueView&,
                                                char decimalSeparator)>;

}  // namespace tesvana

class TFPrincipal : public QWidget {
    Q_OBJECT

public:
    // The window on the built-in catalogues. Creating it runs the rest of the
    // start-up: version text, both lists filled and their defaults selected,
    // "-10" and "70" set (each a change) and one more calculation.
    explicit TFPrincipal(QWidget* parent = nullptr);
    TFPrincipal(const tesvana::CatalogueView& catalogue, tesvana::Calculation calculation,
                QWidget* parent = nullptr);
    // The program's window: the built-in catalogues and the own entries of
    // `store` (loaded, and living longer than the window), whose changes it
    // follows.
    explicit TFPrincipal(tesvana::OwnStore& store, QWidget* parent = nullptr);
    TFPrincipal(tesvana::OwnStore& store, tesvana::Calculation calculation, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // What the latest calculation kept, for the report.
    const tesvana::SizingResult& Result() const { return result_; }
    const tesvana::CatalogueView& Catalogue() const { return catalogue_; }

public slots:
    // A change of any of the five inputs (CBInversor, CBModulo, the two
    // temperatures, the nominal-power box): recalculates and shows the results.
    void CBInversorChange();
    // "Más información" (SpeedButton1) clicked, or F1: the detailed report.
    void SpeedButton1Click();
    // The web button (SpeedButton2) clicked, or F2: the maker's web site in the
    // desktop's browser.
    void SpeedButton2Click();
    // F3, or "Comprobación de la instalación…" in the context menu of a list
    // or of the results: the installation check beside the window, which
    // follows its choice while it is open.
    void OpenInstallationCheck();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Own components' files (.PAN, .OND, .tsv) dropped on the window are imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TFPrincipal(tesvana::OwnStore* store, const tesvana::CatalogueView& catalogue, tesvana::Calculation calculation,
                QWidget* parent);

    // The key filter of both temperature boxes: false when the key would type
    // a character other than a digit or "-", which is then discarded. Keys
    // that type nothing (arrows, Delete, Home, End, Tab, shortcuts) pass.
    bool EminKeyPress(const QKeyEvent& key) const;
    // A key typed into a closed list: true when it continued the search.
    bool SearchKeyPress(QComboBox& list, const QKeyEvent& key);

    void Recalculate();
    // Both lists again from the store, the selections kept by list text.
    void OwnEntriesChanged();
    // With a store: each list's context menu, Ctrl+Shift+C and dropped files.
    void SetUpOwnComponents();
    void ListMenu(QComboBox* list, const QPoint& at);
    void OpenOwnComponents();
    // F3 and the results block's context menu; the lists' menu offers the
    // check too (see ListMenu).
    void SetUpInstallationCheck();
    QAction* AddInstallationCheck(QMenu& menu);
    // The open check window, if any, told the latest choice and result.
    void UpdateInstallationCheck();
    void ImportFiles(const QStringList& paths);
    // Selects an own entry that was just saved, by its list text.
    void SelectEntry(tesvana::OwnKind kind, const std::string& listText);
    int TableIndex(const QComboBox* list) const;
    template <typename Handler>
    void Guarded(Handler&& handler);

    std::unique_ptr<Ui::TFPrincipal> ui;
    tesvana::OwnStore* store_ = nullptr;
    tesvana::CatalogueView catalogue_;
    // The lists of catalogue_: which entries are built in, which own.
    tesvana::CombinedLists lists_;
    tesvana::Calculation calculation_;
    tesvana::SizingResult result_;
    // What the latest calculation means, for the installation check.
    tesvana::SizingOutcome outcome_;
    char decimalSeparator_ = '.';
    // While the constructor runs, an error in a handler is kept and rethrown
    // from the constructor, so that it ends the start-up.
    bool startingUp_ = true;
    std::exception_ptr startUpError_;
    // Since the latest character typed into a list, for SearchKeyPress.
    QElapsedTimer searchTyped_;
    bool focusShown_ = false;
    // Says the results after a change; spokenResults_ are the latest in words.
    tesvana::Announcement* announcement_ = nullptr;
    QString spokenResults_;
    // The list texts of the entries selected at the latest calculation, to
    // keep them selected when the own entries change.
    std::optional<std::string> selectedInverter_, selectedModule_;
    // The installation check while it is open.
    QPointer<TFInstallationCheck> check_;
};

// The program's one main window, while it lives.
extern TFPrincipal* FPrincipal;
