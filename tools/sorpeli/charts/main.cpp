// SPDX-License-Identifier: GPL-3.0-or-later
// sorpeli-charts: draws the pictures of the Sorpeli band plan viewer from the
// band plan data table and checks the band notes.
// Usage: sorpeli-charts <data dir> <output dir>

#include "BandChartPainter.h"
#include "BandNotes.h"
#include "BandPlan.h"
#include "BmpWriter.h"
#include "LegendPainter.h"
#include "PaletteQuantizer.h"
#include "TitleScreenPainter.h"
#include "core/BandChartMenu.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

using namespace SorpeliCharts;

namespace {

// The band charts in the order of the band menus; each has a note filed under its picture's name.
QStringList bandPictures()
{
    QStringList pictures;
    for (const tavrix::BandChartItem &item : tavrix::kBandChartItems) {
        const QString picture = QString::fromLatin1(item.picture.data(), qsizetype(item.picture.size()));
        if (picture != QLatin1String("BP"))
            pictures.append(picture);
    }
    return pictures;
}

int failWith(const QString &message)
{
    std::fprintf(stderr, "sorpeli-charts: %s\n", qPrintable(message));
    return 1;
}

// Another font would silently change every picture, so missing fonts stop the build.
QString missingFonts()
{
    QStringList missing;
    const QStringList families = QFontDatabase::families();
    for (const char *family : {"DejaVu Sans", "Liberation Sans"}) {
        if (!families.contains(QLatin1String(family)))
            missing.append(QLatin1String(family));
    }
    return missing.join(QStringLiteral(", "));
}

QString checkContents(const BandPlan &plan, const BandNotes &notes)
{
    const QStringList pictures = bandPictures();
    for (const QString &picture : pictures) {
        if (!plan.chart(picture))
            return QStringLiteral("the data table has no chart %1").arg(picture);
        if (notes.text(picture).isEmpty())
            return QStringLiteral("the notes have no note %1").arg(picture);
    }
    if (plan.charts().size() != pictures.size())
        return QStringLiteral("the data table has charts that no menu item shows");
    for (const QString &item : notes.items()) {
        if (!pictures.contains(item))
            return QStringLiteral("the notes have a note for an unknown chart %1").arg(item);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // drawing needs no screen
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return failWith(QStringLiteral("usage: sorpeli-charts <data dir> <output dir>"));
    const QDir dataDir(arguments[1]);
    const QDir outputDir(arguments[2]);

    const QString missing = missingFonts();
    if (!missing.isEmpty())
        return failWith(QStringLiteral("fonts not installed: %1").arg(missing));

    QString error;
    const auto plan = BandPlan::load(dataDir.filePath(QStringLiteral("bandplan.txt")), &error);
    if (!plan)
        return failWith(QStringLiteral("bandplan.txt: %1").arg(error));
    const auto notes = BandNotes::load(dataDir.filePath(QStringLiteral("notes.txt")), &error);
    if (!notes)
        return failWith(QStringLiteral("notes.txt: %1").arg(error));
    if (const QString problem = checkContents(*plan, *notes); !problem.isEmpty())
        return failWith(problem);

    if (!QDir().mkpath(outputDir.path()))
        return failWith(QStringLiteral("cannot create %1").arg(outputDir.path()));
    const auto store = [&](const QByteArray &bmp, const QString &picture) {
        return BmpWriter::save(bmp, outputDir.filePath(picture + QStringLiteral(".bmp")), &error);
    };

    if (!store(BmpWriter::encode8(PaletteQuantizer::quantize(TitleScreenPainter::paint())), QStringLiteral("BP")))
        return failWith(error);
    const auto legend = LegendPainter::paint(&error);
    if (!legend || !store(BmpWriter::encode24(*legend), QStringLiteral("KEY")))
        return failWith(error);
    for (const QString &picture : bandPictures()) {
        const auto image = BandChartPainter::paint(*plan->chart(picture), &error);
        if (!image || !store(BmpWriter::encode24(*image), picture))
            return failWith(error);
    }
    return 0;
}
