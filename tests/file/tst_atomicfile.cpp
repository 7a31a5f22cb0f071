// Saving so that the old file is never lost, in the real conditions: links another user left
// in a shared folder, the owner and permission bits a replacement and a backup keep, names as
// long as the system allows, temporary files of killed saves, and saves killed at random
// moments as root and as an ordinary user, in an ordinary folder, in one that takes no new
// files and on a full disk.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>

#include "file/AtomicFile.h"
#include "model/Error.h"
#include "tests/support/OtherUsers.h"
#include "tests/support/ProcessLimits.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"

namespace {

// This text and the next are compared whole with what the save functions return, so a change of
// wording there has to be made here too.
const QString kForeignLink = QStringLiteral(
    "il collegamento simbolico appartiene a un altro utente in una cartella condivisa: non "
    "viene seguito");
const QString kNoNewFiles = QStringLiteral(
    "la cartella non consente di creare file, e riscrivere il file sul posto lo perderebbe se "
    "la scrittura si interrompesse: salvare in un'altra cartella");
// Serves two ways: leftoversOfKilledSaves plants files under this prefix, and killsDuringSaves
// demands it of whatever a killed save leaves.
const QString kTemporaryPrefix = QStringLiteral(".dorvanex-save-");
constexpr uid_t kRoot = 0;
// Must differ from both root and kNobody, so that a folder can belong to neither the saving
// process nor the owner of the link.
constexpr uid_t kThirdUser = 65533;

// How the saved path reaches the planted link: it is the link itself, a link of ours that points
// to it, or a path that passes through it as a folder.
enum class TLinkUse { Named, ThroughOurLink, AsFolderOnTheWay };
// Only in OrdinaryFolder may a save succeed. The other two must end in an error with the old file
// untouched.
enum class TPlace { OrdinaryFolder, FolderTakingNoNewFiles, FullDisk };

// QDir::System is needed to list links that lead nowhere, and Hidden to list temporary files with
// a leading dot. The names come sorted, so callers sort the list they expect.
QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

struct stat StatusOf(const QString& path) {
    // lstat describes a link itself and not its target. If the call fails the status stays zeroed,
    // which is neither a regular file nor a link, so the type checks of the callers fail.
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The one number serves as user and as group, so a file given to kNobody also gets the group of
// that number.
bool Chown(const QString& path, uid_t owner) {
    return ::chown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

bool Chmod(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Sets the umask for as long as it lives.
class TUmask {
public:
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so without that later tests would create files under it.
    explicit TUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~TUmask() { ::umask(saved_); }
    // A copy would restore the mask a second time, possibly over one set since.
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t saved_;
};

// Distinct contents of distinct sizes: a file cut short, grown, empty or mixed from two of
// them is none of them.
QByteArray Content(char fill, int size) {
    QByteArray bytes;
    bytes.reserve(size);
    // A line end follows every 41 fill characters, which makes lines of 43 bytes: for size 100,
    // two such lines and 14 more characters.
    for (int i = 0; bytes.size() < size; ++i) {
        bytes += fill;
        if (i % 41 == 40) {
            bytes += "\r\n";
        }
    }
    // The last step can add three bytes at once and overshoot by up to two. For size 42 the loop
    // ends at 43 bytes, with half of the CR LF to cut off.
    bytes.truncate(size);
    return bytes;
}

}  // namespace

// Test columns of these enums need them known as metatypes. The macro specialises a global
// template, so it has to stand outside the namespace above.
Q_DECLARE_METATYPE(TLinkUse)
Q_DECLARE_METATYPE(TPlace)

class TAtomicFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and calls the slot with the same name plus _data
    // first to get the rows. A test without one, such as leftoversOfKilledSaves, runs once.
    void linksInSharedFolders_data();
    void linksInSharedFolders();
    void ownerAndMode_data();
    void ownerAndMode();
    void longNames_data();
    void longNames();
    void leftoversOfKilledSaves();
    void newFileNeverReplaces_data();
    void newFileNeverReplaces();
    void killsDuringSaves_data();
    void killsDuringSaves();
};

void TAtomicFileTest::linksInSharedFolders_data() {
    // A link is refused when three things meet: its folder is sticky, everyone can write there,
    // and the link belongs neither to the saving user nor to the folder's owner. The rows that are
    // followed each break one of these conditions. In 01777 the leading 1 is the sticky bit and
    // the last 7 lets everyone write.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<TLinkUse>("use");
    QTest::addColumn<bool>("followed");

    // This process is root: the link rule of the system's shared folders decides.
    QTest::newRow("another user's link in a sticky folder everyone writes: refused")
        << 01777 << uint(kRoot) << uint(kNobody) << TLinkUse::Named << false;
    QTest::newRow("another user's link, folder of a third user: refused")
        << 01777 << uint(kThirdUser) << uint(kNobody) << TLinkUse::Named << false;
    QTest::newRow("our own link leading to a planted one: refused")
        << 01777 << uint(kRoot) << uint(kNobody) << TLinkUse::ThroughOurLink << false;
    QTest::newRow("a planted link to a folder on the way: refused")
        << 01777 << uint(kRoot) << uint(kNobody) << TLinkUse::AsFolderOnTheWay << false;
    QTest::newRow("the folder owner's link: followed")
        << 01777 << uint(kNobody) << uint(kNobody) << TLinkUse::Named << true;
    QTest::newRow("our own link in a shared folder: followed")
        << 01777 << uint(kNobody) << uint(kRoot) << TLinkUse::Named << true;
    QTest::newRow("another user's link, folder everyone writes without the sticky bit: followed")
        << 0777 << uint(kRoot) << uint(kNobody) << TLinkUse::Named << true;
    QTest::newRow("another user's link, sticky folder only its owner writes: followed")
        << 01755 << uint(kRoot) << uint(kNobody) << TLinkUse::Named << true;
    QTest::newRow("our own link leading to the folder owner's: followed")
        << 01777 << uint(kNobody) << uint(kNobody) << TLinkUse::ThroughOurLink << true;
}

void TAtomicFileTest::linksInSharedFolders() {
    QFETCH(int, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(TLinkUse, use);
    QFETCH(bool, followed);
    if (::geteuid() != 0) {
        QSKIP("Planting another user's link needs root (lchown)");
    }

    QTemporaryDir base;
    const QString shared = base.filePath(QStringLiteral("shared"));
    const QString privateFolder = base.filePath(QStringLiteral("private"));
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("shared")));
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("private")));
    QVERIFY(Chown(shared, folderOwner));
    QVERIFY(Chmod(shared, folderMode));
    // The real file lies outside the shared folder, so it can change only if the save goes through
    // the link.
    const QString victim = privateFolder + QStringLiteral("/config.dat");
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(WriteBytes(victim, old));

    const QString planted = shared + QStringLiteral("/planted");
    QString path = planted;
    if (use == TLinkUse::AsFolderOnTheWay) {
        QVERIFY(PlantLink(planted, privateFolder, linkOwner));
        path = planted + QStringLiteral("/config.dat");
    } else {
        QVERIFY(PlantLink(planted, victim, linkOwner));
    }
    if (use == TLinkUse::ThroughOurLink) {
        // This link is in the private temporary folder, where the rule does not apply. It is
        // therefore followed, and the planted link behind it has to be judged in its turn; a check
        // of the first link alone would miss it.
        path = base.filePath(QStringLiteral("mine.dat"));
        QVERIFY(QFile::link(planted, path));
    }

    const QByteArray bytes = Content('n', 1000);
    // The check made in advance and the save itself must give the same answer, or a user would be
    // told a save is possible and then see it refused.
    QCOMPARE(SaveCheckError(path), followed ? QString() : kForeignLink);
    QCOMPARE(SaveError(path, bytes), followed ? QString() : kForeignLink);

    QCOMPARE(ReadBytes(victim), followed ? bytes : old);
    QCOMPARE(EntriesOf(privateFolder), QStringList{QStringLiteral("config.dat")});
    QCOMPARE(EntriesOf(shared), QStringList{QStringLiteral("planted")});
    // A save through a link must replace the file it leads to. Renaming the new file over the link
    // would leave a regular file here and the real one unchanged.
    QVERIFY(S_ISLNK(StatusOf(planted).st_mode));
    QCOMPARE(StatusOf(planted).st_uid, uid_t(linkOwner));
}

