// The installation check in words and in a table: the lines the window
// copies and prints and the command line prints, and the tab-separated rows
// for scripts. Spanish, UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "installation/installation_check.h"

namespace tesvana {

// "voc_max", "voc_modulo", …: the check's name for scripts.
std::string_view CheckKey(CheckId id);
// What the check compares: "Tensión en vacío de la serie a la mínima".
std::string_view CheckTitle(CheckId id);
// "correcto", "aviso", "incorrecto", "sin dato".
std::string_view VerdictWord(Verdict verdict);
// "correcto", "aviso", "incorrecto", "sin_dato", for scripts.
std::string_view VerdictKey(Verdict verdict);

// The computed figure with its unit ("512,63 V"); empty when there is none.
std::string CheckValueText(const InstallationCheck& check, char decimalSeparator);
// The limit: "máx. 600 V", "mín. 90 V", "de 0,8 a 1,5", with " (estimación)"
// when it is estimated or assumed; empty when there is none.
std::string CheckLimitText(const InstallationCheck& check, char decimalSeparator);

// One line: what, figure, limit, verdict, then the sentence:
// "Tensión en vacío de la serie en frío, ante el inversor: 512,63 V; límite
// máx. 600 V; correcto. …"
std::string CheckLine(const InstallationCheck& check, char decimalSeparator);

// The whole check as text: the inverter and the module (list texts, UTF-8),
// the site, the layout, the cell temperatures and KI, every check line and the sizing's own figures.
std::string InstallationText(const InstallationReport& report, std::string_view inverterName,
                             std::string_view moduleName, char decimalSeparator);

// A header "id\tvalor\tlimite\tveredicto" and one row a check: numbers with
// a full stop and at most 4 decimals, empty when unknown; the DC/AC ratio's
// limit is "0.8-1.5"; a check without a verdict has an empty one.
std::string InstallationTsv(const InstallationReport& report);

}  // namespace tesvana
