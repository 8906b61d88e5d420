// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegWriter.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler exits the process; jump back to write() instead.
void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

} // namespace

JpegWriter::JpegWriter(int quality)
    : m_quality(quality)
{
}

bool JpegWriter::write(const QImage &image, const QString &fileName, QString *error) const
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!file) {
        *error = QStringLiteral("cannot open %1 for writing").arg(fileName);
        return false;
    }

    jpeg_compress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    if (setjmp(manager.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        *error = QStringLiteral("libjpeg: %1").arg(QString::fromLocal8Bit(manager.message));
        return false;
    }

    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, m_quality, TRUE);
    // Full-resolution colour keeps the thin blue strokes of the formulas from smearing.
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
    info.optimize_coding = TRUE;
    info.density_unit = 1; // dots per inch
    info.X_density = 96;
    info.Y_density = 96;

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg wants a non-const row pointer but does not write through it.
        auto *row = const_cast<JSAMPLE *>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    if (std::fclose(file) != 0) {
        *error = QStringLiteral("cannot finish writing %1").arg(fileName);
        return false;
    }
    return true;
}
