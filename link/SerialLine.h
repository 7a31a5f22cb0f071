#pragma once

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>

class QSerialPort;

// What the serial port needs of the operating system beyond QSerialPort: writing straight to
// the line, waiting until the line has sent what it was given, and no longer watching a line
// that hung up. One file implements it per system (SerialLinePosix.cpp here); a port to
// another system, or a Qt that keeps its descriptor differently, replaces that file alone.
namespace SerialLine {

struct TWriteResult {
    qint64 HandedOver = 0;  // bytes the system took
    int ErrorCode = 0;      // the system's code when a write failed; 0 when none did
};

// Hands `bytes` to the open line until the system has taken all of them, a write fails, or
// the deadline passes.
TWriteResult Write(QSerialPort& port, QByteArrayView bytes, const QDeadlineTimer& deadline);

// Waits, until the deadline at most, for the line to send what it was given; whatever it
// still holds then is dropped and never goes out later. Returns the count dropped.
qint64 Drain(QSerialPort& port, const QDeadlineTimer& deadline);

// A line that hung up stays readable with nothing to read; this stops the event loop watching
// it. Closing and opening the port watches it again.
void StopWatchingInput(QSerialPort& port);

// True when the other end of the open line has hung up.
bool HungUp(QSerialPort& port);

// The system's code of the failure just reported, and the code of a generic input/output
// failure for when there is none.
int LastErrorCode();
int IoErrorCode();

// Why a path can be no device at all (a name too long for a path, a file in its way where a
// folder should be), as the system's code; 0 when the path leads somewhere.
int PathErrorCode(const QString& path);

}  // namespace SerialLine
