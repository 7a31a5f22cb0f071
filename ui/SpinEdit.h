#pragma once

#include <QAbstractSpinBox>
#include <functional>

// The design's spin editor. Its text is what the user typed or pasted: the value is the integer
// the text spells, or the minimum when it spells none. Only '+', '-', the digits, the decimal
// separator and the editing control characters (Backspace, the clipboard keys, not Enter) can
// be typed; any other character is dropped with a beep. A typed value outside
// the range is clamped when the editor loses the focus; a value set by the program is clamped
// at once.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int minValue, int maxValue, std::function<void()> beep, QWidget* parent);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const;
    QString Text() const;
    // Clamped into the range; does not emit ValueEdited.
    void SetValue(int value);

    void stepBy(int steps) override;

signals:
    // The user changed the value: typing, the arrows, or the clamp on leaving the editor.
    void ValueEdited(int value);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsAccepted(QChar ch) const;
    int Clamp(int value) const;

    int min_;
    int max_;
    std::function<void()> beep_;
};
