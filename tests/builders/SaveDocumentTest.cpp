/*
 * Checks how the builders save a pane: EncodeDocument turns its lines into Windows-1252 bytes
 * joined by CRLF, WriteDocumentFile and WriteDocumentFiles put bytes on disk, and RunSaveStep ties
 * the save dialog, the pane and the path label to them. The encoding cases are compared byte for
 * byte, including characters the code page lacks. The writing tests check what stays on disk when
 * creating or writing fails, how devices, FIFOs and sockets are handled, and that a replaced file
 * keeps its permission bits and owner. POSIX and Windows cases are split by Q_OS_WIN.
 */
#include "builders/SaveDocument.h"
#include "BuildTestSupport.h"
#include "ScriptedToolkit.h"
#include "doc/CodePage1252.h"
#include "doc/Error.h"
#include "form/Controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>

#ifdef Q_OS_WIN
#include "doc/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The name becomes the test's suffix through the lambda at the instantiation, so it must be a
// unique identifier made of letters and digits.
struct EncodeCase {
    const char* name;
    QStringList lines;
    QByteArray bytes;
};

class EncodeDocumentTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeDocumentTest, GivesExactBytes) {
    EXPECT_EQ(EncodeDocument(Lines(GetParam().lines)), GetParam().bytes);
}

// Lines are joined with CRLF between them and none after, so only a trailing empty line ends the
// bytes in CRLF; {} and {""} both give nothing. A missing letter falls back to its base letter (ő
// to o) or to '?' (Ł). Combining marks are composed first: e plus U+0301 gives 0xE9, while q plus
// U+0301 has no composed form and gives just q. U+0081 and U+008D give the bytes 0x81 and 0x8D. An
// emoji, a surrogate pair, gives one '?', not two.
INSTANTIATE_TEST_SUITE_P(
    Bytes, EncodeDocumentTest,
    ::testing::Values(
        EncodeCase{"NoLines", {}, QByteArray()}, EncodeCase{"OneEmptyLine", {QString()}, QByteArray()},
        EncodeCase{"CrLfBetweenNoneAfter", {"A", "B", "END_DATA"}, QByteArray("A\r\nB\r\nEND_DATA")},
        EncodeCase{"EmptyLastLineEndsInCrLf", {"A", "B", QString()}, QByteArray("A\r\nB\r\n")},
        EncodeCase{"EmptyLinesInside", {"A", QString(), "B"}, QByteArray("A\r\n\r\nB")},
        EncodeCase{
            "Windows1252Letters", {QString::fromUtf8("€ é Ä ß ž")}, QByteArray("\x80 \xE9 \xC4 \xDF \x9E")},
        EncodeCase{"UndefinedBytesRoundTrip", {QString(QChar(0x81)) + QChar(0x8D)}, QByteArray("\x81\x8D")},
        EncodeCase{"BaseLetterForMissingAccent", {QString::fromUtf8("Dő Ł ș")}, QByteArray("Do ? s")},
        EncodeCase{"CombiningAccentComposed",
                   {QString::fromUtf8("e\u0301 o\u030B q\u0301")},
                   QByteArray("\xE9 o q")},
        EncodeCase{"NoLookAlike", {QString::fromUtf8("a→b ≠ Ω")}, QByteArray("a?b ? ?")},
        EncodeCase{
            "OtherSpacesBecomeBlanks", {QString::fromUtf8("12:00:00\u202FAM")}, QByteArray("12:00:00 AM")},
        EncodeCase{"AstralCharacterOneQuestionMark", {QString::fromUtf8("x😀y")}, QByteArray("x?y")},
        EncodeCase{"LoneSurrogate", {QString(QChar(0xD800)) + u'z'}, QByteArray("?z")}),
    [](const auto& info) { return std::string(info.param.name); });

// Every ASCII character, controls included, is its own byte, as the code page's codec gives it
// (where Qt has one), which a document of ASCII alone never opens.
TEST(EncodeDocument, AsciiIsTheCodecsOwnBytes) {
    QString ascii;
    QByteArray bytes;
    // Starting at 1 leaves NUL out; the loop ends after 0x7F.
    for (char16_t c = 1; c < 0x80; ++c) {
        ascii += QChar(c);
        bytes += static_cast<char>(c);
    }
    // Two lines give the bytes, one CRLF, then the bytes again, with no CRLF at the end.
    EXPECT_EQ(EncodeDocument(Lines({ascii, ascii})), bytes + "\r\n" + bytes);
    // If this Qt build has no codec under that name, isValid() is false and only the cross-check
    // is skipped.
    QStringEncoder codec(kCodePage1252Name, QStringEncoder::Flag::Stateless);
    if (codec.isValid()) {
        EXPECT_EQ(QByteArray(codec.encode(ascii)), bytes);
    }
}

