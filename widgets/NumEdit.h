#pragma once

#include "widgets/NumEditRule.h"

#include <QLineEdit>

#include <optional>

// The numeric edit field of the dialogs: only digits, and a sign and a decimal point where the
// field allows them. An edit that leaves a text that can never become a number in range is
// refused; a value outside the range is refused when the field is left (the last good text comes
// back) or read.
class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);
    CNumEdit(int charLimit, QWidget* parent = nullptr);
    CNumEdit(double minimum, double maximum, QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    int SetCharLimit(int limit);
    void EnableFloatingPoint(bool on);
    void EnableNegative(bool on);

    // The number in the field when it is complete and in range.
    std::optional<double> Value() const;
    const CNumEditRule& Rule() const { return m_rule; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Init();
    void Recheck();

    CNumEditRule m_rule;
    QString m_lastGood;
};
