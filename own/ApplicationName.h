// The program's name, which decides where the user's own components live:
// Qt's AppDataLocation is the data folder followed by the application name
// (~/.local/share/Tesvana de módulos on Linux). The windows and the command
// line set the same name, so both read and write the same files. It is also
// the title of the running program and the caption of its message boxes.
#pragma once

namespace tesvana {

inline constexpr char16_t kApplicationTitle[] = u"Tesvana de módulos";

}  // namespace tesvana
