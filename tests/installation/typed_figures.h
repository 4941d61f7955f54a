// The installation check's figures as a user types them, one text a field,
// read as the check's window and the command line read them: each text by
// ReadUserFigure, then the figures held against their fields' limits.
#pragma once

#include <string>

#include "installation/installation_input.h"
#include "numeric/user_figure.h"

namespace tesvana::testing {

// The texts as typed; an empty text is a figure not given.
struct InstallationTexts {
    std::string ambientMin, ambientMax, noct;
    std::string modulesPerString, stringsPerTracker, trackersUsed, ki;
    std::string trackers, currentPerTracker, shortCircuitPerTracker, seriesFuse;
    bool bifacial = false;
};

inline InstallationInput ReadInstallationInput(const InstallationTexts& texts, char decimalSeparator) {
    const std::pair<InputField, const std::string*> fields[] = {
        {InputField::AmbientMin, &texts.ambientMin},
        {InputField::AmbientMax, &texts.ambientMax},
        {InputField::Noct, &texts.noct},
        {InputField::ModulesPerString, &texts.modulesPerString},
        {InputField::StringsPerTracker, &texts.stringsPerTracker},
        {InputField::TrackersUsed, &texts.trackersUsed},
        {InputField::Ki, &texts.ki},
        {InputField::Trackers, &texts.trackers},
        {InputField::CurrentPerTracker, &texts.currentPerTracker},
        {InputField::ShortCircuitPerTracker, &texts.shortCircuitPerTracker},
        {InputField::SeriesFuse, &texts.seriesFuse},
    };
    InstallationFigures figures;
    for (const auto& [field, text] : fields) figures[field] = ReadUserFigure(*text, decimalSeparator);
    figures.bifacial = texts.bifacial;
    return InstallationInputFrom(figures, decimalSeparator);
}

}  // namespace tesvana::testing
