#pragma once

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

// Records the text a label showed each time it was painted, to tell what the user saw.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }

    const QStringList& Painted() const { return painted_; }
    QString LastPainted() const { return painted_.isEmpty() ? QString() : painted_.back(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            painted_ << label_->text();
        }
        return false;
    }

private:
    QLabel* label_;
    QStringList painted_;
};
