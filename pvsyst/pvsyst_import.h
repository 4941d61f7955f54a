// Reads a maker's PVsyst component file, a .PAN (a PV module) or a .OND (a
// grid inverter), into a catalogue record. The files are "Key=Value" text
// lines in nested "PVObject_..." / "End of ..." sections, LF or CR LF,
// Windows-1252 or UTF-8 with or without a byte order mark; keys may stand at
// any indentation, and keys this reader does not use are ignored.
//
// Every unit is converted exactly once, where the field is filled (see the
// mapping in pvsyst_import.cpp). Texts the file does not carry become "-",
// the catalogue's mark for "the data sheet gives no value". Nothing is
// invented: a number the calculation or the report needs that the file
// lacks is left 0 and named in `missing`, and so is a maker or model longer
// than its field, whose whole text is kept in `tooLong` for the user to
// shorten.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.h"

namespace tesvana {

template <typename Record>
struct PvsystImport {
    Record record{};
    std::vector<std::string> missing;           // field names as in the table header
    std::map<std::string, std::string> tooLong;  // field name -> the file's whole text, UTF-8
    std::string error;                           // Spanish, UTF-8; non-empty: not such a file
    // Of a .OND, the inverter's MPP trackers (NbMPPT) when the file gives a
    // whole number of them; the record has no field for it.
    std::optional<double> trackers;
};

// `bytes` is the whole file (the caller refuses files over 1 MB before
// reading them). A file of the other kind, another program's format, a
// binary or a truncated file gives an `error` saying why.
PvsystImport<ModuleRecord> ImportPan(std::string_view bytes);
PvsystImport<InverterRecord> ImportOnd(std::string_view bytes);

}  // namespace tesvana
