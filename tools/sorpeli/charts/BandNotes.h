// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SorpeliCharts {

// The band notes: for each band menu item, the lines of its note as they are
// broken on screen.
class BandNotes
{
public:
    static constexpr int MaxLineLength = 74;
    static constexpr int MinLength = 88;
    static constexpr int MaxLength = 603;

    static std::optional<BandNotes> load(const QString &path, QString *error);
    static std::optional<BandNotes> parse(const QString &text, QString *error);

    QStringList items() const;
    // The note of a band item with its lines joined by CR LF; empty for an unknown item.
    QString text(const QString &item) const;

private:
    struct Note {
        QString item;
        QStringList lines;
    };
    QList<Note> m_notes;
};

} // namespace SorpeliCharts
