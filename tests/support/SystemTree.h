#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small stand-in for the kernel's device tree (/sys) in a temporary folder: the serial ports
// it reports and the name of its console, so a test can show the tool any machine without
// touching a real device. While alive, the tool in this process reads it instead of /sys.
class TSystemTree {
public:
    // The ports as the kernel names them ("ttyUSB0", "ttyS0"). A built-in port "ttySn" comes
    // with a chip that answers; "ttySn-nochip" stands for one the kernel set up without
    // finding a chip ("ttySn" with type 0); a USB port hangs from a USB device whose product
    // is "`name` adapter".
    TSystemTree(const QStringList& ports, const QString& consoles);
    ~TSystemTree();
    TSystemTree(const TSystemTree&) = delete;
    TSystemTree& operator=(const TSystemTree&) = delete;

    QString Path() const { return folder_.path(); }
    // The system's environment with the tree in it, for a program the test starts.
    QProcessEnvironment Environment() const;

private:
    void AddBuiltIn(const QString& name, const QString& type);
    void AddUsb(const QString& name);
    void AddTty(const QString& name, const QString& device);

    QTemporaryDir folder_;
};
