# Writes the given text files as one C++ raw string literal, so the program carries the
# delivered schema that the build also uses to make the database files. PREFIX "u8" keeps a
# text in UTF-8 instead of the narrow literals' GBK.
set(content "")
foreach(file IN LISTS INPUTS)
    file(READ "${file}" text)
    string(APPEND content "${text}\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUTS}; do not edit.\n${PREFIX}R\"rilo_sql(${content})rilo_sql\"\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
