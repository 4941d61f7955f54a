#include "installation/installation_input.h"

#include <charconv>
#include <cmath>

#include "text/figure_text.h"
#include "numeric/temperature_text.h"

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

bool InstallationInput::Faulty(InputField field) const {
    for (const InputFault& fault : faults)
        if (fault.field == field) return true;
    return false;
}

namespace {

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

class Reader {
public:
    Reader(InstallationInput& input, char separator) : input_(input), separator_(separator) {}

    // A figure with its rule; empty when not given or faulty.
    template <typename Rule>
    std::optional<double> Read(InputField field, std::string_view text, Rule&& rule) {
        if (Blank(text)) return std::nullopt;
        const std::optional<double> value = TemperatureFromText(text, separator_);
        if (!value) {
            Fault(field, "no es un número");
            return std::nullopt;
        }
        if (std::string problem = rule(*value); !problem.empty()) {
            Fault(field, std::move(problem));
            return std::nullopt;
        }
        return value;
    }

    std::string Temperature(double value) const {
        if (value >= -50 && value <= 100) return {};
        return "debe estar entre " + FigureText(-50, 0, separator_) + " y " + FigureText(100, 0, separator_) + " °C";
    }
    static std::string Count(double value) {
        if (value >= 1 && value == std::floor(value) && value <= 1e6) return {};
        return "debe ser un número entero mayor que cero";
    }
    static std::string Current(double value) {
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
    InstallationInput& input_;
    char separator_;
};

}  // namespace

InstallationInput ReadInstallationInput(const InstallationTexts& texts, char decimalSeparator) {
    InstallationInput input;
    Reader reader(input, decimalSeparator);
    const auto temperature = [&](double value) { return reader.Temperature(value); };
    const auto noct = [&](double value) {
        if (value >= 20 && value <= 100) return std::string();
        return "debe estar entre " + FigureText(20, 0, decimalSeparator) + " y " + FigureText(100, 0, decimalSeparator) +
               " °C";
    };
    const auto ki = [&](double value) { return reader.Ki(value); };

    input.ambientMinC = reader.Read(InputField::AmbientMin, texts.ambientMin, temperature);
    input.ambientMaxC = reader.Read(InputField::AmbientMax, texts.ambientMax, temperature);
    input.module.noctC = reader.Read(InputField::Noct, texts.noct, noct);
    input.modulesPerString = reader.Read(InputField::ModulesPerString, texts.modulesPerString, Reader::Count);
    input.stringsPerTracker = reader.Read(InputField::StringsPerTracker, texts.stringsPerTracker, Reader::Count);
    input.trackersUsed = reader.Read(InputField::TrackersUsed, texts.trackersUsed, Reader::Count);
    input.ki = reader.Read(InputField::Ki, texts.ki, ki);
    input.inverter.trackers = reader.Read(InputField::Trackers, texts.trackers, Reader::Count);
    input.inverter.maxCurrentPerTrackerA =
        reader.Read(InputField::CurrentPerTracker, texts.currentPerTracker, Reader::Current);
    input.inverter.maxShortCircuitPerTrackerA =
        reader.Read(InputField::ShortCircuitPerTracker, texts.shortCircuitPerTracker, Reader::Current);
    input.module.maxSeriesFuseA = reader.Read(InputField::SeriesFuse, texts.seriesFuse, Reader::Current);
    input.module.bifacial = texts.bifacial;

    if (input.ambientMinC && input.ambientMaxC && *input.ambientMinC > *input.ambientMaxC) {
        reader.Fault(InputField::AmbientMin, "es mayor que la máxima");
        input.ambientMinC.reset();
        input.ambientMaxC.reset();
    }
    return input;
}

std::string InputText(double value, char decimalSeparator) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string out(text, result.ptr);
    for (char& c : out)
        if (c == '.') c = decimalSeparator;
    return out;
}

}  // namespace tesvana
