// How the files' keys become record fields. Keys are looked up ignoring
// case, a module's in its top section (pvModule) and then its commercial
// section (pvCommercial, which holds maker and model, and in some files the
// sizes and weight); an inverter's in its converter section (TConverter),
// then its top section (pvGInverter), then pvCommercial. Keys in any other
// section (profiles, remarks, IAM tables) are never taken.
// "Missing" means: left 0 (or empty) and named in `missing`. A key that is
// there with an empty value counts as absent; one with any other value that
// is not a plain decimal number is an error.
//
// Module (.PAN) -> ModuleRecord
//   maker, model            Manufacturer, Model; tabs become spaces
//   nominalPowerW           PNom (W)
//   tolerancePlusPct        PNomTolUp (%), as a magnitude
//   toleranceMinusPct       PNomTolLow (%), as a magnitude
//   mppVoltageV             Vmp (V)
//   mppCurrentA             Imp (A)
//   openCircuitVoltageV     Voc (V)
//   shortCircuitCurrentA    Isc (A)
//   voltageTempCoeffPct     muVocSpec (mV/°C) / (10 x Voc), to 3 decimals;
//                           muVocSpec 0 means "not given": missing
//   currentTempCoeffPct     muISC (mA/°C) / (10 x Isc), to 3 decimals
//   powerTempCoeffPct       muPmpReq (%/°C) as written; absent: 0, the
//                           catalogue's "not given", not missing
//   maxSystemVoltageV       VMaxIEC, else VMaxUL (V), to whole volts
//   country, cellMaker,     "-": the files do not carry them
//   cellShape, frame,
//   connector
//   efficiencyPct           PNom / (Width x Height x 1000) x 100, to 2
//                           decimals (Width, Height in m)
//   technology              Technol, in the catalogue's words (kTechnologies);
//                           an unknown or absent one: "-"
//   cellCount               NCelS x NCelP (NCelP absent or 0: 1)
//   lengthMm                Height (m) x 1000
//   widthMm                 Width (m) x 1000
//   thicknessMm             Depth (m) x 1000
//   weightKg                Weight (kg)
//   usable                  1
//
// Inverter (.OND) -> InverterRecord
//   maker, model            Manufacturer, Model; tabs become spaces
//   maxDcPowerW             PMaxDC (kW) x 1000, else PNomDC (kW) x 1000
//                           (0 counts as not given)
//   nominalAcPowerW         PNomConv (kW) x 1000
//   auxFigure               0: never read
//   euroEfficiencyPct       EfficEuro (%); 0 means "not given": missing
//   mpptMinV                VMppMin (V)
//   mpptMaxV                VMPPMax (V)
//   startVoltageV           always missing: the files carry no start voltage
//   maxDcVoltageV           VAbsMax (V)
//   maxDcCurrentA           IMaxDC (A, the whole inverter)
//   inputCount              NbInputs, else NbMPPT, else 1 (0 counts as not
//                           given; a file naming neither has one input as
//                           far as it tells)
//   threePhase              MonoTri: Tri 1; Mono and Bi (split phase) 0;
//                           absent or another word: 0 and missing
//   usable                  1
//   (trackers, no field)    NbMPPT, when it is a whole number from 1 to
//                           10^4; any other value is left out, no error
//
// Scaling by 1000 moves the decimal point of the file's text, so 1.722 m
// becomes exactly 1722 mm and 45.000 kW exactly 45000 W.
#include "pvsyst/pvsyst_import.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "pvsyst/pvsyst_reader.h"
#include "text/windows1252.h"