// A table made straight into bytes after lines of any text: the bytes of all the lines encoded
// together, letters the code page lacks and all.
TEST(EncodeDocument, AsciiLinesAfterAHeadAreAsIfEncodedWithIt) {
    // The second head holds a letter reduced to its base, one with its own code-page byte and an
    // astral character that becomes '?', so the head's bytes must carry the same substitutions as
    // a whole-document encode.
    const QStringList heads[] = {{"CGATS.17", "BEGIN_DATA"}, {QString::fromUtf8("FILE_DESCRIPTOR \"Dő € x😀\"")}};
    for (const QStringList& head : heads) {
        // The head's bytes must end in CRLF, since the rows are appended straight after them: for
        // the first head they must be exactly "CGATS.17\r\nBEGIN_DATA\r\n".
        EXPECT_EQ(EncodeDocumentHead(head) + "1 0.5000 \r\n2 0.2500 \r\nEND_DATA",
                  EncodeDocument(head + QStringList{"1 0.5000 ", "2 0.2500 ", "END_DATA"}))
            << head.join(u'|').toStdString();
        // Even with END_DATA as the only line after the head, the head's trailing CRLF is needed.
        EXPECT_EQ(EncodeDocumentHead(head) + "END_DATA", EncodeDocument(head + QStringList{"END_DATA"}));
    }
}

TEST(EncodeDocument, WritesNoByteOrderMark) {
    // Ü and ï become 0xDC and 0xEF with no byte-order bytes in front. The literal is split because
    // "\xEFcode" would read c, d and e as more hex digits.
    const QByteArray bytes = EncodeDocument(Lines({QString::fromUtf8("Ünïcode")}));
    EXPECT_EQ(bytes, QByteArray("\xDCn\xEF"
                                "code"));
}

TEST(SaveTimestamp, IsFifteenAsciiCharactersOnTheTwentyFourHourClock) {
    // The default locale is switched for the scope of this test, so the stamp is shown not to
    // follow locale formatting.
    const ScopedDefaultLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(SaveTimestamp(SampleTime()), "20180311_142530");
    // Hours, minutes and seconds are zero-padded: 9:05:07 gives "090507".
    EXPECT_EQ(SaveTimestamp(QDateTime(QDate(2018, 3, 11), QTime(9, 5, 7))), "20180311_090507");
    EXPECT_EQ(SaveTimestamp(QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59))), "20191231_235959");
}

class WriteDocumentFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // The message of the Error that fn throws; "" when it throws none.
    template <typename Fn> static QString errorOf(Fn fn) {
        try {
            fn();
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(WriteDocumentFileTest, ReplacesALongerFileWhole) {
    // After 1000 bytes, a 4-byte write must leave exactly those 4 bytes, with no tail of x.
    ASSERT_TRUE(WriteBytes(path("out.txt"), QByteArray(1000, 'x')));
    WriteDocumentFile(path("out.txt"), "A\r\nB");
    EXPECT_EQ(ReadBytes(path("out.txt")), QByteArray("A\r\nB"));
}

// A pair is written whole before either file is replaced: the second failing leaves the first as it
// was, and a pair that can be written replaces both (the same path twice: the last wins).
TEST_F(WriteDocumentFileTest, APairReplacesNeitherOldFileUnlessBothAreWritten) {
    ASSERT_TRUE(WriteBytes(path("s.txt"), "old spectral"));
    ASSERT_TRUE(WriteBytes(path("l.txt"), "old lab"));
    const QString missing = path("missing/l.txt");
    // The second target's folder does not exist, so creating that file fails, and the message
    // names it with native separators.
    EXPECT_TRUE(errorOf([&] { WriteDocumentFiles({{path("s.txt"), "new spectral"}, {missing, "new lab"}}); })
                    .startsWith(QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(missing))));
    EXPECT_EQ(ReadBytes(path("s.txt")), QByteArray("old spectral"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"l.txt", "s.txt"})); // no temporary left

    WriteDocumentFiles({{path("s.txt"), "new spectral"}, {path("l.txt"), "new lab"}});
    EXPECT_EQ(ReadBytes(path("s.txt")), QByteArray("new spectral"));
    EXPECT_EQ(ReadBytes(path("l.txt")), QByteArray("new lab"));
    // Both entries name s.txt; the file ends with the later entry's bytes.
    WriteDocumentFiles({{path("s.txt"), "first"}, {path("s.txt"), "second"}});
    EXPECT_EQ(ReadBytes(path("s.txt")), QByteArray("second"));
}

