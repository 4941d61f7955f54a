// The main window: the program as the user sees it.
//
// Inputs: an inverter (CBInversor), a PV module (CBModulo), the lowest and
// highest panel temperatures (Emin, Emax) and the nominal-power option
// (CBPnom). Every change of one of them calls CBInversorChange, which builds
// SizingInputs from the five controls, runs CalculateSizing into the
// window's SizingResult and applies the SizingDisplay it returns to the "Más
// información" button (SpeedButton1) and the four results (LMinimo, LMaximo,
// LRamas, LPaneles). The report is built later from that SizingResult.
#pragma once

#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "sizing/sizing.h"

class QComboBox;
class QKeyEvent;
namespace Ui {
class TFPrincipal;
}

namespace tesvana {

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
    ~TFPrincipal() override;

    // What the latest calculation kept, for the report.
    const tesvana::SizingResult& Result() const { return result_; }
    const tesvana::CatalogueView& Catalogue() const { return catalogue_; }

public slots:
    // The one handler of the five inputs: recalculates and shows the results.
    void CBInversorChange();
    // "Más información": the detailed report.
    void SpeedButton1Click();
    // Opens the maker's web site in the desktop's browser.
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key filter of both temperature boxes: false when the key would type
    // a character other than a digit or "-", which is then discarded. Keys
    // that type nothing (arrows, Delete, Home, End, Tab, shortcuts) pass.
    bool EminKeyPress(const QKeyEvent& key) const;

    void Recalculate();
    void FillList(QComboBox* list, const QStringList& texts, std::string_view defaultText);
    template <typename Handler>
    void Guarded(Handler&& handler);

    std::unique_ptr<Ui::TFPrincipal> ui;
    tesvana::CatalogueView catalogue_;
    tesvana::Calculation calculation_;
    tesvana::SizingResult result_;
    char decimalSeparator_ = '.';
    // While the constructor runs, an error in a handler is kept and rethrown
    // from the constructor, so that it ends the start-up.
    bool startingUp_ = true;
    std::exception_ptr startUpError_;
};

// The program's one main window, while it lives.
extern TFPrincipal* FPrincipal;
