#include "widgets/NumEdit.h"

#include "framework/qt/QtText.h"

#include <QFocusEvent>
#include <QValidator>

namespace {

// Qt asks this before it takes any edit, typed, pasted or deleted, with the text it would leave.
class NumEditValidator : public QValidator {
public:
    NumEditValidator(const CNumEditRule& rule, QObject* parent) : QValidator(parent), m_rule(rule) {}

    State validate(QString& input, int&) const override {
        switch (m_rule.Check(fw::qt::FromQString(input))) {
        case CNumEditRule::Verdict::Complete:
            return Acceptable;
        case CNumEditRule::Verdict::Partial:
            return Intermediate;
        case CNumEditRule::Verdict::Refused:
            break;
        }
        return Invalid;
    }

private:
    const CNumEditRule& m_rule;
};

} // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
    Init();
}

CNumEdit::CNumEdit(int charLimit, QWidget* parent) : QLineEdit(parent), m_rule(charLimit) {
    Init();
}

CNumEdit::CNumEdit(double minimum, double maximum, QWidget* parent)
    : QLineEdit(parent), m_rule(minimum, maximum) {
    Init();
}

void CNumEdit::Init() {
    setValidator(new NumEditValidator(m_rule, this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_rule.Check(fw::qt::FromQString(text)) == CNumEditRule::Verdict::Complete)
            m_lastGood = text;
    });
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving the field with a text that is not a number in range brings the last good one back;
    // a menu or another window taking the focus for a moment does not count as leaving.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        m_rule.Check(fw::qt::FromQString(text())) != CNumEditRule::Verdict::Complete)
        setText(m_lastGood);
    QLineEdit::focusOutEvent(event);
}

void CNumEdit::Recheck() {
    // A rule that changed under a text keeps the text only when it is still good.
    if (m_rule.Check(fw::qt::FromQString(m_lastGood)) != CNumEditRule::Verdict::Complete)
        m_lastGood.clear();
}

void CNumEdit::SetRange(double minimum, double maximum) {
    m_rule.SetRange(minimum, maximum);
    Recheck();
}

int CNumEdit::SetCharLimit(int limit) {
    const int old = m_rule.SetCharLimit(limit);
    Recheck();
    return old;
}

void CNumEdit::EnableFloatingPoint(bool on) {
    m_rule.EnableFloatingPoint(on);
    Recheck();
}

void CNumEdit::EnableNegative(bool on) {
    m_rule.EnableNegative(on);
    Recheck();
}

std::optional<double> CNumEdit::Value() const {
    double value = 0.0;
    if (!m_rule.Value(fw::qt::FromQString(text()), value))
        return std::nullopt;
    return value;
}
