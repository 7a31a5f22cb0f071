#pragma once

#include <QString>

// A pseudo-terminal pair in raw mode. The device side keeps the slave open too, so the pair
// outlives the program opening and closing the slave as its serial port.
class TPseudoTerminal {
public:
    // Throws TError when the system has no pseudo-terminal to give.
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    int MasterDescriptor() const { return master_; }  // non-blocking
    // Closes both ends, as when the device is unplugged: the slave path disappears and the
    // program's side of the line is hung up. MasterDescriptor() is -1 afterwards.
    void Close();
    const QString& SlavePath() const { return slavePath_; }
    // The bytes from the master that wait on the slave side, not yet read by whoever opened it.
    int QueuedForSlave() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
