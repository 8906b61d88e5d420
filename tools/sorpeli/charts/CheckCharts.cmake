# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs sorpeli-charts and checks every picture it writes: a BITMAPINFOHEADER
# bitmap, uncompressed, bottom-up, of the size and colour depth the viewer
# expects, with a file size that matches its rows (padded to four bytes).
# Usage: cmake -DGENERATOR=<sorpeli-charts> -DDATA_DIR=<dir> -DWORK_DIR=<dir> -P CheckCharts.cmake

foreach(_var GENERATOR DATA_DIR WORK_DIR)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "${_var} is not set")
    endif()
endforeach()

# picture, width, height, bits per pixel
set(_expected
    BP 400 200 8    KEY 412 438 24
    10M 569 200 24  12M 566 158 24  15M 564 266 24  17M 561 140 24
    20M 553 231 24  30M 567 155 24  40M 573 275 24  60M 593 179 24
    80M 560 264 24  160M 570 189 24 6M 559 143 24   2M 558 134 24
    125M 596 170 24 70CM 569 141 24 33CM 561 133 24 23CM 592 187 24)

# A data folder without the table must make the generator fail, not draw empty charts.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${GENERATOR} ${WORK_DIR}/nowhere ${WORK_DIR}/none
    RESULT_VARIABLE _result OUTPUT_QUIET ERROR_QUIET)
if(_result EQUAL 0)
    message(FATAL_ERROR "sorpeli-charts succeeded without a data table")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${GENERATOR} ${DATA_DIR} ${WORK_DIR}/out
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "sorpeli-charts failed: ${_result}")
endif()

# Little-endian unsigned value of _bytes bytes at _offset of the hex dump _hex.
function(read_le _hex _offset _bytes _out)
    set(_value 0)
    math(EXPR _last "${_offset} + ${_bytes} - 1")
    foreach(_i RANGE ${_last} ${_offset} -1)
        math(EXPR _pos "${_i} * 2")
        string(SUBSTRING "${_hex}" ${_pos} 2 _byte)
        math(EXPR _value "${_value} * 256 + 0x${_byte}")
    endforeach()
    set(${_out} ${_value} PARENT_SCOPE)
endfunction()

file(GLOB _written RELATIVE ${WORK_DIR}/out ${WORK_DIR}/out/*)
list(LENGTH _written _count)
if(NOT _count EQUAL 18)
    message(FATAL_ERROR "expected 18 pictures, found ${_count}: ${_written}")
endif()

set(_failures "")
while(_expected)
    list(POP_FRONT _expected _name _width _height _bits)
    set(_file ${WORK_DIR}/out/${_name}.bmp)
    if(NOT EXISTS ${_file})
        list(APPEND _failures "${_name}: missing")
        continue()
    endif()
    file(READ ${_file} _hex LIMIT 54 HEX)
    file(SIZE ${_file} _size)
    string(SUBSTRING "${_hex}" 0 4 _magic)
    read_le("${_hex}" 2 4 _declared)
    read_le("${_hex}" 10 4 _offset)
    read_le("${_hex}" 14 4 _header)
    read_le("${_hex}" 18 4 _w)
    read_le("${_hex}" 22 4 _h)       # read unsigned: a top-down (negative) height shows as huge
    read_le("${_hex}" 26 2 _planes)
    read_le("${_hex}" 28 2 _bpp)
    read_le("${_hex}" 30 4 _compression)
    read_le("${_hex}" 46 4 _colours)
    if(_bits EQUAL 8)
        set(_palette 1024)
    else()
        set(_palette 0)
    endif()
    math(EXPR _stride "(${_width} * ${_bits} + 31) / 32 * 4")
    math(EXPR _wanted_size "14 + 40 + ${_palette} + ${_stride} * ${_height}")
    set(_problems "")
    if(NOT _magic STREQUAL "424d")
        string(APPEND _problems " not-BM")
    endif()
    if(NOT _header EQUAL 40)
        string(APPEND _problems " header=${_header}")
    endif()
    if(NOT _w EQUAL _width OR NOT _h EQUAL _height)
        string(APPEND _problems " size=${_w}x${_h}")
    endif()
    if(NOT _planes EQUAL 1 OR NOT _bpp EQUAL _bits OR NOT _compression EQUAL 0)
        string(APPEND _problems " planes=${_planes} bpp=${_bpp} compression=${_compression}")
    endif()
    if(_bits EQUAL 8 AND NOT _colours EQUAL 256)
        string(APPEND _problems " palette=${_colours}")
    endif()
    math(EXPR _wanted_offset "54 + ${_palette}")
    if(NOT _offset EQUAL _wanted_offset)
        string(APPEND _problems " pixel-offset=${_offset}")
    endif()
    if(NOT _size EQUAL _wanted_size OR NOT _declared EQUAL _wanted_size)
        string(APPEND _problems " file-size=${_size} declared=${_declared} wanted=${_wanted_size}")
    endif()
    if(_problems)
        list(APPEND _failures "${_name}:${_problems}")
    endif()
endwhile()

if(_failures)
    list(JOIN _failures "\n  " _text)
    message(FATAL_ERROR "bad pictures:\n  ${_text}")
endif()
message(STATUS "18 pictures checked")
