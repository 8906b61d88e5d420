// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the host's icons into a folder:
//   ht.png, ht2.png, tray0.png   the tray's radio: display cyan (ID off), yellow (ID on), dark (before start-up)
//   mainicon.png                 the program icon, 32 x 32 in 16 colours
//   tavrix-48.png, tavrix-64.png, tavrix-128.png, tavrix.svg   the program icon for the desktop's icon theme
//   host_icons_gen <folder>

#include "IconArt.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

bool save(const QImage &image, const QDir &dir, const QString &name)
{
    if (image.save(dir.filePath(name), "PNG"))
        return true;
    QTextStream(stderr) << "host_icons_gen: cannot write " << dir.filePath(name) << Qt::endl;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: host_icons_gen <output folder>\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        QTextStream(stderr) << "host_icons_gen: cannot create " << dir.path() << Qt::endl;
        return 1;
    }

    bool ok = save(IconArt::radio(IconArt::Display::Unlit), dir, QStringLiteral("ht.png"))
        && save(IconArt::radio(IconArt::Display::Lit), dir, QStringLiteral("ht2.png"))
        && save(IconArt::radio(IconArt::Display::Dark), dir, QStringLiteral("tray0.png"))
        && save(IconArt::timeToId(), dir, QStringLiteral("mainicon.png"));
    for (const int size : {48, 64, 128})
        ok = ok && save(IconArt::timeToId(size), dir, QStringLiteral("tavrix-%1.png").arg(size));

    QFile svg(dir.filePath(QStringLiteral("tavrix.svg")));
    if (!ok || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (ok)
            QTextStream(stderr) << "host_icons_gen: cannot write " << svg.fileName() << Qt::endl;
        return 1;
    }
    svg.write(IconArt::timeToIdSvg().toUtf8());
    return svg.flush() ? 0 : 1;
}
