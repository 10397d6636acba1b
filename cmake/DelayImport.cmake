# Makes a delay-import library for a system DLL from the toolchain's import library: the DLL is
# then loaded on the first call into it instead of at the program's start.
#   cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIB=libX.a -DDLL=X.dll -DOUTPUT=libX_delay.a -P DelayImport.cmake
execute_process(COMMAND "${NM}" "${IMPORT_LIB}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot read ${IMPORT_LIB}")
endif()
# "00000000 I __imp__PlaySoundW@12": every function the import library names, with its decoration.
string(REGEX MATCHALL " I __imp__[A-Za-z0-9_]+@[0-9]+" entries "${symbols}")
list(TRANSFORM entries REPLACE " I __imp__" "")
list(REMOVE_DUPLICATES entries)
if(NOT entries)
    message(FATAL_ERROR "no functions in ${IMPORT_LIB}")
endif()
string(REPLACE ";" "\n" exports "${entries}")
set(definition "${OUTPUT}.def")
file(WRITE "${definition}" "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
execute_process(COMMAND "${DLLTOOL}" --kill-at --input-def "${definition}" --dllname "${DLL}"
                        --output-delaylib "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "dlltool could not make ${OUTPUT}")
endif()
