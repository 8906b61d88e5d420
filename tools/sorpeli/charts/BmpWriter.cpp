// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpWriter.h"

#include <QFile>
#include <QSaveFile>

namespace SorpeliCharts {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr quint32 PixelsPerMetre = 3780; // 96 dots per inch

void put16(QByteArray &out, quint16 value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray &out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
}

int rowStride(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QByteArray headers(int width, int height, int bitsPerPixel, int paletteEntries)
{
    const quint32 pixelOffset = FileHeaderSize + InfoHeaderSize + 4 * paletteEntries;
    const quint32 pixelBytes = static_cast<quint32>(rowStride(width, bitsPerPixel)) * height;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(pixelOffset + pixelBytes));
    // BITMAPFILEHEADER
    out.append("BM", 2);
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0); // reserved
    put32(out, pixelOffset);
    // BITMAPINFOHEADER; a positive height means the rows are stored bottom-up.
    put32(out, InfoHeaderSize);
    put32(out, static_cast<quint32>(width));
    put32(out, static_cast<quint32>(height));
    put16(out, 1); // planes
    put16(out, static_cast<quint16>(bitsPerPixel));
    put32(out, 0); // BI_RGB: uncompressed
    put32(out, pixelBytes);
    put32(out, PixelsPerMetre);
    put32(out, PixelsPerMetre);
    put32(out, static_cast<quint32>(paletteEntries));
    put32(out, 0); // all colours important
    return out;
}

} // namespace

QByteArray BmpWriter::encode24(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray out = headers(image.width(), image.height(), 24, 0);
    const int padding = rowStride(image.width(), 24) - image.width() * 3;
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
        }
        out.append(padding, '\0');
    }
    return out;
}

QByteArray BmpWriter::encode8(const QImage &indexed)
{
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8 && indexed.colorCount() == 256);
    QByteArray out = headers(indexed.width(), indexed.height(), 8, 256);
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = indexed.color(i);
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    const int padding = rowStride(indexed.width(), 8) - indexed.width();
    for (int y = indexed.height() - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), indexed.width());
        out.append(padding, '\0');
    }
    return out;
}

bool BmpWriter::save(const QByteArray &bmp, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace SorpeliCharts
