// The floor of a Qt window start-up: a plain window with two drop-down
// lists holding the same 279 and 955 texts as the main window's, and
// nothing else. The program's own windows are measured against it.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "catalogue/catalogue.h"

namespace tesvana::bench {

// The list texts, as a bare program would take them from the tables.
template <typename Record, std::size_t N>
QStringList BareListTexts(const Record (&records)[N]) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(N));
    for (const Record& record : records) texts.append(QString::fromLatin1(ListText(record)));
    return texts;
}

// The window, not yet shown: the lists side by side in the main window's size.
inline std::unique_ptr<QWidget> MakeBareWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(322, 235);
    auto* inverters = new QComboBox(window.get());
    inverters->setGeometry(64, 21, 249, 21);
    inverters->addItems(BareListTexts(InverterCatalogue));
    auto* modules = new QComboBox(window.get());
    modules->setGeometry(64, 53, 249, 21);
    modules->addItems(BareListTexts(ModuleCatalogue));
    return window;
}

}  // namespace tesvana::bench
