// dorvanex-bench-cli-commands [DORVANEX_CLI]: every file command of the command line on a full
// directory (1000 slots, each with a name and 24 digits), against a trivial Qt Core program
// (startup_core.cpp), side by side in one run. Counted by callgrind, from the process start to
// its end: a command's start-up is most of what it costs. Measures the dorvanex-cli beside the
// benchmarks' folder unless another is named (an older build, for a before and after).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/Callgrind.h"
#include "bench/FullModel.h"
#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "lists/CsvList.h"
#include "model/Configuration.h"

namespace {

constexpr double kAim = 1.5;  // at most, times the trivial program

struct TCommand {
    QString Name;
    QStringList Arguments;
    QList<int> ExitCodes{0};
};

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        Callgrind::Fail(QStringLiteral("cannot write ") + path);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : here.filePath(QStringLiteral("../cli/dorvanex-cli"));
    const QString trivial = here.filePath(QStringLiteral("dorvanex-bench-startup-core"));

    QTemporaryDir work;
    if (!work.isValid()) {
        Callgrind::Fail(QStringLiteral("no temporary folder"));
    }
    const QDir dir(work.path());
    const auto file = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    TConfiguration full;
    FullModel::Fill(full);
    FullModel::WriteDat(file("full.dat"));
    Write(file("full.csv"), CsvList::Exported(full.Directory, CsvList::TForm::Plain));
    Write(file("full.img"), TEepromImage::Encode(full));
    // Every slot differs from full.dat, in name and number.
    TConfiguration other;
    FullModel::FillReverseNames(other.Directory);
    TConfigFile(other).SaveConfig(file("other.dat"));

    const QList<TCommand> commands{
        {QStringLiteral("show"), {QStringLiteral("show"), file("full.dat")}},
        {QStringLiteral("export"),
         {QStringLiteral("export"), file("full.dat"), QStringLiteral("-o"), file("out.csv")}},
        {QStringLiteral("export --excel"),
         {QStringLiteral("export"), QStringLiteral("--excel"), file("full.dat"),
          QStringLiteral("-o"), file("out-excel.csv")}},
        {QStringLiteral("import --base"),
         {QStringLiteral("import"), file("full.csv"), QStringLiteral("--base"), file("full.dat"),
          QStringLiteral("-o"), file("imported.dat")}},
        {QStringLiteral("diff"),
         {QStringLiteral("diff"), file("full.dat"), file("other.dat")},
         {1}},
        {QStringLiteral("check"), {QStringLiteral("check"), file("full.dat")}},
        {QStringLiteral("encode"),
         {QStringLiteral("encode"), file("full.dat"), QStringLiteral("-o"), file("out.img")}},
        {QStringLiteral("decode"),
         {QStringLiteral("decode"), file("full.img"), QStringLiteral("-o"), file("decoded.dat")}},
        {QStringLiteral("report"),
         {QStringLiteral("report"), file("full.dat"), QStringLiteral("-o"), file("out.pdf")}},
    };

    const double yardstick = Callgrind::Instructions(dir, QStringLiteral("trivial"), trivial, {});
    std::printf(
        "== the command line's file commands on a full directory, instructions "
        "(callgrind)\n");
    std::printf("%-24s %9.1f M\n", "trivial Qt Core program", Callgrind::Millions(yardstick));
    int met = 0;
    for (qsizetype index = 0; index < commands.size(); ++index) {
        const TCommand& command = commands[index];
        const double count = Callgrind::Instructions(dir, QStringLiteral("cli-%1").arg(index), cli,
                                                     command.Arguments, command.ExitCodes);
        const double ratio = count / yardstick;
        met += ratio <= kAim;
        std::printf("%-24s %9.1f M %7.2f times (aim at most %.1f: %s)\n", qPrintable(command.Name),
                    Callgrind::Millions(count), ratio, kAim, ratio <= kAim ? "met" : "NOT met");
        std::fflush(stdout);
    }
    std::printf("aim met by %d of %lld commands\n", met, static_cast<long long>(commands.size()));
    return 0;
}