#ifndef Q_OS_WIN
TEST_F(WriteDocumentFileTest, NewFileIsReadableByOthersAsUsual) {
    // With umask 022 a new file should get 0666 & ~022 = 0644. The old mask is restored right
    // after the write.
    const mode_t mask = ::umask(022);
    WriteDocumentFile(path("new.txt"), "A");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("new.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

#endif

TEST_F(WriteDocumentFileTest, CannotCreateNamesTheFileAndTheReason) {
    ASSERT_TRUE(WriteBytes(path("plain"), "x"));
    struct Case {
        QString target;
        QString reason; // empty: any system text
    };
    // Each target fails at creation for a different reason; only the directory case on POSIX has a
    // fixed reason.
    const Case cases[] = {
        {path("plain/out.txt"), QString()},   // parent is a regular file
        {path("missing/out.txt"), QString()}, // parent does not exist
#ifdef Q_OS_WIN
        {dir.path(), QString()},
#else
        {dir.path(), QStringLiteral("Filename refers to a directory")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QString message = errorOf([&] { WriteDocumentFile(c.target, "A"); });
        // The message is the head, then the system's reason; ShownPath gives the path exactly as
        // the message shows it.
        const QString head = QStringLiteral("Cannot create file \"%1\". ").arg(ShownPath(c.target));
        ASSERT_TRUE(message.startsWith(head)) << message.toStdString();
        const QString reason = message.mid(head.size());
        EXPECT_FALSE(reason.isEmpty());
        // The reason is the system text without a final period.
        EXPECT_FALSE(reason.endsWith(u'.'));
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(reason, c.reason);
        }
    }
    // The failed attempt through "plain/out.txt" must not touch the regular file named plain.
    EXPECT_EQ(ReadBytes(path("plain")), QByteArray("x"));
}

#ifndef Q_OS_WIN
TEST_F(WriteDocumentFileTest, FailureInReadOnlyFolderKeepsTheOldFile) {
    // Root is not bound by folder permissions, so nothing would fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir().mkdir(path("locked"));
    const QString target = path("locked/out.txt");
    ASSERT_TRUE(WriteBytes(target, "old content"));
    // Read and search only: the old file can still be read, but no new entry can be made in the
    // folder.
    ASSERT_TRUE(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const QString message = errorOf([&] { WriteDocumentFile(target, "new"); });
    // Write permission is restored before any check, so the temporary directory can be removed
    // afterwards.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target)))
        << message.toStdString();
    EXPECT_EQ(ReadBytes(target), QByteArray("old content"));
}

// A file-size limit makes the system refuse bytes midway, as a full disk does, even for root.
TEST_F(WriteDocumentFileTest, WriteErrorMidwayKeepsTheOldFile) {
    const QString target = path("out.txt");
    ASSERT_TRUE(WriteBytes(target, "old content"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with EFBIG instead of ending
    // the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit is 4096 bytes and the document is 100000, so the write fails partway through.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = errorOf([&] { WriteDocumentFile(target, QByteArray(100000, 'n')); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // A failure while writing uses the form "Cannot save", a colon and the reason, unlike the
    // "Cannot create file" form used when opening fails.
    EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": File too large").arg(target));
    EXPECT_EQ(ReadBytes(target), QByteArray("old content"));
    // Hidden is included so that a left-over dot-named temporary would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

TEST_F(WriteDocumentFileTest, WriteErrorOfADeviceNamesTheFileAndTheReason) {
    // /dev/full can be opened, but every write to it fails with ENOSPC.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(errorOf([] { WriteDocumentFile(QStringLiteral("/dev/full"), "A\r\nB"); }),
              "Cannot save \"/dev/full\": No space left on device");
}

// A path that names a device or a FIFO is written through: renaming a new file over it would
// replace the node (as root, /dev/null with a regular file) and a FIFO's reader would get nothing.
TEST_F(WriteDocumentFileTest, DeviceStaysADevice) {
    WriteDocumentFile(QStringLiteral("/dev/null"), QByteArray(100000, 'x'));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The device node's read and write bits for everyone remain.
    EXPECT_EQ(st.st_mode & 0666, 0666u);
}

TEST_F(WriteDocumentFileTest, FifoReaderGetsTheWholeDocument) {
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray document;
    for (int i = 0; i < 20000; ++i)
        document += "row " + QByteArray::number(i) + "\r\n"; // well beyond a pipe's buffer
    QByteArray received;
    // Opening a FIFO for writing blocks until a reader opens it, and a write larger than the pipe
    // buffer blocks until it is read, so the reader has to run alongside the write.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    WriteDocumentFile(fifo, document);
    reader.join();
    EXPECT_EQ(received, document);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Nothing but the FIFO may remain: no temporary file beside it.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"fifo"});
}

// A reader that stops early gives an error, not the end of the program by SIGPIPE.
TEST_F(WriteDocumentFileTest, FifoReaderLeavingEarlyIsAnError) {
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::thread reader([&] {
        // The reader takes one byte and closes, so later writes meet a pipe with no reader.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char c;
        if (fd >= 0 && ::read(fd, &c, 1) >= 0)
            ::close(fd);
    });
    // 1 MiB is far more than the single byte the reader takes.
    const QString message = errorOf([&] { WriteDocumentFile(fifo, QByteArray(1 << 20, 'x')); });
    reader.join();
    EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": Broken pipe").arg(fifo));
    // A SIGPIPE still pending would be delivered later, so the check is that none is.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)); // nothing left to strike later
}

