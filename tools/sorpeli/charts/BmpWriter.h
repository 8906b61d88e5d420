// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace SorpeliCharts {

// Writes uncompressed, bottom-up Windows bitmaps with a BITMAPINFOHEADER:
// 24 bits per pixel from a colour picture, 8 bits per pixel with a 256-entry
// palette from an indexed one. Rows are padded to a multiple of four bytes.
class BmpWriter
{
public:
    static QByteArray encode24(const QImage &image);
    static QByteArray encode8(const QImage &indexed); // Format_Indexed8, 256 colours
    static bool save(const QByteArray &bmp, const QString &path, QString *error);
};

} // namespace SorpeliCharts
