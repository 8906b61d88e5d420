// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Writes a baseline (sequential, not progressive) JPEG with libjpeg, the same library the
// calculator decodes it with, instead of whatever Qt's image plugins would choose.
class JpegWriter
{
public:
    explicit JpegWriter(int quality);

    // Returns false and sets the error when the file cannot be written.
    bool write(const QImage &image, const QString &fileName, QString *error) const;

private:
    int m_quality;
};
