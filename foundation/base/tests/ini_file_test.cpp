#include <kernix/DIniFile.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(IniFile, ReadsValuesAsTheyStand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path,
        "; comment at line start\r\n"
        "[Database]\r\n"
        "  Connection = Data Source=x.db;Mode=Share \r\n"
        "Timeout=0;15\r\n"
        "Quoted=\"a b\"\r\n"
        "   ;Hidden=1\r\n"
        "Empty=\r\n"
        "[database2]\r\n"
        "Timeout=9\r\n");
    DIniFile ini(path);
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Database", "Connection", "Data Source=x.db;Mode=Share"},
        {"DATABASE", "timeout", "0;15"},
        {"Database", "Quoted", "\"a b\""},
        {"Database", "Hidden", "<none>"},
        {"Database", "Empty", ""},
        {"database2", "Timeout", "9"},
        {"Missing", "Timeout", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "<none>"), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.GetInt("Database", "Timeout", 7), 0);
    EXPECT_EQ(ini.GetInt("database2", "Timeout", 7), 9);
    EXPECT_EQ(ini.GetInt("Database", "Connection", 7), 0);
    EXPECT_EQ(ini.GetInt("Database", "Nothing", 7), 7);
    EXPECT_EQ(ini.GetKeys("Database"), QStringList({"Connection", "Timeout", "Quoted", "Empty"}));
    EXPECT_EQ(ini.GetSections(), QStringList({"Database", "database2"}));
}

TEST(IniFile, WritingKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    writeAll(path, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    DIniFile ini(path);
    EXPECT_TRUE(ini.WriteString("a", "X", "10;20"));
    EXPECT_TRUE(ini.WriteString("A", "z", "3"));
    EXPECT_TRUE(ini.WriteString("C", "w", " spaced"));
    EXPECT_EQ(
        readAll(path), QByteArray("; keep me\n[A]\nX=10;20\nz=3\n\n[B]\ny=2\n\n[C]\nw= spaced\n"));
    EXPECT_EQ(ini.GetString("C", "w"), "spaced");

    EXPECT_TRUE(ini.DeleteKey("A", "x"));
    EXPECT_TRUE(ini.DeleteSection("B"));
    EXPECT_EQ(readAll(path), QByteArray("; keep me\n[A]\nz=3\n\n[C]\nw= spaced\n"));
    EXPECT_FALSE(ini.WriteString("A", "k", "two\nlines"));
}

TEST(IniFile, CreatesMissingFileAndReadsOldCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    DIniFile ini(path);
    EXPECT_EQ(ini.GetString("S", "k", "d"), "d");
    EXPECT_TRUE(ini.WriteString("S", "k", QString::fromUtf8("però")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nk=per\xc3\xb2\n"));

    writeAll(path, "[S]\r\nk=per\xf2\r\n");
    EXPECT_EQ(ini.GetString("S", "k"), QString::fromUtf8("però"));
    EXPECT_TRUE(ini.WriteString("S", "j", "1"));
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nk=per\xc3\xb2\r\nj=1\r\n"));
}

// Processes that share one file: writers of distinct keys and readers of a key
// that nobody writes, in a folder where new files can be made (the file is
// replaced whole) and in one where only the file itself may be written (it is
// rewritten in place).
TEST(IniFile, ProcessesSharingTheFileLoseNothing)
{
    constexpr int writers = 3;
    constexpr int keys = 15;
    constexpr int readers = 2;
    constexpr int filler = 1000;
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "folder writable" : "only the file writable");
        QTemporaryDir dir;
        const QString path = dir.filePath("condiviso.ini");
        // The key that nobody writes comes last, where a file read half-written
        // ends before it.
        QByteArray initial = "[Scritti]\n\n[Riempitivo]\n";
        for (int i = 0; i < filler; ++i)
            initial += "Riga" + QByteArray::number(i) + "=" + QByteArray(20, 'x') + "\n";
        initial += "\n[Fisso]\nChiave=valore\n";
        writeAll(path, initial);
        // The processes stand for users other than the folder's owner: as root,
        // they take the identity of nobody, for whom only the file is writable.
        const bool root = ::geteuid() == 0;
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray file = QFile::encodeName(path);
        ::chmod(folder.constData(), folderWritable ? 0777 : root ? 0755 : 0555);
        ::chmod(file.constData(), 0666);
        // Held open, the first file keeps its number when it is replaced.
        QFile first(path);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        struct stat before, after;
        ASSERT_EQ(::fstat(first.handle(), &before), 0);

        auto* finished = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
            PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(finished, MAP_FAILED);
        new (finished) std::atomic<int>(0);

        QList<pid_t> children;
        for (int child = 0; child < writers + readers; ++child) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid > 0) {
                children << pid;
                continue;
            }
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            DIniFile ini(path);
            int code = 0;
            if (child < writers) {
                for (int k = 0; k < keys; ++k)
                    if (!ini.WriteString(QStringLiteral("Scritti"),
                            QStringLiteral("P%1_%2").arg(child).arg(k), QString::number(k)))
                        code = 1;
                finished->fetch_add(1);
            } else {
                // Reads go on while any writer still writes (a writer that died
                // shows in its own exit status).
                for (int n = 0; n < 20 || (finished->load() < writers && n < 100000); ++n)
                    if (ini.GetString(QStringLiteral("Fisso"), QStringLiteral("Chiave"))
                        != "valore")
                        code = 2;
            }
            ::_exit(code);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status)) << status;
            // 1: a write failed, 2: a read missed the untouched key, 3: no identity
            // of another user.
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        ::munmap(finished, sizeof(std::atomic<int>));
        ::chmod(folder.constData(), 0755);
        ASSERT_EQ(::stat(file.constData(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, !folderWritable);

        DIniFile ini(path);
        EXPECT_EQ(ini.GetKeys(QStringLiteral("Scritti")).size(), writers * keys);
        for (int child = 0; child < writers; ++child)
            for (int k = 0; k < keys; ++k)
                EXPECT_EQ(ini.GetString(QStringLiteral("Scritti"),
                              QStringLiteral("P%1_%2").arg(child).arg(k)),
                    QString::number(k));
        EXPECT_EQ(ini.GetKeys(QStringLiteral("Riempitivo")).size(), filler);
        EXPECT_EQ(ini.GetString(QStringLiteral("Fisso"), QStringLiteral("Chiave")), "valore");
    }
}
