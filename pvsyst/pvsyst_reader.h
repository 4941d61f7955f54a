// The key and section structure of a PVsyst component file, without any
// meaning: which object the file is, whether it ends, and the values of the
// keys the caller asks for, by the section they stand in.
//
// A section opens with "PVObject_...=pvName", or with a line whose value
// (or, in "Remarks, Count=3", whose name) some "End of ..." line of the file
// closes; it closes with "End of [PVObject ]Name...". Indentation is not
// trusted. A close pops the sections down to the one it names, so a missing
// inner "End of" does no harm; a close that names no open section is
// ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesvana {

struct PvsystText {
    std::string error;           // Spanish, UTF-8: empty, binary or too deeply nested
    std::string_view topObject;  // "pvModule" of a first line "PVObject_=pvModule"; empty if none
    bool complete = false;       // the top object's "End of" was found
    bool utf8 = false;           // the texts are UTF-8 (else Windows-1252), decided once for the file
    // (section, key), both in ASCII lower case -> the value as written,
    // trimmed; the first one wins. Views into the caller's bytes.
    std::map<std::pair<std::string, std::string>, std::string_view> values;

    // The value of `key` in a section named `section`, ignoring case.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
};

// Reads `bytes`, keeping the values of `keys` only (any case). The views in
// the result point into `bytes`.
PvsystText ReadPvsystText(std::string_view bytes, const std::vector<std::string_view>& keys);

// ASCII lower case.
std::string LowerAscii(std::string_view text);

}  // namespace tesvana
