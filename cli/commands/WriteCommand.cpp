/*
 * Writes a configuration file to the device, by default after saving what the device holds, and on
 * request reads it back to compare. Run goes from the cheapest check to the first lasting change:
 * arguments, file, backup folder, then the port, the backup and the write. One session serves all
 * three transfers, so the port is named and scaled once. Failures travel as exceptions, and an
 * interrupt gains a sentence on what the device now holds before it leaves Run.
 */
#include <optional>

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/CheckedLoad.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/device/DeviceSession.h"
#include "cli/device/KeptBytes.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace {

// Starts with its own separator because it is appended to the message of the error that stopped
// the backup.
const QString kBackupFailed = QStringLiteral(
    " - the backup failed, so nothing was written to the device (--no-backup writes without a "
    "backup)");

// Where the device's contents were saved before the write; the folder is checked before the
// device is read, so that a folder that takes no file fails before any byte is sent.
struct TBackup {
    // The file about to be written, not the backup: SaveBackup derives the backup's place from it.
    QString Source;
    QString Path;  // empty until the contents are saved
};

// Raises the same explanation as a failed backup, since the result is the same for the user: the
// write does not start.
TBackup CheckedBackup(const QString& path) {
    try {
        Files::CheckBackup(path);
    } catch (const TError& error) {
        throw TError(error.Message() + kBackupFailed);
    }
    return TBackup{path, QString()};
}

// Saved as soon as the image is decoded, so that an interrupt in the closing wait keeps it.
void Backup(TDeviceSession& session, TBackup& backup) {
    Console::Out() << "Saving the device's contents before the write" << Qt::endl;
    TConfiguration device;
    device.ApplyStartupValues();
    try {
        // The callback runs inside Read, once the image has been decoded into device. Path is
        // therefore set even when an interrupt then cuts Read short.
        session.Read(device, [&] { backup.Path = Files::SaveBackup(backup.Source, device); });
    } catch (const TInterrupted&) {
        // An interrupt goes on without the backup-failed text: Run adds the state of the device to
        // it instead.
        throw;
    } catch (const TError& error) {
        throw TError(error.Message() + kBackupFailed);
    }
    Console::Out() << "Backup: " << Console::Shown(backup.Path) << Qt::endl;
}

int Verify(TDeviceSession& session, const QString& path, const QByteArray& written) {
    Console::Out() << "Reading the device back" << Qt::endl;
    TConfiguration device;
    device.ApplyStartupValues();
    // Compares images and not configurations: Read returns the bytes as they arrived, and written
    // is the image encoded from the file. The decoded device object is needed only because Read
    // has to fill one.
    const QStringList differences = KeptByteDifferences(written, session.Read(device));
    if (differences.isEmpty()) {
        Console::Out() << "Verified: the device holds " << Console::Shown(path) << Qt::endl;
        return ExitSuccess;
    }
    QTextStream& err = Console::Err();
    for (const QString& difference : differences) {
        err << Console::Shown(difference) << '\n';
    }
    err << "dorvanex-cli write: " << differences.size() << " difference(s) between the device and "
        << Console::Shown(path) << Qt::endl;
    // A difference is a result and not an error, so it is returned as a status after each
    // difference is listed. A read that fails raises instead.
    return ExitFailure;
}

// What an interrupt left on the device, after what the session says of the link.
QString InterruptedState(const TInterrupted& interrupted, const TDeviceSession& session,
                         const TBackup* backup, const QString& port) {
    // Without a stopped write there are two cases: the write command never went out, or it did and
    // the image was complete before the interrupt took effect.
    if (!interrupted.WriteStopped()) {
        return session.WriteCommandSent() ? QStringLiteral("; the whole image had been sent")
                                          : QStringLiteral("; nothing was written to the device");
    }
    if (backup == nullptr || backup->Path.isEmpty()) {
        return QStringLiteral("; no backup was made (--no-backup): write the file again");
    }
    // Both values go in with one arg call, so a path that itself contains %1 or %2 is not
    // substituted a second time.
    return QStringLiteral(
               "; write the file again, or put back what the dialer held before "
               "from the backup: dorvanex-cli write --port %1 %2")
        .arg(port, backup->Path);
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    const QString port = SharedOptions::Port(parser);
    const double timeScale = SharedOptions::TimeScale(parser);
    TConfiguration configuration;
    CheckedLoad::Load(QStringLiteral("write"), path, configuration,
                      parser.isSet(QStringLiteral("force")) ? CheckedLoad::TDamaged::Force
                                                            : CheckedLoad::TDamaged::Refuse);
    // Encoded before the session is handed the configuration, which Write takes by non-const
    // reference, so that Verify compares with what was loaded from the file.
    const QByteArray written = TEepromImage::Encode(configuration);
    std::optional<TBackup> backup;
    if (!parser.isSet(QStringLiteral("no-backup"))) {
        // Has to come before the session is made, since the folder check needs no device.
        backup = CheckedBackup(path);
    }

    TDeviceSession session(port, timeScale);
    try {
        if (backup) {
            Backup(session, *backup);
        }
        // Reached only when the backup succeeded or was declined, because Backup raises on
        // failure.
        session.Write(configuration);
    } catch (const TInterrupted& interrupted) {
        // A new exception carries the longer message. The signal and the write-stopped flag must
        // be passed on, or the caller loses which signal came and that the device was left half
        // written.
        throw TInterrupted(
            interrupted.Message() +
                InterruptedState(interrupted, session, backup ? &*backup : nullptr, port),
            interrupted.Signal(), interrupted.WriteStopped());
    }
    if (parser.isSet(QStringLiteral("verify"))) {
        // Outside the try block on purpose of order: the image is out by now, so an interrupt
        // during the read-back keeps the session's own message and gets no advice about the write.
        return Verify(session, path, written);
    }
    return ExitSuccess;
}

}  // namespace

TCommand WriteCommand() {
    return {
        QStringLiteral("write"),
        QStringLiteral("Write a configuration file to the device (after a backup)."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Write a configuration file to the device, as the window's \"Scrivi\" does:\n"
                "handshake, link wait, 128 paced blocks, disconnect and the closing wait.\n"
                "First the device is read and its contents saved beside FILE.dat as\n"
                "FILE-backup-DATE-TIME.dat, or FILE-backup-DATE-TIME-2.dat and so on when that\n"
                "name is taken (without names, which the device does not hold);\n"
                "this adds about a minute. Nothing is written to the device when the backup\n"
                "fails, and a folder that takes no backup fails before the device is read.\n"
                "Before anything else the file is checked as the check command does;\n"
                "a file with problems is not written unless --force is given.\n"
                "Ctrl+C (or SIGTERM) while the blocks go out only warns; a second one stops\n"
                "the write after the block under way, ends the link and exits with status 3:\n"
                "the dialer then holds part of the new configuration. Anywhere else an\n"
                "interrupt ends the command at once."));
            SharedOptions::AddDevice(parser);
            parser.addOption({QStringLiteral("verify"),
                              QStringLiteral("Read the device back afterwards and compare every "
                                             "byte it keeps; exit status 1 when any differs.")});
            parser.addOption({QStringLiteral("force"),
                              QStringLiteral("Write a file that the check finds problems in, as "
                                             "the window would load it.")});
            parser.addOption({QStringLiteral("no-backup"),
                              QStringLiteral("Do not read and save the device's contents "
                                             "first.")});
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file to write."));
        },
        Run,
    };
}