namespace tesvana {

namespace {

struct Technology {
    std::string_view pvsyst;  // lower case
    const char* catalogue;    // Windows-1252
};
constexpr Technology kTechnologies[] = {
    {"mtsimono", "monocristalino"},
    {"mtsipoly", "policristalino"},
    {"mthit", "HIT"},
    {"mtucsi_asih", "microcristalino"},
    {"mtcdte", "thin film"},
    {"mtcis", "thin film"},
    {"mtamorphous", "a-Si"},
    {"mttandem", "tándem"_w1252},
    {"mttriple", "a-Si (triple)"},
};

// A number text longer than this is none the files write.
constexpr std::size_t kLongestNumber = 40;
// Error messages quote at most this many characters of a value.
constexpr std::size_t kLongestQuote = 40;

// The characters of a text of the file, in its encoding.
std::u32string Characters(std::string_view text, bool utf8) {
    std::u32string characters;
    while (!text.empty()) {
        if (utf8) {
            const Utf8Character c = FirstUtf8Character(text);
            if (c.length == 0) break;  // the reader checked the whole file
            characters.push_back(c.value);
            text.remove_prefix(c.length);
        } else {
            characters.push_back(Windows1252Character(static_cast<unsigned char>(text.front())));
            text.remove_prefix(1);
        }
    }
    return characters;
}

std::string Utf8(std::u32string_view characters) {
    std::string utf8;
    for (const char32_t c : characters) AppendUtf8(utf8, c);
    return utf8;
}

// A plain decimal ("-144.3", "2750.000", "+5", "1e3") times 10^scale.
// Without an exponent the scaling moves the decimal point of the text, so
// the result is the double nearest to the scaled decimal.
std::optional<double> Decimal(std::string_view text, int scale) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > kLongestNumber) return std::nullopt;
    std::string digits(text);
    const bool exponent = digits.find_first_of("eE") != std::string::npos;
    if (!exponent && scale != 0) {
        // Appended in two steps: "e" + std::to_string() inlined at -O3 makes
        // GCC 12 warn of an overlapping copy that cannot happen.
        digits += 'e';
        digits += std::to_string(scale);
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    if (exponent && scale != 0) value *= std::pow(10.0, scale);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double RoundDecimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The values of one file, looked up in the given sections in order; the
// first error found is kept.
class Values {
public:
    Values(const PvsystText& file, std::vector<std::string_view> sections)
        : file_(file), sections_(std::move(sections)) {}

    std::optional<std::string_view> Text(std::string_view key) const {
        for (const std::string_view s : sections_) {
            if (const auto value = file_.Find(s, key)) return value;
        }
        return std::nullopt;
    }

    // The number of `key` times 10^scale; none when absent, empty or after
    // an error.
    std::optional<double> Number(std::string_view key, int scale = 0) {
        const auto text = Text(key);
        if (!text || text->empty() || !error.empty()) return std::nullopt;
        const auto value = Decimal(*text, scale);
        if (!value) {
            std::u32string quote = Characters(*text, file_.utf8);
            if (quote.size() > kLongestQuote) quote.resize(kLongestQuote);
            error = "el valor de " + std::string(key) + " no es un número: «" + Utf8(quote) + "»";
        }
        return value;
    }

    // As Number, with 0 counting as not given.
    std::optional<double> NonZero(std::string_view key, int scale = 0) {
        const auto value = Number(key, scale);
        if (value && *value == 0) return std::nullopt;
        return value;
    }

    // A count: a whole number, 1 to 10^4 (so that a product of two stays
    // well inside 32 bits).
    static bool IsCount(double value) { return value == std::floor(value) && value >= 1 && value <= 1e4; }

    // The count of `key` when it is one; none, and no error, otherwise.
    std::optional<double> CountIfAny(std::string_view key) const {
        const auto text = Text(key);
        if (!text || text->empty()) return std::nullopt;
        const auto value = Decimal(*text, 0);
        if (!value || !IsCount(*value)) return std::nullopt;
        return value;
    }

    std::optional<double> Count(std::string_view key) {
        const auto value = NonZero(key);
        if (!value) return std::nullopt;
        if (!IsCount(*value)) {
            if (error.empty()) error = "el valor de " + std::string(key) + " no es un número entero positivo";
            return std::nullopt;
        }
        return value;
    }

    std::string error;

private:
    const PvsystText& file_;
    std::vector<std::string_view> sections_;
};

template <typename Record>
class Filler {
public:
    Filler(PvsystImport<Record>& out, bool utf8) : out_(out), utf8_(utf8) {}

    // A number, or 0 and missing when there is none (or none finite).
    void Set(double& field, const char* name, std::optional<double> value) {
        if (value && std::isfinite(*value)) {
            field = *value;
        } else {
            field = 0;
            out_.missing.emplace_back(name);
        }
    }

    // A text of the file into a field; an absent or empty one is missing,
    // one that does not fit (or holds a character Windows-1252 lacks) too,
    // with its whole text kept.
    template <std::size_t N>
    void SetText(char (&field)[N], const char* name, std::optional<std::string_view> text) {
        FillText(field, "");
        std::u32string characters = Characters(text.value_or(""), utf8_);
        for (char32_t& c : characters) {
            if (c < 0x20 || c == 0x7F) c = ' ';
        }
        std::size_t begin = characters.find_first_not_of(U' ');
        if (begin == std::u32string::npos) {
            out_.missing.emplace_back(name);
            return;
        }
        characters = characters.substr(begin, characters.find_last_not_of(U' ') + 1 - begin);
        std::string bytes;
        for (const char32_t c : characters) {
            const auto byte = Windows1252Byte(c);
            if (!byte) {
                bytes.clear();
                break;
            }
            bytes += static_cast<char>(*byte);
        }
        if (bytes.empty() || bytes.size() >= N) {
            out_.missing.emplace_back(name);
            out_.tooLong[name] = Utf8(characters);
            return;
        }
        FillText(field, bytes);
    }

private:
    PvsystImport<Record>& out_;
    bool utf8_;
};

// Reads the file and checks that it is a whole file of the wanted object.
template <typename Record>
std::optional<PvsystText> Open(std::string_view bytes, const std::vector<std::string_view>& keys, bool module,
                               PvsystImport<Record>& out) {
    PvsystText file = ReadPvsystText(bytes, keys);
    const std::string_view wanted = module ? "pvModule" : "pvGInverter";
    const std::string_view other = module ? "pvGInverter" : "pvModule";
    if (!file.error.empty()) {
        out.error = file.error;
    } else if (LowerAscii(file.topObject) == LowerAscii(other)) {
        out.error = module ? "es un archivo de inversor (.OND), no de módulo (.PAN)"
                           : "es un archivo de módulo (.PAN), no de inversor (.OND)";
    } else if (LowerAscii(file.topObject) != LowerAscii(wanted)) {
        out.error = module ? "no es un archivo PVsyst de módulo (.PAN)" : "no es un archivo PVsyst de inversor (.OND)";
    } else if (!file.complete) {
        out.error = "el archivo está incompleto: le falta la línea final «End of PVObject " + std::string(wanted) + "»";
    }
    if (!out.error.empty()) return std::nullopt;
    return file;
}

template <typename Record>
PvsystImport<Record> Failed(std::string error) {
    PvsystImport<Record> failed;
    failed.error = std::move(error);
    return failed;
}

}  // namespace

PvsystImport<ModuleRecord> ImportPan(std::string_view bytes) {
    PvsystImport<ModuleRecord> out;
    const auto file =
        Open(bytes,
             {"Manufacturer", "Model", "Technol", "NCelS", "NCelP", "PNom", "PNomTolLow", "PNomTolUp", "Isc", "Voc",
              "Imp", "Vmp", "muISC", "muVocSpec", "muPmpReq", "VMaxIEC", "VMaxUL", "Width", "Height", "Depth",
              "Weight"},
             true, out);
    if (!file) return out;
    Values v(*file, {file->topObject, "pvCommercial"});
    Filler fill(out, file->utf8);
    ModuleRecord& r = out.record;

    fill.SetText(r.maker, "maker", v.Text("Manufacturer"));
    fill.SetText(r.model, "model", v.Text("Model"));
    const auto pNom = v.Number("PNom");
    fill.Set(r.nominalPowerW, "nominalPowerW", pNom);
    const auto tolUp = v.Number("PNomTolUp");
    const auto tolLow = v.Number("PNomTolLow");
    fill.Set(r.tolerancePlusPct, "tolerancePlusPct", tolUp ? std::optional(std::fabs(*tolUp)) : std::nullopt);
    fill.Set(r.toleranceMinusPct, "toleranceMinusPct", tolLow ? std::optional(std::fabs(*tolLow)) : std::nullopt);
    fill.Set(r.mppVoltageV, "mppVoltageV", v.Number("Vmp"));
    fill.Set(r.mppCurrentA, "mppCurrentA", v.Number("Imp"));
    const auto voc = v.Number("Voc");
    const auto isc = v.Number("Isc");
    fill.Set(r.openCircuitVoltageV, "openCircuitVoltageV", voc);
    fill.Set(r.shortCircuitCurrentA, "shortCircuitCurrentA", isc);

    // mV/°C (or mA/°C) over V (or A) is 0.1 %/°C.
    auto percent = [](std::optional<double> mu, std::optional<double> base) -> std::optional<double> {
        if (!mu || !base || *base == 0) return std::nullopt;
        return RoundDecimals(*mu / (10 * *base), 3);
    };
    fill.Set(r.voltageTempCoeffPct, "voltageTempCoeffPct", percent(v.NonZero("muVocSpec"), voc));
    fill.Set(r.currentTempCoeffPct, "currentTempCoeffPct", percent(v.Number("muISC"), isc));
    const auto muPmp = v.Number("muPmpReq");
    r.powerTempCoeffPct = muPmp.value_or(0);

    auto vMax = v.Number("VMaxIEC");
    if (!vMax) vMax = v.Number("VMaxUL");
    if (vMax && std::fabs(*vMax) < 1e9) {
        r.maxSystemVoltageV = static_cast<std::int32_t>(std::round(*vMax));
    } else {
        out.missing.emplace_back("maxSystemVoltageV");
    }
    FillText(r.country, "-");
    FillText(r.cellMaker, "-");

    const auto width = v.Number("Width");
    const auto height = v.Number("Height");
    std::optional<double> efficiency;
    if (pNom && width && height && *width > 0 && *height > 0 && std::isfinite(*width * *height * 1000))
        efficiency = RoundDecimals(*pNom / (*width * *height * 1000) * 100, 2);
    fill.Set(r.efficiencyPct, "efficiencyPct", efficiency);

    FillText(r.technology, "-");
    if (const auto technol = v.Text("Technol")) {
        const std::string lower = LowerAscii(*technol);
        for (const Technology& t : kTechnologies) {
            if (t.pvsyst == lower) FillText(r.technology, t.catalogue);
        }
    }

    const auto series = v.Count("NCelS");
    const auto parallel = v.Count("NCelP");
    if (series) {
        r.cellCount = static_cast<std::int32_t>(*series * parallel.value_or(1));
    } else {
        out.missing.emplace_back("cellCount");
    }
    FillText(r.cellShape, "-");
    fill.Set(r.lengthMm, "lengthMm", v.Number("Height", 3));
    fill.Set(r.widthMm, "widthMm", v.Number("Width", 3));
    fill.Set(r.thicknessMm, "thicknessMm", v.Number("Depth", 3));
    FillText(r.frame, "-");
    FillText(r.connector, "-");
    fill.Set(r.weightKg, "weightKg", v.Number("Weight"));
    r.usable = 1;

    if (!v.error.empty()) return Failed<ModuleRecord>(v.error);
    return out;
}

PvsystImport<InverterRecord> ImportOnd(std::string_view bytes) {
    PvsystImport<InverterRecord> out;
    const auto file = Open(bytes,
                           {"Manufacturer", "Model", "PNomConv", "PNomDC", "PMaxDC", "VMppMin", "VMPPMax", "VAbsMax",
                            "EfficEuro", "MonoTri", "IMaxDC", "NbInputs", "NbMPPT"},
                           false, out);
    if (!file) return out;
    Values v(*file, {"TConverter", file->topObject, "pvCommercial"});
    Filler fill(out, file->utf8);
    InverterRecord& r = out.record;

    fill.SetText(r.maker, "maker", v.Text("Manufacturer"));
    fill.SetText(r.model, "model", v.Text("Model"));
    auto dcPower = v.NonZero("PMaxDC", 3);
    if (!dcPower) dcPower = v.NonZero("PNomDC", 3);
    fill.Set(r.maxDcPowerW, "maxDcPowerW", dcPower);
    fill.Set(r.nominalAcPowerW, "nominalAcPowerW", v.Number("PNomConv", 3));
    r.auxFigure = 0;
    fill.Set(r.euroEfficiencyPct, "euroEfficiencyPct", v.NonZero("EfficEuro"));
    fill.Set(r.mpptMinV, "mpptMinV", v.Number("VMppMin"));
    fill.Set(r.mpptMaxV, "mpptMaxV", v.Number("VMPPMax"));
    fill.Set(r.startVoltageV, "startVoltageV", std::nullopt);
    fill.Set(r.maxDcVoltageV, "maxDcVoltageV", v.Number("VAbsMax"));
    fill.Set(r.maxDcCurrentA, "maxDcCurrentA", v.Number("IMaxDC"));
    auto inputs = v.Count("NbInputs");
    if (!inputs) inputs = v.Count("NbMPPT");
    r.inputCount = inputs.value_or(1);
    out.trackers = v.CountIfAny("NbMPPT");

    const std::string phases = LowerAscii(v.Text("MonoTri").value_or(""));
    if (phases == "tri") {
        r.threePhase = 1;
    } else {
        r.threePhase = 0;
        if (phases != "mono" && phases != "bi") out.missing.emplace_back("threePhase");
    }
    r.usable = 1;

    if (!v.error.empty()) return Failed<InverterRecord>(v.error);
    return out;
}

}  // namespace tesvana