void TAtomicFileTest::ownerAndMode_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("expectedMode");

    // With the current user as owner these rows also run without root. Only the row that gives the
    // file to kNobody is skipped then.
    const uint self = ::geteuid();
    QTest::newRow("0600 file under umask 022 stays 0600") << true << 0600 << self << 022 << 0600;
    // Mask 077 would cut a newly made file to 0600, so 0640 survives only if the old file's bits
    // are set explicitly.
    QTest::newRow("0640 file under umask 077 stays 0640") << true << 0640 << self << 077 << 0640;
    QTest::newRow("0755 file keeps its execute bits") << true << 0755 << self << 022 << 0755;
    QTest::newRow("0604 file: nothing for the group") << true << 0604 << self << 022 << 0604;
    QTest::newRow("another user's 0640 file replaced by root keeps owner and group")
        << true << 0640 << uint(kNobody) << 022 << 0640;
    // Without an old file the usual rule holds, 0666 without the bits of the mask: 027 leaves 0640
    // and 022 leaves 0644. The mode column is not used in these rows.
    QTest::newRow("a new file under umask 027 is 0640") << false << 0 << self << 027 << 0640;
    QTest::newRow("a new file under umask 022 is 0644") << false << 0 << self << 022 << 0644;
}

// A replacement takes the owner, group and bits of the file it replaces, and so does a backup
// made beside it.
void TAtomicFileTest::ownerAndMode() {
    QFETCH(bool, exists);
    QFETCH(int, mode);
    QFETCH(uint, owner);
    QFETCH(int, umask);
    QFETCH(int, expectedMode);
    if (owner != ::geteuid() && ::geteuid() != 0) {
        QSKIP("Giving a file to another user needs root");
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    // A new file is expected to get the process's group. For an existing file the group is read
    // back after Chown, which has just changed it.
    gid_t group = ::getegid();
    if (exists) {
        QVERIFY(WriteBytes(path, Content('o', 500)));
        QVERIFY(Chown(path, owner));
        QVERIFY(Chmod(path, mode));
        group = StatusOf(path).st_gid;
    }
    const TUmask mask(umask);
    const QByteArray bytes = Content('n', 700);
    QCOMPARE(SaveError(path, bytes), QString());
    const QString backup = dir.filePath(QStringLiteral("config-backup.dat"));
    // The save comes first, so in the rows without an old file path already exists when the backup
    // takes its owner and bits from it.
    QCOMPARE(WriteNewFile({backup}, bytes, path), backup);

    for (const QString& written : {path, backup}) {
        const struct stat status = StatusOf(written);
        QVERIFY(S_ISREG(status.st_mode));
        // The mask 07777 keeps the permission, set-id and sticky bits and drops the file type that
        // st_mode also carries.
        QCOMPARE(status.st_mode & 07777, mode_t(expectedMode));
        QCOMPARE(status.st_uid, uid_t(owner));
        QCOMPARE(status.st_gid, group);
        QCOMPARE(ReadBytes(written), bytes);
    }
    // '-' sorts before '.', so the backup comes first.
    QCOMPARE(EntriesOf(dir.path()),
             QStringList({QStringLiteral("config-backup.dat"), QStringLiteral("config.dat")}));
}

void TAtomicFileTest::longNames_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");

    // The limit is 255 bytes for a name. Six characters added to the target's name would still fit
    // at 249 and no longer at 250, so these two rows stand on either side of that edge.
    QTest::newRow("249 bytes") << 249 << QString();
    QTest::newRow("250 bytes") << 250 << QString();
    QTest::newRow("255 bytes, the longest the system allows") << 255 << QString();
    QTest::newRow("256 bytes") << 256 << "File name too long";
}

