# shellcheck shell=sh
# Sourced by the printing tests, which each run CUPS schedulers of their own.
# scheduler_config FOLDER SOCKET [CUPS_FILES_LINES [CUPSD_LINES]] writes a
# scheduler's two configuration files into FOLDER/conf: everything it keeps
# (spool, cache, state, logs) lies under FOLDER, it listens on SOCKET, every
# request is logged and allowed (only the socket's owner can reach it), and
# nothing is shared, browsed or served as web pages. The optional lines are
# added to cups-files.conf and cupsd.conf.
scheduler_config() {
    folder=$1 socket_path=$2
    mkdir -p "$folder/conf" "$folder/spool/tmp" "$folder/cache" "$folder/state" "$folder/log"
    cat >"$folder/conf/cups-files.conf" <<CONF
ServerRoot $folder/conf
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
ServerKeychain $folder/conf/ssl
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $folder/state/printcap
${3:-}
CONF
    cat >"$folder/conf/cupsd.conf" <<CONF
Listen $socket_path
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel info
AccessLogLevel all
DefaultAuthType None
DefaultShared No
${4:-}
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}
