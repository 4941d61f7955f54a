// The tests that go through every pair of the built-in tables, or through a
// thousand damaged files, take minutes under the sanitizers, which slow them
// down many times. There they visit every Nth inverter, or the first 1/N of
// the files, only (TESVANA_SWEEP_STRIDE=N; everything when unset): the code
// paths are the same, the release run covers them all.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace tesvana::testing {

inline std::size_t SweepStride() {
    const char* text = std::getenv("TESVANA_SWEEP_STRIDE");
    const long stride = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return stride > 1 ? static_cast<std::size_t>(stride) : 1;
}

}  // namespace tesvana::testing
