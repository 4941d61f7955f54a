// How the typed figures of the installation check are read: the main
// window's number rule with the user's separator, and each field's limits.
#include <gtest/gtest.h>

#include "installation/installation_input.h"
#include "tests/installation/typed_figures.h"

namespace tesvana {
namespace {

using testing::InstallationTexts;
using testing::ReadInstallationInput;

// One row of the table: the texts typed, the field that must take the blame and the exact message
// expected for it.
struct BadField {
    // Names the row in a failure's output; no check depends on it.
    const char* what;
    InstallationTexts texts;
    InputField field;
    const char* message;
};

TEST(InstallationInput, EachBadFigureIsNamedByItsField) {
    // Each row starts from blank texts and sets only what it needs. Blank figures raise no fault,
    // so the single fault expected can come only from the texts set here.
    const auto with = [](auto setter) {
        InstallationTexts texts;
        setter(texts);
        return texts;
    };
    // Read with a comma as separator: "2,5" is 2.5 and breaks KI's upper limit of 2, while "1.3"
    // is refused as text before any limit matters. In the row with 30 and 20 both lie within -50
    // to 100, so only their order is wrong, and the minimum alone is blamed.
    const BadField cases[] = {
        {"a text that is no number", with([](auto& t) { t.modulesPerString = "diez"; }), InputField::ModulesPerString,
         "Módulos en serie (Ns): no es un número"},
        {"Ns of zero", with([](auto& t) { t.modulesPerString = "0"; }), InputField::ModulesPerString,
         "Módulos en serie (Ns): debe ser un número entero mayor que cero"},
        {"a negative count", with([](auto& t) { t.stringsPerTracker = "-2"; }), InputField::StringsPerTracker,
         "Ramales por seguidor (Np): debe ser un número entero mayor que cero"},
        {"half a string", with([](auto& t) { t.stringsPerTracker = "1,5"; }), InputField::StringsPerTracker,
         "Ramales por seguidor (Np): debe ser un número entero mayor que cero"},
        {"the other separator", with([](auto& t) { t.ki = "1.3"; }), InputField::Ki, "Factor KI: no es un número"},
        {"KI above 2", with([](auto& t) { t.ki = "2,5"; }), InputField::Ki, "Factor KI: debe estar entre 1 y 2"},
        {"a record low below -50", with([](auto& t) { t.ambientMin = "-51"; }), InputField::AmbientMin,
         "Temperatura ambiente mínima: debe estar entre -50 y 100 °C"},
        {"a heat above 100", with([](auto& t) { t.ambientMax = "100,5"; }), InputField::AmbientMax,
         "Temperatura ambiente máxima: debe estar entre -50 y 100 °C"},
        {"the low above the high", with([](auto& t) { t.ambientMin = "30"; t.ambientMax = "20"; }),
         InputField::AmbientMin, "Temperatura ambiente mínima: es mayor que la máxima"},
        {"a current of zero", with([](auto& t) { t.shortCircuitPerTracker = "0"; }), InputField::ShortCircuitPerTracker,
         "Cortocircuito máximo por seguidor: debe ser mayor que cero"},
        {"a NOCT no cell has", with([](auto& t) { t.noct = "5"; }), InputField::Noct,
         "NOCT: debe estar entre 20 y 100 °C"},
    };
    for (const BadField& c : cases) {
        const InstallationInput input = ReadInstallationInput(c.texts, ',');
        // Must stop the test rather than go on, since the lines below index the first fault.
        // Exactly one also means that unreadable text is not reported a second time as out of
        // range.
        ASSERT_EQ(input.faults.size(), 1u) << c.what;
        EXPECT_EQ(input.faults[0].field, c.field) << c.what;
        EXPECT_EQ(input.faults[0].message, c.message) << c.what;
        EXPECT_TRUE(input.Faulty(c.field)) << c.what;
    }
}

TEST(InstallationInput, FiguresReadByTheMainWindowsRule) {
    InstallationTexts texts;
    texts.ambientMin = " -10 ";
    // A plus sign and an exponent are accepted: 4 times 10 gives the 40 expected below.
    texts.ambientMax = "+4E1";
    texts.noct = "44,5";
    // A leading zero does not mean octal: this is 10, not 8.
    texts.modulesPerString = "010";
    texts.ki = "1,5";
    texts.currentPerTracker = "12,5";
    texts.bifacial = true;
    const InstallationInput input = ReadInstallationInput(texts, ',');
    EXPECT_TRUE(input.faults.empty());
    // Exact comparison works for these figures because whole numbers and halves have exact binary
    // forms.
    EXPECT_EQ(input.ambientMinC, -10);
    EXPECT_EQ(input.ambientMaxC, 40);
    EXPECT_EQ(input.module.noctC, 44.5);
    EXPECT_EQ(input.modulesPerString, 10);
    EXPECT_EQ(input.ki, 1.5);
    EXPECT_EQ(input.inverter.maxCurrentPerTrackerA, 12.5);
    EXPECT_TRUE(input.module.bifacial);
    // Blank boxes are figures not given, not faults.
    EXPECT_FALSE(input.stringsPerTracker);
    // Blank although the current beside it was given: one inverter figure does not require the
    // other.
    EXPECT_FALSE(input.inverter.maxShortCircuitPerTrackerA);
}

}  // namespace
}  // namespace tesvana
