// What the user gives the installation check: the site, the layout and the
// data-sheet figures the records lack, as the window's boxes and the command
// line's options have read them (numeric/user_figure.h), each held against
// its field's limits and each field's fault named.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installation/extras.h"
#include "numeric/user_figure.h"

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
inline constexpr std::size_t kInputFieldCount = static_cast<std::size_t>(InputField::SeriesFuse) + 1;

// The field's name as the window and the messages show it, Spanish, UTF-8.
std::string_view InputFieldName(InputField field);

struct InputFault {
    InputField field;
    std::string message;  // Spanish, UTF-8: "Serie (Ns): debe ser un número entero mayor que cero"
};

// The figures as given, field by field; a figure not given is empty.
struct InstallationFigures {
    std::array<UserFigure, kInputFieldCount> fields{};
    bool bifacial = false;

    UserFigure& operator[](InputField field) { return fields[static_cast<std::size_t>(field)]; }
    const UserFigure& operator[](InputField field) const { return fields[static_cast<std::size_t>(field)]; }
};

// The figures the check uses; an empty one is not given, or not usable
// (then `faults` names it).
struct InstallationInput {
    std::optional<double> ambientMinC, ambientMaxC;
    std::optional<double> modulesPerString, stringsPerTracker, trackersUsed;
    std::optional<double> ki;  // empty: the usual 1.25
    InverterExtras inverter;
    ModuleExtras module;
    std::vector<InputFault> faults;

    bool Faulty(InputField field) const;
};

// Holds each figure against its field's limits. A text that was no number,
// a temperature outside -50 to 100 °C, a count that is not a whole number
// from 1, a KI outside 1.0 to 2.0, a current not above zero or a record low
// above the highest temperature is a fault of its field. Figures in the
// messages use `decimalSeparator`.
InstallationInput InstallationInputFrom(const InstallationFigures& figures, char decimalSeparator);

}  // namespace tesvana
