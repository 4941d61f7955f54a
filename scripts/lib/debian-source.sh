# shellcheck shell=sh
# Debian's source packages, fetched through an apt configuration of our own
# (its sources, lists and cache in a folder we name), so that the machine's
# apt sources and lists stay as they are.
# Sourced from the repository's root, after scripts/lib/apt-get.sh.

# fetch_debian_source APT_DIR SUITES FOLDER PACKAGE...: downloads the source
# packages (NAME or NAME=VERSION) into FOLDER from the main component of
# Debian's SUITES ("bookworm", or "bookworm bookworm-security" for the
# security fixes too), with apt's sources, lists and cache in APT_DIR.
fetch_debian_source() (
    apt_dir="$1" suites="$2" folder="$3"
    shift 3
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder"
    for suite in $suites; do
        case "$suite" in
            *-security) archive=debian-security ;;
            *) archive=debian ;;
        esac
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/$archive $suite main"
    done >"$apt_dir/sources.list"
    private_apt() {
        apt_get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
    }
    private_apt update -qq
    cd "$folder" || exit
    private_apt source --download-only -qq "$@"
)

# unpack_debian_source DSC FOLDER: the source package unpacked into FOLDER,
# with Debian's patches applied. apt checked the files against the signed
# index; dpkg-source has no keys for the uploaders' signatures, so it is not
# asked to.
unpack_debian_source() {
    dpkg-source --no-check -x "$1" "$2" >/dev/null
}
