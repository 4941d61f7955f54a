# tesvana_version_text(<variable> <version>): the status bar's text for a
# dotted version of up to four numbers: "V", major, minor and release, each
# in decimal without leading zeros, a missing one 0; the build number is not
# shown. "2.10.7.3" -> "V2.10.7", "3.2" -> "V3.2.0", "04.010.9" -> "V4.10.9".
# Each number is 16 bits, as in a Windows file version; a version that is
# not such numbers stops the configuration.
function(tesvana_version_text variable version)
    if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "Version \"${version}\" is not one to four numbers")
    endif()
    string(REPLACE "." ";" given "${version}")
    set(numbers)
    foreach(number IN LISTS given)
        string(REGEX REPLACE "^0+([0-9])" "\\1" number "${number}")
        if(number GREATER 65535)
            message(FATAL_ERROR "Version ${version}: ${number} does not fit 16 bits")
        endif()
        list(APPEND numbers ${number})
    endforeach()
    list(APPEND numbers 0 0)
    list(SUBLIST numbers 0 3 shown)
    list(JOIN shown "." text)
    set(${variable} "V${text}" PARENT_SCOPE)
endfunction()
