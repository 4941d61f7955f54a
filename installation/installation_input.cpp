/*
 * Turns the figures as typed into the input of the installation check, keeping a figure only when
 * it passes its field's rule. Each one goes through Limits::Take, which looks it up by field,
 * applies the rule and either returns the value or records a fault and returns empty. The rules
 * share one contract: an empty string means accepted, other text is the reason for refusal. Once
 * the fields have been taken one by one, the two ambient temperatures are compared with each
 * other.
 */
#include "installation/installation_input.h"

#include <cmath>

#include "text/figure_text.h"

namespace tesvana {

std::string_view InputFieldName(InputField field) {
    switch (field) {
        case InputField::AmbientMin: return "Temperatura ambiente mínima";
        case InputField::AmbientMax: return "Temperatura ambiente máxima";
        case InputField::Noct: return "NOCT";
        case InputField::ModulesPerString: return "Módulos en serie (Ns)";
        case InputField::StringsPerTracker: return "Ramales por seguidor (Np)";
        case InputField::TrackersUsed: return "Seguidores usados (Nt)";
        case InputField::Ki: return "Factor KI";
        case InputField::Trackers: return "Seguidores MPP del inversor";
        case InputField::CurrentPerTracker: return "Corriente máxima por seguidor";
        case InputField::ShortCircuitPerTracker: return "Cortocircuito máximo por seguidor";
        case InputField::SeriesFuse: return "Fusible máximo en serie del módulo";
    }
    return "";
}

// An empty figure alone doesn't say whether it was left out or refused; this tells the two apart
// by searching the recorded faults.
bool InstallationInput::Faulty(InputField field) const {
    for (const InputFault& fault : faults)
        if (fault.field == field) return true;
    return false;
}

namespace {

// Keeps references to the figures and the input, so both must outlive it; faults go straight into
// that input.
class Limits {
public:
    Limits(const InstallationFigures& figures, InstallationInput& input, char separator)
        : figures_(figures), input_(input), separator_(separator) {}

    // A field's figure held against its rule; empty when not given or faulty.
    template <typename Rule>
    std::optional<double> Take(InputField field, Rule&& rule) {
        const UserFigure& figure = figures_[field];
        // Tested before the value, so that unreadable text becomes a fault and isn't taken for a
        // figure not given.
        if (figure.notANumber) {
            Fault(field, "no es un número");
            return std::nullopt;
        }
        if (!figure.value) return std::nullopt;
        if (std::string problem = rule(*figure.value); !problem.empty()) {
            Fault(field, std::move(problem));
            return std::nullopt;
        }
        return figure.value;
    }

    std::string Temperature(double value) const {
        // Both ends are accepted. NaN fails the comparisons and so gets the message.
        if (value >= -50 && value <= 100) return {};
        return "debe estar entre " + FigureText(-50, 0, separator_) + " y " + FigureText(100, 0, separator_) + " °C";
    }
    std::string Noct(double value) const {
        if (value >= 20 && value <= 100) return {};
        return "debe estar entre " + FigureText(20, 0, separator_) + " y " + FigureText(100, 0, separator_) + " °C";
    }
    static std::string Count(double value) {
        // 2.5 differs from its floor, 2, and is refused. Infinity equals its own floor, so it is
        // the upper bound that stops it.
        if (value >= 1 && value == std::floor(value) && value <= 1e6) return {};
        return "debe ser un número entero mayor que cero";
    }
    static std::string Current(double value) {
        // Infinity is above zero, hence the separate finiteness test.
        if (value > 0 && std::isfinite(value)) return {};
        return "debe ser mayor que cero";
    }
    std::string Ki(double value) const {
        if (value >= 1 && value <= 2) return {};
        return "debe estar entre " + FigureText(1, 1, separator_) + " y " + FigureText(2, 1, separator_);
    }

    void Fault(InputField field, std::string problem) {
        input_.faults.push_back(InputFault{field, std::string(InputFieldName(field)) + ": " + std::move(problem)});
    }

private:
    const InstallationFigures& figures_;
    InstallationInput& input_;
    char separator_;
};

}  // namespace

InstallationInput InstallationInputFrom(const InstallationFigures& figures, char decimalSeparator) {
    InstallationInput input;
    Limits limits(figures, input, decimalSeparator);
    // These rules write their bounds with the user's separator, so they need the Limits object;
    // Count and Current are static and are passed directly.
    const auto temperature = [&](double value) { return limits.Temperature(value); };
    const auto noct = [&](double value) { return limits.Noct(value); };
    const auto ki = [&](double value) { return limits.Ki(value); };

    input.ambientMinC = limits.Take(InputField::AmbientMin, temperature);
    input.ambientMaxC = limits.Take(InputField::AmbientMax, temperature);
    input.module.noctC = limits.Take(InputField::Noct, noct);
    input.modulesPerString = limits.Take(InputField::ModulesPerString, Limits::Count);
    input.stringsPerTracker = limits.Take(InputField::StringsPerTracker, Limits::Count);
    input.trackersUsed = limits.Take(InputField::TrackersUsed, Limits::Count);
    // Stays empty when not given; no default is filled in here.
    input.ki = limits.Take(InputField::Ki, ki);
    input.inverter.trackers = limits.Take(InputField::Trackers, Limits::Count);
    input.inverter.maxCurrentPerTrackerA = limits.Take(InputField::CurrentPerTracker, Limits::Current);
    input.inverter.maxShortCircuitPerTrackerA = limits.Take(InputField::ShortCircuitPerTracker, Limits::Current);
    input.module.maxSeriesFuseA = limits.Take(InputField::SeriesFuse, Limits::Current);
    input.module.bifacial = figures.bifacial;

    // Needs both figures to have passed their own rules. With -5 and -10 the minimum is the
    // greater, so both are dropped and neither half of a contradictory pair is used; equal
    // temperatures pass.
    if (input.ambientMinC && input.ambientMaxC && *input.ambientMinC > *input.ambientMaxC) {
        limits.Fault(InputField::AmbientMin, "es mayor que la máxima");
        input.ambientMinC.reset();
        input.ambientMaxC.reset();
    }
    return input;
}

}  // namespace tesvana
