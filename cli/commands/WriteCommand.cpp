#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/device/DeviceSession.h"
#include "cli/device/KeptBytes.h"
#include "file/DatCheck.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace {

void Backup(TDeviceSession& session, const QString& path) {
    Console::Out() << "Saving the device's contents before the write" << Qt::endl;
    TConfiguration device;
    device.ApplyStartupValues();
    QString backup;
    try {
        session.Read(device);
        backup = Files::SaveBackup(path, device);
    } catch (const TError& error) {
        throw TError(error.Message() +
                     QStringLiteral(" - the backup failed, so nothing was written to the "
                                    "device (--no-backup writes without a backup)"));
    }
    Console::Out() << "Backup: " << Console::Shown(backup) << Qt::endl;
}

int Verify(TDeviceSession& session, const QString& path, const QByteArray& written) {
    Console::Out() << "Reading the device back" << Qt::endl;
    TConfiguration device;
    device.ApplyStartupValues();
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
    return ExitFailure;
}

// A file the window would load otherwise than it reads is not sent unless the user insists.
void CheckFirst(const QString& path, bool force) {
    const QList<TDatFinding> findings = CheckDatFile(path);
    if (findings.isEmpty()) {
        return;
    }
    QTextStream& err = Console::Err();
    for (const TDatFinding& finding : findings) {
        err << Console::Shown(path + ':' + FindingText(finding)) << '\n';
    }
    if (!force) {
        err.flush();
        throw TError(QStringLiteral("%1: %2 problem(s) found, nothing written (--force writes the "
                                    "file as the window would load it)")
                         .arg(path)
                         .arg(findings.size()));
    }
    err << "dorvanex-cli write: " << Console::Shown(path) << ": " << findings.size()
        << " problem(s) found, written all the same (--force)" << Qt::endl;
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    const QString port = SharedOptions::Port(parser);
    const double timeScale = SharedOptions::TimeScale(parser);
    CheckFirst(path, parser.isSet(QStringLiteral("force")));
    TConfiguration configuration;
    Files::LoadConfiguration(path, configuration);
    const QByteArray written = TEepromImage::Encode(configuration);

    TDeviceSession session(port, timeScale);
    if (!parser.isSet(QStringLiteral("no-backup"))) {
        Backup(session, path);
    }
    session.Write(configuration);
    if (parser.isSet(QStringLiteral("verify"))) {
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
                "fails. Before anything else the file is checked as the check command does;\n"
                "a file with problems is not written unless --force is given."));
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