// The temporary file's name does not grow with the target's, so every name the system takes
// can be made and then replaced.
void TAtomicFileTest::longNames() {
    QFETCH(int, length);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // The characters are ASCII, one byte each, so length counts bytes: 255 is 251 times 'x' and
    // the four of ".dat".
    const QString name = QString(length - 4, u'x') + QStringLiteral(".dat");
    const QString path = dir.filePath(name);
    const QByteArray first = Content('a', 300);
    const QByteArray second = Content('b', 200);

    // The first save creates the file and the second replaces it. The second content is shorter,
    // so a tail of the first left behind would show.
    QCOMPARE(SaveError(path, first), message);
    QCOMPARE(SaveError(path, second), message);
    QCOMPARE(EntriesOf(dir.path()), message.isEmpty() ? QStringList{name} : QStringList());
    if (message.isEmpty()) {
        QCOMPARE(ReadBytes(path), second);
    }
}

// A temporary file whose save was killed is removed by the next save in its folder; one that
// a save still running holds is left to it, and so is everything else.
void TAtomicFileTest::leftoversOfKilledSaves() {
    QTemporaryDir dir;
    const QString dead = kTemporaryPrefix + QStringLiteral("killed0001");
    const QString live = kTemporaryPrefix + QStringLiteral("running001");
    // Names close to a temporary one that must survive: the second differs from the prefix only in
    // its last character, so a looser match would delete it.
    const QStringList others{QStringLiteral("config.dat~"), QStringLiteral(".dorvanex-saved"),
                             QStringLiteral("other.dat")};
    for (const QString& name : QStringList{dead, live} + others) {
        QVERIFY(WriteBytes(dir.filePath(name), Content('t', 100)));
    }
    // The lock marks the save as still running and lasts while this object is open, so it must
    // outlive the save below. A flock belongs to the open file and not to the process, so it also
    // holds against a second opening of the file by this same process.
    QFile running(dir.filePath(live));
    QVERIFY(running.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(running.handle(), LOCK_EX), 0);

    QCOMPARE(SaveError(dir.filePath(QStringLiteral("config.dat")), Content('n', 100)), QString());

    QStringList expected = others + QStringList{live, QStringLiteral("config.dat")};
    expected.sort();
    QCOMPARE(EntriesOf(dir.path()), expected);
}

