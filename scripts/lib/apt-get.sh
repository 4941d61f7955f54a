# shellcheck shell=sh
# apt_get ARGUMENT...: apt-get, with its downloads landing in a folder of
# ours. As root, apt hands a download to its own user, which may not write
# there; the download then stays with root.
# Sourced from the repository's root by the scripts that download with apt.
apt_get() {
    if [ "$(id -u)" -eq 0 ]; then
        apt-get -o APT::Sandbox::User=root "$@"
    else
        apt-get "$@"
    fi
}
