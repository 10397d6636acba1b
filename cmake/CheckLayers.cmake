# Fails when a folder includes a header of a folder above it. Folders import one way: models
# below windows, and within each kind the lower ranks below the higher. A folder may always
# include its own headers and the resource ids.
#
# The hook library's interface (hook/) sits at the bottom with base/.
#
# Portable headers (plain names): a file of folder F may include those of folder G when G's
# portable rank is below F's, whatever kind of file it is.
set(_portable_rank
    base 0 hook 0
    ui 1 calendar 1
    store 2 render 2
    reminders 3 notes 3 lookup 3 timeservices 3
    festivals 4
    widgets 5 sync 5
    monthview 6
    shell 7 cli 7)
# Win32 headers (*_win.h): only Win32 files include them, and only of a folder of lower rank.
set(_win_rank
    base 0
    ui 1
    render 2
    widgets 3
    monthview 4
    festivals 5 reminders 5 notes 5 lookup 5 timeservices 5 sync 5
    shell 6 cli 6)

function(rank_of table folder out)
    list(FIND ${table} "${folder}" at)
    if(at EQUAL -1)
        set(${out} "" PARENT_SCOPE)
    else()
        math(EXPR at "${at} + 1")
        list(GET ${table} ${at} value)
        set(${out} ${value} PARENT_SCOPE)
    endif()
endfunction()

set(_faults)
foreach(file IN LISTS FILES)
    file(RELATIVE_PATH rel "${ROOT}" "${file}")
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    set(is_win FALSE)
    if(rel MATCHES "_win\\.(cpp|h)$")
        set(is_win TRUE)
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/[^\"]+\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "/.*" "" target "${header}")
        if(target STREQUAL folder OR target STREQUAL "resources")
            continue()
        endif()
        if(header MATCHES "_win\\.h$")
            rank_of(_win_rank "${folder}" mine)
            rank_of(_win_rank "${target}" theirs)
            if(NOT is_win)
                list(APPEND _faults "${rel}: portable code includes the Win32 header ${header}")
            elseif(mine STREQUAL "" OR theirs STREQUAL "" OR NOT theirs LESS mine)
                list(APPEND _faults "${rel}: includes ${header} of a folder at or above its own")
            endif()
        else()
            rank_of(_portable_rank "${folder}" mine)
            rank_of(_portable_rank "${target}" theirs)
            if(mine STREQUAL "" OR theirs STREQUAL "" OR NOT theirs LESS mine)
                list(APPEND _faults "${rel}: includes ${header} of a folder at or above its own")
            endif()
        endif()
    endforeach()
endforeach()
if(_faults)
    list(JOIN _faults "\n  " text)
    message(FATAL_ERROR "Folders include upward:\n  ${text}")
endif()
