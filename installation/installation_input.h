// What the user gives the installation check: the site, the layout and the
// data-sheet figures the records lack, typed as texts by the main window's
// number rule and read into figures, each field's fault named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installation/extras.h"

namespace tesvana {

enum class InputField {
    AmbientMin,         // °C, the site's record low
    AmbientMax,         // °C, the site's highest ambient temperature
    Noct,               // °C
    ModulesPerString,   // Ns
    StringsPerTracker,  // Np
    TrackersUsed,       // Nt
    Ki,                 // the safety factor on the short-circuit current
    Trackers,           // the inverter's MPP trackers
    CurrentPerTracker,  // A
    ShortCircuitPerTracker,  // A
    SeriesFuse,         // A
};

// The field's name as the window and the messages show it, Spanish, UTF-8.
std::string_view InputFieldName(InputField field);

struct InputFault {
    InputField field;
    std::string message;  // Spanish, UTF-8: "Serie (Ns): debe ser un número entero mayor que cero"
};

// The texts as typed; an empty text is a figure not given.
struct InstallationTexts {
    std::string ambientMin, ambientMax, noct;
    std::string modulesPerString, stringsPerTracker, trackersUsed, ki;
    std::string trackers, currentPerTracker, shortCircuitPerTracker, seriesFuse;
    bool bifacial = false;
};

// The figures; an empty one is not given, or typed wrongly (then `faults`
// names it).
struct InstallationInput {
    std::optional<double> ambientMinC, ambientMaxC;
    std::optional<double> modulesPerString, stringsPerTracker, trackersUsed;
    std::optional<double> ki;  // empty: the usual 1.25
    InverterExtras inverter;
    ModuleExtras module;
    std::vector<InputFault> faults;

    bool Faulty(InputField field) const;
};

// Reads each text by the main window's rule (spaces, sign, digits, the
// user's decimal separator, an exponent). A text that does not convert, a
// temperature outside -50 to 100 °C, a count that is not a whole number
// from 1, a KI outside 1.0 to 2.0, a current not above zero or a record low
// above the highest temperature is a fault of its field.
InstallationInput ReadInstallationInput(const InstallationTexts& texts, char decimalSeparator);

// The text a figure is shown with in a box, in the user's separator: the
// shortest that reads back as the same number.
std::string InputText(double value, char decimalSeparator);

}  // namespace tesvana
