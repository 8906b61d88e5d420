// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandNotes.h"

#include <QFile>
#include <QRegularExpression>

namespace SorpeliCharts {

std::optional<BandNotes> BandNotes::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

std::optional<BandNotes> BandNotes::parse(const QString &text, QString *error)
{
    static const QRegularExpression header(QStringLiteral("^\\[([A-Za-z0-9]+)\\]$"));

    BandNotes notes;
    int lineNumber = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const auto match = header.match(trimmed);
        if (match.hasMatch()) {
            const QString item = match.captured(1);
            if (notes.items().contains(item)) {
                *error = QStringLiteral("line %1: note %2 given twice").arg(lineNumber).arg(item);
                return std::nullopt;
            }
            notes.m_notes.append({item, {}});
            continue;
        }
        if (notes.m_notes.isEmpty()) {
            *error = QStringLiteral("line %1: text before the first [item]").arg(lineNumber);
            return std::nullopt;
        }
        if (trimmed.size() > MaxLineLength) {
            *error = QStringLiteral("line %1: longer than %2 characters").arg(lineNumber).arg(MaxLineLength);
            return std::nullopt;
        }
        notes.m_notes.last().lines.append(trimmed);
    }
    // The bounds hold whether or not the line breaks are counted.
    for (const Note &note : notes.m_notes) {
        const qsizetype withBreaks = notes.text(note.item).size();
        const qsizetype withoutBreaks = note.lines.join(QString()).size();
        if (withoutBreaks < MinLength || withBreaks > MaxLength) {
            *error = QStringLiteral("note %1 has %2 characters, not %3 to %4")
                         .arg(note.item).arg(withBreaks).arg(MinLength).arg(MaxLength);
            return std::nullopt;
        }
    }
    return notes;
}

QStringList BandNotes::items() const
{
    QStringList result;
    for (const Note &note : m_notes)
        result.append(note.item);
    return result;
}

QString BandNotes::text(const QString &item) const
{
    for (const Note &note : m_notes) {
        if (note.item == item)
            return note.lines.join(QStringLiteral("\r\n"));
    }
    return {};
}

} // namespace SorpeliCharts
