# The speaking clock's word files, made from text at build time and delivered beside the
# executables in wav\ (assets/wav/make-voice.sh checks each file and the whole set).
find_program(RILO_ESPEAK espeak-ng REQUIRED)
find_program(RILO_SOX sox REQUIRED)
set(RILO_VOICE_DIR "${CMAKE_BINARY_DIR}/wav")
set(RILO_VOICE_STAMP "${CMAKE_BINARY_DIR}/wav/.made")
add_custom_command(OUTPUT "${RILO_VOICE_STAMP}"
    COMMAND bash "${CMAKE_SOURCE_DIR}/assets/wav/make-voice.sh" "${RILO_VOICE_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${RILO_VOICE_STAMP}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/wav/make-voice.sh"
    COMMENT "Making the speaking clock's word files in wav/" VERBATIM)
add_custom_target(voice_words ALL DEPENDS "${RILO_VOICE_STAMP}")
add_dependencies(delivered_data voice_words)
