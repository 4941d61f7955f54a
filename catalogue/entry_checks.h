// The checks of one entry the user gives, through the form, an import or
// the command line: impossible values, which keep it out, and unusual ones,
// which the user may accept. Messages are Spanish phrases in UTF-8, as every
// message of the core is.
#pragma once

#include <string>
#include <vector>

#include "catalogue/records.h"

namespace tesvana {

// A finding about one entry: an error makes it impossible (it cannot be
// saved), a warning makes it unusual (the user may accept it).
struct FieldFinding {
    enum class Kind { Error, Warning };
    Kind kind = Kind::Error;
    std::string field;    // as in the header; "" for the whole entry
    std::string message;  // Spanish, UTF-8, for the form and the command line
};

// The checks of an entry the user gives: impossible values (a voltage or
// current not above zero, mppVoltageV not below openCircuitVoltageV,
// mppCurrentA above shortCircuitCurrentA, mpptMinV not below mpptMaxV,
// mpptMaxV or startVoltageV above maxDcVoltageV, an empty maker or model,
// a number that is not finite or a text with a control character, which no
// table file can hold)
// and unusual ones (fill factor outside 0.5 to 0.85, Vmp × Imp more than 5 %
// from the nominal power, temperature coefficients outside the usual
// ranges, a DC/AC power ratio outside 0.8 to 1.5).
//
// The figures in the messages are written with `decimalSeparator`, the one
// the user types ("la tensión MPP (41,2 V)").
std::vector<FieldFinding> CheckInverter(const InverterRecord& record, char decimalSeparator = ',');
std::vector<FieldFinding> CheckModule(const ModuleRecord& record, char decimalSeparator = ',');

}  // namespace tesvana
