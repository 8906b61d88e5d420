// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include <QSysInfo>

#include <climits>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace tavrix::quellor {

namespace {

constexpr JDIMENSION kLargestSide = 8192;

struct ErrorTrap
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the process; jump back to the reader instead.
[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// A warning means damaged data (a picture cut short is padded with grey): fail like an error.
// Trace messages are dropped: nothing is logged.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        onError(info);
}

void silent(j_common_ptr) {}

// Every local here is plain data, so the jump back to setjmp skips no destructor; the image
// lives in the caller's frame.
bool readPicture(std::span<const unsigned char> bytes, QImage& image)
{
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.emit_message = onMessage;
    trap.manager.output_message = silent;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kLargestSide || info.image_height > kLargestSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Straight into the 32-bit form the screen takes, blue first in memory on a little-endian
    // machine, the fourth byte 0xFF; grey pictures come out as colour too.
    info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(std::span<const unsigned char> bytes)
{
    if (bytes.empty() || bytes.size() > ULONG_MAX)
        return {};
    QImage image;
    if (!readPicture(bytes, image))
        return {};
    return image;
}

} // namespace tavrix::quellor