TEST_F(WriteDocumentFileTest, SocketCannotBeOpenedAndSaysWhy) {
    const QString socketPath = path("sock");
    // Binding a Unix socket to the path creates a socket node in the folder.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    // The address was zeroed, so copying without the terminator works as long as a zero byte
    // remains after the path.
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const QString message = errorOf([&] { WriteDocumentFile(socketPath, "A"); });
    ::close(fd);
    // Opening a socket node fails with ENXIO, the reason shown here.
    EXPECT_EQ(message,
              QStringLiteral("Cannot create file \"%1\". No such device or address").arg(socketPath));
}

// The replacement keeps the permission bits the user gave the file. A file without write
// permission is refused where that binds (not for root, who may replace it like any other).
TEST_F(WriteDocumentFileTest, ReplacementKeepsThePermissionBits) {
    const bool root = ::geteuid() == 0;
    // 0444 and 0400 have no owner write bit; the other modes do.
    for (const mode_t mode : {0600, 0640, 0664, 0755, 0444, 0400}) {
        SCOPED_TRACE(mode);
        // The mode in octal names the file, for example out640.txt.
        const QString target = path(QStringLiteral("out%1.txt").arg(mode, 0, 8));
        ASSERT_TRUE(WriteBytes(target, "old"));
        const QByteArray native = QFile::encodeName(target);
        ASSERT_EQ(::chmod(native.constData(), mode), 0);
        // Root may replace a file whatever its mode.
        const bool writable = root || (mode & S_IWUSR);
        const QString message = errorOf([&] { WriteDocumentFile(target, "new"); });
        if (writable) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(ReadBytes(target), QByteArray("new"));
        } else {
            EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". Permission denied").arg(target));
            EXPECT_EQ(ReadBytes(target), QByteArray("old"));
        }
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        // The mode must match the one set before the write, whether it was refused or replaced.
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

