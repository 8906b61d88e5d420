# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DINPUT=<picture> -DOUTPUT=<file.cpp> -P EmbedPicture.cmake
# Writes the picture's bytes into a C++ source that defines tavrix::quellor::formulaWheelJpeg().
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line keep the file readable in an editor.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){20})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} by EmbedPicture.cmake; do not edit.
#include \"FormulaWheelPicture.h\"

namespace tavrix::quellor {

namespace {
const unsigned char kPicture[] = {
    ${bytes}
};
} // namespace

std::span<const unsigned char> formulaWheelJpeg()
{
    return kPicture;
}

} // namespace tavrix::quellor
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
