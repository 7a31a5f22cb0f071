/*
 * Keeps no number of its own: the text is the only state, and Value() reads it afresh on each
 * call, so until the focus leaves it can lie outside the range.
 */
#include "ui/SpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "ui/TypedCharacter.h"

TSpinEdit::TSpinEdit(int minValue, int maxValue, std::function<void()> beep, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue), beep_(std::move(beep)) {
    setKeyboardTracking(true);
    // textEdited fires for the user's edits but not for setText, which keeps SetValue silent.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit ValueEdited(Value()); });
    SetValue(minValue);
}

int TSpinEdit::Value() const {
    bool isInteger = false;
    const int value = Text().toInt(&isInteger);
    return isInteger ? value : min_;
}

QString TSpinEdit::Text() const {
    return lineEdit()->text();
}

void TSpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(Clamp(value)));
}

void TSpinEdit::stepBy(int steps) {
    // Steps start from the typed value and are clamped afterwards: with a range of 0 to 10, one
    // step down from a typed 50 gives 49, then 10.
    SetValue(Value() + steps);
    emit ValueEdited(Value());
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (Value() < max_) {
        enabled |= StepUpEnabled;
    }
    if (Value() > min_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

// The text stays as typed: the value rule above reads whatever it holds.
QValidator::State TSpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = TypedCharacter(*event);
    if (!typed.isNull() && !IsAccepted(typed)) {
        beep_();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    bool isInteger = false;
    const int typed = Text().toInt(&isInteger);
    // Text that spells no integer is left standing and goes on counting as the minimum; only an
    // integer out of range is rewritten and reported.
    if (isInteger && Clamp(typed) != typed) {
        SetValue(typed);
        emit ValueEdited(Value());
    }
}

// Control characters edit the text (Backspace, Ctrl+A, C, V, X, Z); Enter types nothing.
bool TSpinEdit::IsAccepted(QChar ch) const {
    if (ch.category() == QChar::Other_Control) {
        return ch != QLatin1Char('\r');
    }
    return ch == QLatin1Char('+') || ch == QLatin1Char('-') ||
           (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
           QLocale().decimalPoint() == QString(ch);
}

int TSpinEdit::Clamp(int value) const {
    return value < min_ ? min_ : (value > max_ ? max_ : value);
}