// Root replacing another user's file must not make it root's.
TEST_F(WriteDocumentFileTest, ReplacementKeepsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const QString target = path("theirs.txt");
    ASSERT_TRUE(WriteBytes(target, "old"));
    const QByteArray native = QFile::encodeName(target);
    // The file is given to a user and group that are not root.
    ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    WriteDocumentFile(target, "new");
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));
}
#else
// The Windows counterparts: a read-only file (its attribute) is refused in the system's words and
// kept; a device name is written through, never replaced by a file.
TEST_F(WriteDocumentFileTest, ReadOnlyFileIsRefusedAndKept) {
    const QString target = path("locked.txt");
    ASSERT_TRUE(WriteBytes(target, "old"));
    // Without write bits, Qt sets the read-only attribute on Windows.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser));
    const QString message = errorOf([&] { WriteDocumentFile(target, "new"); });
    // Write permission is restored so the temporary directory can be removed.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". %2")
                           .arg(ShownPath(QFileInfo(target).absoluteFilePath()), WindowsErrorText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(ReadBytes(target), QByteArray("old"));
}

TEST_F(WriteDocumentFileTest, DeviceStaysADevice) {
    // NUL names the device in any folder; working in the temporary folder shows that no file of
    // that name is made there.
    const CurrentDirGuard inDir(dir.path());
    WriteDocumentFile(QStringLiteral("NUL"), QByteArray(100000, 'x'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

#endif

class RunSaveStepTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedToolkit toolkit;
    SaveDialog dialog{QStringLiteral("txt|*.txt|spec|*.spec|*|*"), 0, QStringLiteral("CGATS"),
                      QStringLiteral("spec"), ofOverwritePrompt};
    Memo pane;
    // The label starts with a placeholder text, so the tests can see whether a step changed it.
    Label display{QStringLiteral("SmoothCGATS.txt"), true, true};

    // Each step offers names that start with "Smooth_" and appends "txt" when no extension is
    // typed.
    SaveStep step(bool appendEmptyLine = false) {
        return SaveStep{dialog,         QStringLiteral("Smooth_"), QStringLiteral("txt"), pane, display,
                        appendEmptyLine};
    }
};

TEST_F(RunSaveStepTest, OffersTimestampedNameAndWritesThePaneOnConfirm) {
    pane.Lines = Lines({"BEGIN_DATA", "END_DATA"});
    // Typed without an extension, the name gets the default one, so the file written is
    // chosen.txt.
    toolkit.answerSave(dir.filePath("chosen")); // typed without extension
    EXPECT_TRUE(RunSaveStep(step(), toolkit, SampleTime()));

    ASSERT_EQ(toolkit.shownSaveDialogs.size(), 1u);
    // The offered name is the prefix followed by SaveTimestamp of the given time.
    EXPECT_EQ(toolkit.shownSaveDialogs[0].FileName, "Smooth_20180311_142530");
    EXPECT_EQ(toolkit.shownSaveDialogs[0].DefaultExt, "txt");
    EXPECT_EQ(ReadBytes(dir.filePath("chosen.txt")), QByteArray("BEGIN_DATA\r\nEND_DATA"));
    EXPECT_EQ(display.Text, dir.filePath("chosen.txt"));
    // The step yields once, to the toolkit's event handling.
    EXPECT_EQ(toolkit.count(ScriptedToolkit::Event::Yield), 1);
}

TEST_F(RunSaveStepTest, AppendsTheEmptyLineOnlyWhenConfirmed) {
    pane.Lines = Lines({"; Created: 11.03.2018", "0.1\t0.2"});
    // nullopt answers the dialog as cancelled: the step returns false, the pane keeps its two
    // lines, nothing is written and the label is unchanged.
    toolkit.answerSave(std::nullopt);
    EXPECT_FALSE(RunSaveStep(step(true), toolkit, SampleTime()));
    EXPECT_EQ(pane.Lines.Count(), 2);
    EXPECT_EQ(display.Text, "SmoothCGATS.txt");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    toolkit.answerSave(dir.filePath("a.spec"));
    EXPECT_TRUE(RunSaveStep(step(true), toolkit, SampleTime()));
    // On confirm, the empty line is added to the pane itself, which by the encoding rule makes the
    // file end in CRLF.
    EXPECT_EQ(pane.Lines.lines(), QStringList({"; Created: 11.03.2018", "0.1\t0.2", ""}));
    EXPECT_EQ(ReadBytes(dir.filePath("a.spec")), QByteArray("; Created: 11.03.2018\r\n0.1\t0.2\r\n"));
}

TEST_F(RunSaveStepTest, FailedWriteKeepsPathDisplayAndThrows) {
    pane.Lines = Lines({"A"});
    // The chosen folder does not exist, so the write throws and the label keeps its old text.
    toolkit.answerSave(dir.filePath("missing/out.txt"));
    EXPECT_THROW(RunSaveStep(step(), toolkit, SampleTime()), Error);
    EXPECT_EQ(display.Text, "SmoothCGATS.txt");
}

} // namespace
