#include "link/ComPortBase.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <climits>

#include "texts/English.h"

TComPortBase::TComPortBase(QObject* parent) : QObject(parent) {}

QString TComPortBase::WithCode(const QString& message, qint64 code) {
    return message + English::ErrorCodeSuffix().arg(code);
}

void TComPortBase::SetPortName(const QString& name) {
    if (name == name_) {
        return;
    }
    const bool wasOpen = IsOpen();
    if (wasOpen) {
        Close();
    }
    name_ = name;
    if (wasOpen) {
        Open();
    }
}

void TComPortBase::ScheduleReceiveEvent() {
    if (eventQueued_) {
        return;
    }
    eventQueued_ = true;
    QMetaObject::invokeMethod(this, &TComPortBase::DeliverReceiveEvent, Qt::QueuedConnection);
}

void TComPortBase::DeliverReceiveEvent() {
    // Bytes announced from here on are for the next event.
    eventQueued_ = false;
    if (delivering_) {
        // Never nested inside a running handler: it runs again once that one has returned.
        deliverAgain_ = true;
        return;
    }
    if (!IsOpen() || receiveStopped_ || !handler_) {
        return;
    }
    const qint64 queued = QueuedBytes();
    if (queued == 0 && !HungUp()) {
        return;
    }
    {
        const QScopedValueRollback guard(delivering_, true);
        try {
            // After a hang-up with nothing left to read, the handler's read reports it.
            handler_(int(std::clamp<qint64>(queued, 1, INT_MAX)));
        } catch (...) {
            receiveStopped_ = true;
        }
    }
    if (HungUp() && !receiveStopped_) {
        // Bytes that came before the hang-up were handled: the hang-up comes next. A handler
        // that reads nothing is not called again.
        if (queued == 0) {
            receiveStopped_ = true;
        } else {
            deliverAgain_ = true;
        }
    }
    if (deliverAgain_) {
        deliverAgain_ = false;
        ScheduleReceiveEvent();
    }
}

// The meta-object here rather than with the core's others, so that it comes into a program only
// with the class: dorvanex-cli, which makes its port in a module, carries neither.
#include "moc_ComPortBase.cpp"
