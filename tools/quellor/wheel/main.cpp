// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the formula wheel picture of the Ohm's law calculator.
//   quellor_wheel_gen <picture.jpg> [--outline <spots.png>]
// The second file shows the hot-spot rectangles in red, to check that every formula lies inside its own.

#include "FormulaWheel.h"
#include "JpegWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // No screen is needed to paint into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the Ohm's law formula wheel picture."));
    parser.addHelpOption();
    const QCommandLineOption outline(QStringLiteral("outline"),
                                     QStringLiteral("Also write a PNG with the hot-spots outlined in red."),
                                     QStringLiteral("png"));
    parser.addOption(outline);
    parser.addPositionalArgument(QStringLiteral("jpeg"), QStringLiteral("The picture to write."));
    parser.process(app);

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }

    QString error;
    QStringList notes;
    const QImage picture = FormulaWheel::paint(&error, &notes);
    if (picture.isNull()) {
        err << "quellor_wheel_gen: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &note : notes)
        out << note << Qt::endl;
    if (!JpegWriter(92).write(picture, parser.positionalArguments().constFirst(), &error)) {
        err << "quellor_wheel_gen: " << error << Qt::endl;
        return 1;
    }
    if (parser.isSet(outline)) {
        const QString png = parser.value(outline);
        if (!FormulaWheel::withSpotsOutlined(picture).save(png, "PNG")) {
            err << "quellor_wheel_gen: cannot write " << png << Qt::endl;
            return 1;
        }
    }
    return 0;
}
