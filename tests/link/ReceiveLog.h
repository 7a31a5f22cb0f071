#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "link/ComPort.h"
#include "model/Error.h"

// Records each receive event of a port and reads what it announces: the counts, the bytes, the
// failures its reads raised (raised again: a handler that fails ends the events), whether an
// event came inside a write (the test sets InsideWrite around one) and whether a read brought
// fewer bytes than its event announced.
struct TReceiveLog {
    TComPort* Port = nullptr;
    QList<int> Counts;
    QByteArray Data;
    QStringList Failures;
    bool InsideWrite = false;
    bool CalledInsideWrite = false;
    bool ReadShort = false;

    void Attach(TComPort& port) {
        Port = &port;
        port.SetReceiveHandler([this](int count) {
            CalledInsideWrite |= InsideWrite;
            Counts << count;
            QByteArray bytes;
            try {
                bytes = Port->Read(count);
            } catch (const TError& error) {
                Failures << error.Message();
                throw;
            }
            ReadShort |= bytes.size() != count;
            Data += bytes;
        });
    }
};
