#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers the next modal dialog once it is shown, as the user would: `answer` gets it and
// closes it.
template <typename TDialog>
void AnswerNextDialog(std::function<void(TDialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        answer(*dialog);
    });
}
