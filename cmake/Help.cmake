# RiloCalendar.chm beside the program, compiled from help/ (pages, contents, index, pictures).
if(NOT WIN32)
    return()
endif()
find_program(RILO_CHMCMD chmcmd)
if(NOT RILO_CHMCMD)
    message(FATAL_ERROR "chmcmd (Debian fp-utils) not found; run scripts/setup.sh")
endif()
file(GLOB_RECURSE _help_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/help/*")
set(RILO_HELP_FILE "${CMAKE_BINARY_DIR}/RiloCalendar.chm")
add_custom_command(OUTPUT "${RILO_HELP_FILE}"
    COMMAND bash "${CMAKE_SOURCE_DIR}/help/build-help.sh" "${RILO_HELP_FILE}" "${CMAKE_BINARY_DIR}/generated/help"
    DEPENDS ${_help_sources}
    COMMENT "Compiling the help file RiloCalendar.chm" VERBATIM)
add_custom_target(help_file ALL DEPENDS "${RILO_HELP_FILE}")