void TAtomicFileTest::newFileNeverReplaces_data() {
    QTest::addColumn<QStringList>("taken");  // "file:NAME" or "link:NAME"
    QTest::addColumn<QString>("chosen");

    QTest::newRow("nothing taken: the first name") << QStringList() << "a.dat";
    QTest::newRow("the first taken by a file: the second") << QStringList{"file:a.dat"} << "b.dat";
    // Following this link would create nowhere.dat. The final list of entries would then show a
    // name that is not expected.
    QTest::newRow("the first a link that leads nowhere: not followed, the second")
        << QStringList{"link:a.dat"} << "b.dat";
    QTest::newRow("every name taken: none")
        << QStringList{"file:a.dat", "link:b.dat", "file:c.dat"} << QString();
}

void TAtomicFileTest::newFileNeverReplaces() {
    QFETCH(QStringList, taken);
    QFETCH(QString, chosen);

    QTemporaryDir dir;
    QStringList expected;
    const QByteArray old = Content('o', 100);
    for (const QString& entry : taken) {
        // Takes everything after the first colon: "link:b.dat" gives "b.dat".
        const QString name = entry.section(u':', 1);
        expected << name;
        if (entry.startsWith(QStringLiteral("file:"))) {
            QVERIFY(WriteBytes(dir.filePath(name), old));
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.dat")), dir.filePath(name)));
        }
    }
    const QStringList names{dir.filePath(QStringLiteral("a.dat")),
                            dir.filePath(QStringLiteral("b.dat")),
                            dir.filePath(QStringLiteral("c.dat"))};
    const QByteArray bytes = Content('n', 200);

    // An empty result means that no name was free. The empty last argument means there is no file
    // to take owner and bits from.
    QCOMPARE(WriteNewFile(names, bytes, QString()),
             chosen.isEmpty() ? QString() : dir.filePath(chosen));

    if (!chosen.isEmpty()) {
        expected << chosen;
        QCOMPARE(ReadBytes(dir.filePath(chosen)), bytes);
    }
    expected.sort();
    QCOMPARE(EntriesOf(dir.path()), expected);
    // The names that were taken must also hold what they held before: the files their old bytes,
    // the links still links.
    for (const QString& entry : taken) {
        const QString name = dir.filePath(entry.section(u':', 1));
        if (entry.startsWith(QStringLiteral("file:"))) {
            QCOMPARE(ReadBytes(name), old);
        } else {
            QVERIFY(S_ISLNK(StatusOf(name).st_mode));
        }
    }
}

