#pragma once

#include <QString>

#include "texts/Language.h"
#include "texts/MessageKinds.h"

// The core's English texts: the serial component's messages, which the window's error box shows
// as they are, the file routines' own failures, the kinds of serial port, and the command line's
// wording of what the checks, the import and the comparison find. The window's texts are
// Italian (Italian.h); the command line's own messages stay with its commands. Each text is a
// function, as in Italian.h.
namespace English {

// The serial component's messages. Where the system gives an error code, the suffix follows
// with the code in place of %1.
inline QString UnableToOpenComPort() {
    return QStringLiteral("Unable to open com port");
}
inline QString SetupCommFailed() {
    return QStringLiteral("SetupComm function failed");
}
inline QString SetCommStateFailed() {
    return QStringLiteral("SetCommState function failed");
}
inline QString SetCommTimeoutsFailed() {
    return QStringLiteral("SetCommTimeouts failed");
}
inline QString ClearCommErrorFailed() {
    return QStringLiteral("ClearCommError function failed");
}
inline QString PurgeCommFailed() {
    return QStringLiteral("PurgeComm function failed");
}
inline QString WriteFileFailed() {
    return QStringLiteral("WriteFile function failed");
}
inline QString ReadFileFailed() {
    return QStringLiteral("ReadFile function failed");
}
inline QString PortNotOpen() {
    return QStringLiteral("Port Not Open");
}
inline QString ErrorCodeSuffix() {
    return QStringLiteral(" (Error: %1)");
}

// What the file routines say where the system has nothing to say (file/FileMessages.h).
inline QString FileTooLarge() {
    return QStringLiteral("file too large for a configuration");
}
inline QString OpenedFolder() {
    return QStringLiteral("file to open is a directory");
}
inline QString OpenedNoFile() {
    return QStringLiteral("file to open is not a regular file");
}
inline QString SavedFolder() {
    return QStringLiteral("Filename refers to a directory");
}
inline QString SavedNoFile() {
    return QStringLiteral("file to save is not a regular file");
}

// Why a port cannot be opened, where every system says the same (link/PortCheck.h).
inline QString NoSuchDevice() {
    return QStringLiteral("no such device");
}
inline QString HeldAlone() {
    return QStringLiteral("held by another program, which opened it for itself alone");
}
inline QString RegularFile() {
    return QStringLiteral("a regular file");
}
inline QString Directory() {
    return QStringLiteral("a directory");
}
// How a problem begins for a path that can never be a serial port, and what the path is.
inline QString NotSerialPort() {
    return QStringLiteral("not a serial port: ");
}
inline QString SystemConsole() {
    return QStringLiteral("the system's console (the kernel writes its messages there)");
}
inline QString NoTerminal() {
    return QStringLiteral("a device that is not a terminal");
}
inline QString NoSerialDevice() {
    return QStringLiteral("a device that is no serial port");
}
inline QString Fifo() {
    return QStringLiteral("a FIFO");
}
inline QString BlockDevice() {
    return QStringLiteral("a block device");
}
inline QString NotDevice() {
    return QStringLiteral("not a device");
}
// Linux's: %1 the process, %2 its lock file; %1 a lock file that names no process yet.
inline QString HeldByProcess() {
    return QStringLiteral("held by another program: process %1 (lock file %2)");
}
inline QString HeldByNobodyYet() {
    return QStringLiteral(
        "held by another program, which cannot be named: its lock file %1 names no process yet");
}
// Linux's: %1 the device's group.
inline QString PermissionDenied() {
    return QStringLiteral("permission denied");
}
inline QString PermissionNotInGroup() {
    return QStringLiteral(
        "permission denied: the device belongs to group \"%1\", which you are not in (sudo "
        "usermod -aG %1 $USER, then log in again)");
}
inline QString PermissionInGroup() {
    return QStringLiteral("permission denied, although you are in its group \"%1\"");
}
// %1 the name's length in characters.
inline QString NameTooLongForPath() {
    return QStringLiteral("no such device: the name is too long for a path (%1 characters)");
}

// The kinds of serial port the system reports.
inline QString UsbSerialAdapter() {
    return QStringLiteral("USB serial adapter");
}
inline QString UsbModem() {
    return QStringLiteral("USB modem (ACM)");
}
inline QString BuiltInSerialPort() {
    return QStringLiteral("built-in serial port");
}
inline QString OtherSerialPort() {
    return QStringLiteral("serial port");
}

// The wording of each kind of finding, problem and warning (MessageKinds.h).
inline QString Finding(TDatProblem problem) {
    switch (problem) {
        case TDatProblem::NoLastLineEnd:
            return QStringLiteral("the last line has no line end (the file is cut short)");
        case TDatProblem::LineFeedAlone:
            return QStringLiteral("the line ends with LF alone, not CR LF");
        case TDatProblem::LineCount:
            return QStringLiteral("the file has %1 lines, not %2 (%3 header lines and %4 records)");
        case TDatProblem::EndOfFileMark:
            return QStringLiteral(
                "an end-of-file mark (byte 0x1A): the window reads nothing "
                "after it");
        case TDatProblem::CarriageReturnInside:
            return QStringLiteral("a CR that does not end the line");
        case TDatProblem::MarkerMissing:
            return QStringLiteral(
                "%1 where the marker \"A\" belongs: the window refuses the file "
                "(\"File non corretto\")");
        case TDatProblem::MarkerNotAlone:
            return QStringLiteral("%1 where this program writes \"A\" alone");
        case TDatProblem::FlagNotBinary:
            return QStringLiteral("%1 where the flag \"%2\" is 0 or 1");
        case TDatProblem::SettingOutOfRange:
            return QStringLiteral("%1 where \"%2\" is a digit from %3 to %4");
        case TDatProblem::FixedLineDiffers:
            return QStringLiteral("%1 where this program writes \"%2\"");
        case TDatProblem::RecordWidth:
            return QStringLiteral(
                "a record of %1 characters, not %2: every later record is read "
                "shifted");
        case TDatProblem::NumberFieldNotDigits:
            return QStringLiteral("the number field %1 holds more than digits, * and blanks");
        case TDatProblem::OnlyStartChecked:
            return QStringLiteral("the file is longer than %1 bytes; only its start was checked");
    }
    return QString();
}

inline QString ImportProblem(TImportProblemKind kind) {
    using TKind = TImportProblemKind;
    switch (kind) {
        case TKind::ListTooLarge:
            return QStringLiteral("the list is %1 bytes; a list may hold at most %2 (16 MiB)");
        case TKind::ListNotUtf8:
            return QStringLiteral("the list is not UTF-8 text (save it as \"CSV UTF-8\")");
        case TKind::ListEmpty:
            return QStringLiteral(
                "the list is empty; its first line must name the columns slot, "
                "name and number");
        case TKind::HeaderMissing:
            return QStringLiteral(
                "the first line must name the columns slot, name and number "
                "(or N:, NOME and NUMERO:, as the window does)");
        case TKind::QuoteNotClosed:
            return QStringLiteral("a quoted field is not closed");
        case TKind::TextAfterQuote:
            return QStringLiteral("text follows the closing quote of a field");
        case TKind::TooManyFields:
            return QStringLiteral("a row of more than %1 fields");
        case TKind::FieldCount:
            return QStringLiteral("expected %1 fields, found %2");
        case TKind::SlotNotNumber:
            return QStringLiteral("slot %1 is not a whole number from 0 to 999");
        case TKind::SlotGivenTwice:
            return QStringLiteral("slot %1 is already given on line %2");
        case TKind::NameTooLong:
            return QStringLiteral("name %1 is longer than %2 characters");
        case TKind::NameControlCharacter:
            return QStringLiteral("name has a control character: %1");
        case TKind::NameNotInCodePage:
            return QStringLiteral("name %1 has a character the file's code page cannot hold: %2");
        case TKind::NumberMissing:
            return QStringLiteral(
                "number is empty and no slot is given (a row with a slot and no "
                "number empties that slot)");
        case TKind::NumberTooLong:
            return QStringLiteral("number %1 is longer than %2 digits");
        case TKind::NumberCharacter:
            return QStringLiteral("number %1 has a character other than 0 to 9 and *: %2");
        case TKind::NumberWithPlus:
            return QStringLiteral("number %1: write it as %2 (00 in place of +, no spaces)");
        case TKind::NumberWithSpaces:
            return QStringLiteral("number %1: write it as %2 (no spaces)");
        case TKind::TooManyRows:
            return QStringLiteral(
                "the list has %1 rows, more than the %2 slots: from this row on "
                "nothing is checked");
        case TKind::NoFreeSlot:
            return QStringLiteral("no free slot is left for this row");
    }
    return QString();
}

inline QString ImportWarning(TImportWarningKind kind) {
    using TKind = TImportWarningKind;
    switch (kind) {
        case TKind::IgnoredColumn:
            return QStringLiteral("ignoring the column %1");
        case TKind::IgnoredColumns:
            return QStringLiteral("ignoring the columns %1");
        case TKind::DuplicateNumber:
            return QStringLiteral("number %1 is in slots %2 and %3");
    }
    return QString();
}

// The command line's wording of what is found, with the texts that fill its arguments.
inline constexpr TLanguage Language{
    Finding,
    ImportProblem,
    ImportWarning,
    u"\"%1...\" (%2 characters)",
    u"column %1 (no heading)",
    u"slot %1",
    u"on",
    u"off",
};

}  // namespace English
