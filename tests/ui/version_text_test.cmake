# The status bar's version text as the build writes it in
# (cmake/VersionText.cmake). Run as: cmake -P version_text_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VersionText.cmake)

# Called again with -Drefused=VERSION, it only converts that version.
if(DEFINED refused)
    tesvana_version_text(text "${refused}")
    return()
endif()

set(failures 0)
# Each row: version, then the text it gives.
foreach(row
        "2.10.7.3|V2.10.7"  # build number not shown
        "1.0.0.0|V1.0.0"
        "3.1.4|V3.1.4"
        "3.2|V3.2.0"  # release 0
        "7|V7.0.0"
        "04.010.9|V4.10.9"  # leading zeros dropped
        "0.00.0|V0.0.0"
        "65535.65535.65535.65535|V65535.65535.65535")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 version)
    list(GET row 1 expected)
    tesvana_version_text(text ${version})
    if(NOT text STREQUAL expected)
        message(SEND_ERROR "${version}: \"${text}\", expected \"${expected}\"")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

# Versions that stop the configuration, each in a cmake of its own.
foreach(version "65536.0.0" "1.2.3.65536" "1.2.3.4.5" "1..2" "1.2.3." "-1.2.3" "1.2.3-rc1" "")
    execute_process(COMMAND ${CMAKE_COMMAND} -Drefused=${version} -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        message(SEND_ERROR "\"${version}\" was accepted")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} version texts wrong")
endif()
