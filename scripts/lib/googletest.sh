# shellcheck shell=sh
# build_googletest BUILD TOOLCHAIN: GoogleTest for a cross build, built
# once from Debian's sources (the googletest package) with TOOLCHAIN in
# BUILD/googletest-build and installed into BUILD/googletest, where the
# cross presets' GTest_DIR looks for it.
# Sourced from the repository's root by the cross-testing scripts.
build_googletest() {
    if [ ! -f "$1/googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        cmake -S /usr/src/googletest -B "$1/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$2" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$1/googletest" >/dev/null
        cmake --build "$1/googletest-build" --parallel
        cmake --install "$1/googletest-build" >/dev/null
    fi
}
