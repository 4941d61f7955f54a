// The report window, "Información ampliada": the detailed report as a tree
// (TreeView1), printed on the default printer (BitBtn2, "Imprimir") or copied
// to the clipboard (BitBtn3, "Copiar"); BitBtn1 ("Cerrar") closes it.
//
// The window computes nothing. The main window's SpeedButton1Click creates
// it, hands it the report that the core built (SetReport), shows it modally
// and destroys it. The window keeps the report's lines once: its tree shows
// them, and printing and copying lay out those same lines through the plain
// functions of report/layout.h, so they print and copy what the user sees.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "report/layout.h"

class QKeyEvent;
class QTreeWidget;
namespace Ui {
class TFAmpliacion;
}

class TFAmpliacion : public QDialog {
    Q_OBJECT

public:
    // The window from its layout: the tree holds the roots "Inversor",
    // "Módulo" and "Conjunto" and nothing else. `printModule` is a printing
    // module to load in place of the program's own, for tests; the program
    // never passes one.
    explicit TFAmpliacion(QWidget* parent = nullptr, std::string printModule = {});
    ~TFAmpliacion() override;

    QTreeWidget* TreeView1() const;

    // Keeps the report's lines, in place of any kept before, and shows them:
    // each section's lines under its root of the layout, every line
    // expanded, the tree at its first line, the roots bold.
    void SetReport(const tesvana::ReportTree& report);

public slots:
    // "Imprimir" (BitBtn2) clicked: prints the report's lines on the default
    // printer, without a dialog.
    void BitBtn2Click();
    // "Copiar" (BitBtn3) clicked: puts the report's lines on the clipboard as
    // plain text.
    void BitBtn3Click();

protected:
    // Escape does nothing; Enter reaches the focused button, else BitBtn1.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFAmpliacion> ui;
    std::vector<tesvana::TreeLine> lines_;  // in tree order, as the tree shows them (UTF-8)
    std::string printModule_;
};

// The report window while it lives (set and cleared by SpeedButton1Click).
extern TFAmpliacion* FAmpliacion;
