# The program's own sounds, made with sox at build time and delivered beside the executables
# in sound\.
find_program(RILO_SOX sox REQUIRED)
set(RILO_ALARM_SOUND "${CMAKE_BINARY_DIR}/sound/alarm.wav")
add_custom_command(OUTPUT "${RILO_ALARM_SOUND}"
    COMMAND bash "${CMAKE_SOURCE_DIR}/assets/sound/make_alarm.sh" "${RILO_ALARM_SOUND}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/sound/make_alarm.sh"
    COMMENT "Making the alarm sound sound/alarm.wav" VERBATIM)
add_custom_target(delivered_sounds ALL DEPENDS "${RILO_ALARM_SOUND}")
