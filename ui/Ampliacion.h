// The report window, "Información ampliada": the detailed report as a tree
// (TreeView1), printed on the default printer (BitBtn2, "Imprimir") or copied
// to the clipboard (BitBtn3, "Copiar"); BitBtn1 ("Cerrar") closes it.
//
// The window computes nothing. The main window's SpeedButton1Click creates
// it, appends the report's lines under the three roots of its layout, shows
// it modally and destroys it. Printing and copying read only the lines that
// stand in the tree, through the plain layout functions of report/layout.h,
// so they print and copy exactly what the user sees.
#pragma once

#include <QDialog>
#include <memory>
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
    // "Módulo" and "Conjunto" and nothing else.
    explicit TFAmpliacion(QWidget* parent = nullptr);
    ~TFAmpliacion() override;

    QTreeWidget* TreeView1() const;

    // The tree's lines in tree order (each line followed by its children).
    // A line without a parent has depth 0; every other line is a detail line.
    std::vector<tesvana::TreeLine> Lines() const;

public slots:
    // Prints the tree's lines on the default printer, without a dialog.
    void BitBtn2Click();
    // Puts the tree's lines on the clipboard as plain text.
    void BitBtn3Click();

protected:
    // Escape does nothing; Enter reaches the focused button, else BitBtn1.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFAmpliacion> ui;
};

// The report window while it lives (set and cleared by SpeedButton1Click).
extern TFAmpliacion* FAmpliacion;