void TAtomicFileTest::killsDuringSaves_data() {
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<TPlace>("place");

    for (const bool asNobody : {false, true}) {
        const char* user = asNobody ? "as nobody" : "as root";
        QTest::addRow("%s, an ordinary folder", user) << asNobody << TPlace::OrdinaryFolder;
        QTest::addRow("%s, a folder that takes no new files", user)
            << asNobody << TPlace::FolderTakingNoNewFiles;
        QTest::addRow("%s, a full disk", user) << asNobody << TPlace::FullDisk;
    }
}

// A child saves two contents in turn over the old file without end and is killed at a random
// moment, a hundred times. After every kill the file is the old one or one of the new ones, whole,
// and at most one temporary file is left, no wider than the file; the next save removes it.
void TAtomicFileTest::killsDuringSaves() {
    QFETCH(bool, asNobody);
    QFETCH(TPlace, place);
    constexpr int kKills = 100;
    // Longer than a few whole saves take on these machines, so kills land everywhere in them.
    constexpr int kLongestDelayMicroseconds = 100000;
    if (::geteuid() != 0) {
        QSKIP(
            "Killing saves as root and as nobody, in a folder that takes no new files and on a "
            "small file system, needs root");
    }

    QTemporaryDir dir;
    // Stays null except for the full disk, and is tested below to tell that case. Being declared
    // after dir, it is destroyed first.
    std::unique_ptr<TSmallFileSystem> disk;
    QString folder = dir.path();
    if (place == TPlace::FullDisk) {
        disk = std::make_unique<TSmallFileSystem>(128);
        if (!disk->IsMounted()) {
            QSKIP(qPrintable(disk->Reason()));
        }
        folder = disk->Path();
    }
    const QString path = folder + QStringLiteral("/config.dat");
    const QByteArray old = Fixture("sample.dat");
    const QByteArray first = Content('a', 30000);
    const QByteArray second = Content('b', 50000);
    QVERIFY(WriteBytes(path, old));
    const uid_t owner = asNobody ? kNobody : kRoot;
    QVERIFY(Chown(folder, owner));
    QVERIFY(Chown(path, owner));
    QVERIFY(Chmod(path, 0640));
    // 0555 takes the write bit from the owner as well, so the folder accepts no new entry while
    // config.dat in it can still be written.
    QVERIFY(Chmod(folder, place == TPlace::FolderTakingNoNewFiles ? 0555 : 0755));
    // The space is taken up last, once the old file is in place. What remains has to be too little
    // for either new content.
    if (disk) {
        QVERIFY(disk->LeaveFree(16384));
    }
    const bool refused = place != TPlace::OrdinaryFolder;
    // Root obeys the folder's bits only without the capability that lets it write anywhere.
    const bool dropCapabilities = !asNobody && place == TPlace::FolderTakingNoNewFiles;

    // The seed fixes the sequence of delays, but where in a save a kill lands still depends on the
    // machine.
    QRandomGenerator random(20);
    int leftoversSeen = 0;
    int firstSeen = 0;
    int secondSeen = 0;
    // The counter's name hides the system call of the same name, which is why the call below is
    // written ::kill.
    for (int kill = 0; kill < kKills; ++kill) {
        // Every round starts from the old file, so that each kill shows how far its saves came.
        if (ReadBytes(path) != old) {
            QVERIFY(WriteBytes(path, old));
        }
        // Through this pipe the child reports that it is about to save, so the random delay is
        // spent on saves and not on starting the process.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child must not leave this block: it would go on as a second copy of the test and
        // remove the parent's folder. It ends by SIGKILL or by _exit, which runs no destructors.
        if (child == 0) {
            ::close(ready[0]);
            if (asNobody && !BecomeNobody()) {
                ::_exit(1);
            }
            // Declared outside the condition so that it stays in force through the endless loop
            // below.
            std::optional<TPermissionBitsApply> bits;
            if (dropCapabilities) {
                bits.emplace();
            }
            if (::write(ready[1], "r", 1) != 1) {
                ::_exit(1);
            }
            for (;;) {
                // The results are ignored on purpose of the loop: where saves are refused, each
                // one fails and the next attempt follows, so the kills also land in failing saves.
                for (const QByteArray* bytes : {&first, &second}) {
                    SaveError(path, *bytes);
                }
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own writing end, so if the child dies before reporting, read
        // returns 0 instead of waiting forever.
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        if (started) {
            ::usleep(random.bounded(kLongestDelayMicroseconds));
        }
        ::kill(child, SIGKILL);
        int exitStatus = 0;
        // Waiting makes sure the child is gone before the file is looked at, so nothing can change
        // during the checks.
        QCOMPARE(::waitpid(child, &exitStatus, 0), child);
        // Checked only after the child is reaped, because a failed check returns at once and would
        // leave the process behind.
        QVERIFY2(started, "the child could not start saving");

        const QByteArray now = ReadBytes(path);
        // Where saves are refused only the old content passes. Elsewhere either new content will
        // do, but whole.
        QVERIFY2(now == old || (!refused && (now == first || now == second)),
                 qPrintable(QStringLiteral("after kill %1 the file holds %2 other bytes")
                                .arg(kill)
                                .arg(now.size())));
        firstSeen += now == first ? 1 : 0;
        secondSeen += now == second ? 1 : 0;
        const struct stat saved = StatusOf(path);
        QCOMPARE(saved.st_mode & 07777, mode_t(0640));
        QCOMPARE(saved.st_uid, owner);

        QStringList leftovers = disk ? disk->Entries() : EntriesOf(folder);
        leftovers.removeAll(QStringLiteral("config.dat"));
        // One is the limit even though a child may go through many saves, since a save clears what
        // an earlier one left before it can be killed itself.
        QVERIFY2(leftovers.size() <= 1, qPrintable(leftovers.join(u' ')));
        for (const QString& name : leftovers) {
            QVERIFY2(name.startsWith(kTemporaryPrefix), qPrintable(name));
            const struct stat leftover = StatusOf(folder + u'/' + name);
            QVERIFY(S_ISREG(leftover.st_mode));
            // No bit outside 0640 may be set: 0600 passes, while 0644 leaves 0004 and fails. The
            // new content is thus not readable more widely than the file, even for a moment.
            QCOMPARE(leftover.st_mode & 07777 & ~mode_t(0640), mode_t(0));
            const QByteArray bytes = ReadBytes(folder + u'/' + name);
            // A temporary file may be cut short, even empty, but must be the beginning of one
            // content and not a mix of both.
            QVERIFY(first.startsWith(bytes) || second.startsWith(bytes));
            ++leftoversSeen;
        }
    }
    // The checks above allow only three contents, so the rounds not counted as first or second
    // ended with the old file. With 30 and 25 of those, 45 are left.
    qInfo(
        "%d kills: the old file after %d, the first content after %d, the second after %d; "
        "a temporary file left by %d",
        kKills, kKills - firstSeen - secondSeen, firstSeen, secondSeen, leftoversSeen);

    // One last save runs to its end under the same user and rights as the killed ones. It takes
    // place in a child, so that the test process keeps its own rights for the checks and the
    // clean-up.
    const QString error = RunInChild(asNobody, [&] {
        std::optional<TPermissionBitsApply> bits;
        if (dropCapabilities) {
            bits.emplace();
        }
        return SaveError(path, first);
    });
    const QString expectedError = place == TPlace::OrdinaryFolder ? QString()
                                  : place == TPlace::FullDisk     ? "No space left on device"
                                                                  : kNoNewFiles;
    QCOMPARE(error, expectedError);
    QCOMPARE(ReadBytes(path), refused ? old : first);
    // Holds for the refused places too: a save that fails must clear away its own temporary file
    // as well as one left by the last kill.
    QCOMPARE(disk ? disk->Entries() : EntriesOf(folder), QStringList{"config.dat"});
    // Gives the owner's write bit back after 0555, since entries can be removed only from a folder
    // that may be written.
    QVERIFY(Chmod(folder, 0700));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TAtomicFileTest)
#include "tst_atomicfile.moc"
