// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tavrix::quellor {

/// The two-value calculator: the operator types the two known quantities of one formula and
/// reads the third in the status line. A new dialog serves each opening.
class FormulaDialog : public PlacedDialog
{
    Q_OBJECT

public:
    explicit FormulaDialog(QWidget* owner);

    QFrame* panel = nullptr;
    QLabel* firstLabel = nullptr;
    QLabel* secondLabel = nullptr;
    QLineEdit* firstEdit = nullptr;
    QLineEdit* secondEdit = nullptr;
    QPushButton* recalculateButton = nullptr;
    QPushButton* closeButton = nullptr;
    QStatusBar* statusLine = nullptr;

    /// The formula solved (1 to 12) and the symbol of the quantity it finds.
    int formulaNumber() const { return m_formulaNumber; }
    QString symbol() const { return m_symbol; }
    void setFormulaNumber(int number) { m_formulaNumber = number; }
    void setSymbol(const QString& symbol) { m_symbol = symbol; }

    /// The status line's one text.
    QString statusText() const;

    void recalculate();
    void closeCalculator();

private:
    void setStatusText(const QString& text);

    QLabel* m_statusText = nullptr;
    int m_formulaNumber = 1;
    QString m_symbol;
};

} // namespace tavrix::quellor
