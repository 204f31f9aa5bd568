#include <kernix/DIniFile.h>

#include <kernix/DCodePage.h>

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The file is read whole for each call: configuration files are small, and another
// program (or another instance of this one) may have changed them meanwhile.
//
// Several processes may write one file at once (instances of the program sharing
// the configuration file), so every call works under a lock on the file itself:
// shared for reading, exclusive for a read-modify-write, so that no write is lost
// between another writer's reading and writing. The lock is taken on the file,
// not on a lock file beside it, because the folder may be one where the user
// cannot create files. A write replaces the file whole with a new one when the
// folder allows it; waiting callers then hold a lock on the replaced file and
// take it again on the new one. Where the folder does not allow it, the file is
// rewritten in place, still under the exclusive lock, so that readers, which wait
// for it, never see it half-written.

namespace {

// An open descriptor of the file as it stands at its path, holding a lock on it;
// closing it releases the lock.
class LockedFile
{
public:
    LockedFile(const QString& path, bool exclusive, bool create)
    {
        const QByteArray native = QFile::encodeName(path);
        const int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
        for (;;) {
            m_fd = ::open(native.constData(), flags, 0666);
            if (m_fd < 0)
                return;
            int locked;
            do
                locked = ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH);
            while (locked != 0 && errno == EINTR);
            // A file system without locks leaves the file as usable as before.
            if (locked != 0)
                return;
            struct stat held, current;
            if (::fstat(m_fd, &held) == 0 && ::stat(native.constData(), &current) == 0
                && held.st_dev == current.st_dev && held.st_ino == current.st_ino)
                return;
            // Replaced while this waited: the new file is the one to lock.
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~LockedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    QByteArray ReadAll() const
    {
        QByteArray bytes;
        char buffer[16384];
        off_t offset = 0;
        for (;;) {
            const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return bytes;
            bytes.append(buffer, qsizetype(n));
            offset += n;
        }
    }

    // Rewrites the file in place with the bytes.
    bool Rewrite(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n
                = ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return ::ftruncate(m_fd, off_t(bytes.size())) == 0 && ::fsync(m_fd) == 0;
    }

private:
    int m_fd = -1;
};

struct IniLines
{
    QStringList lines;
    bool crlf = false;
};

IniLines parseLines(const QByteArray& bytes)
{
    IniLines result;
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = DFromAnsi(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    result.crlf = text.contains(QLatin1String("\r\n"));
    result.lines = text.split(u'\n');
    for (QString& line : result.lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The split leaves an empty element after a final line end.
    if (!result.lines.isEmpty() && result.lines.constLast().isEmpty())
        result.lines.removeLast();
    return result;
}

IniLines readLines(const QString& path)
{
    const LockedFile file(path, false, false);
    if (!file.IsOpen())
        return {};
    return parseLines(file.ReadAll());
}

bool writeLines(const QString& path, const LockedFile& locked, const IniLines& content)
{
    const QString eol = content.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : content.lines)
        text += line + eol;
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // A user who may change the file but not its folder can still write it.
        return locked.Rewrite(bytes);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Reads the file under an exclusive lock, lets the change edit its lines and
// writes them back before the lock goes; false when the file cannot be written.
// The change returns whether there is anything to write.
template <typename Change> bool modify(const QString& path, bool create, Change change)
{
    const LockedFile locked(path, true, create);
    if (!locked.IsOpen()) {
        // A file that cannot be written (or is missing) still needs no writing
        // when the change finds nothing to do.
        IniLines content = readLines(path);
        return !change(content);
    }
    IniLines content = parseLines(locked.ReadAll());
    if (!change(content))
        return true;
    return writeLines(path, locked, content);
}

bool isComment(QStringView trimmed)
{
    return trimmed.startsWith(u';');
}

// The section name of a "[name]" line; a null string for other lines.
QString sectionOf(const QString& line)
{
    const QStringView trimmed = QStringView(line).trimmed();
    if (!trimmed.startsWith(u'['))
        return {};
    qsizetype end = trimmed.indexOf(u']');
    if (end < 0)
        end = trimmed.size();
    QString name = trimmed.mid(1, end - 1).trimmed().toString();
    if (name.isNull())
        name = QLatin1String("");
    return name;
}

// The key of a "key=value" line; false for other lines.
bool keyOf(const QString& line, QString& key, QString& value)
{
    const QStringView trimmed = QStringView(line).trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return false;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return false;
    key = trimmed.left(equals).trimmed().toString();
    value = trimmed.mid(equals + 1).trimmed().toString();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [first, last) of the first section with that name: first is the line after
// its header; -1 when there is none.
struct SectionRange
{
    qsizetype header = -1;
    qsizetype first = -1;
    qsizetype last = -1;
};

SectionRange findSection(const QStringList& lines, const QString& section)
{
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i]);
        if (name.isNull())
            continue;
        if (range.header >= 0) {
            range.last = i;
            return range;
        }
        if (sameName(name, section)) {
            range.header = i;
            range.first = i + 1;
        }
    }
    if (range.header >= 0)
        range.last = lines.size();
    return range;
}

qsizetype findKey(const QStringList& lines, const SectionRange& range, const QString& key,
    QString* value = nullptr)
{
    if (range.header < 0)
        return -1;
    for (qsizetype i = range.first; i < range.last; ++i) {
        QString name, text;
        if (keyOf(lines[i], name, text) && sameName(name, key)) {
            if (value)
                *value = text;
            return i;
        }
    }
    return -1;
}

bool validName(const QString& name)
{
    return !name.contains(u'\n') && !name.contains(u'\r');
}

} // namespace

DIniFile::DIniFile(QString path)
    : m_strPath(std::move(path))
{
}

DIniFile::~DIniFile() = default;

bool DIniFile::Contains(const QString& section, const QString& key) const
{
    const IniLines content = readLines(m_strPath);
    return findKey(content.lines, findSection(content.lines, section), key) >= 0;
}

QString DIniFile::GetString(
    const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniLines content = readLines(m_strPath);
    QString value;
    if (findKey(content.lines, findSection(content.lines, section), key, &value) < 0)
        return defaultValue;
    return value;
}

int DIniFile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const IniLines content = readLines(m_strPath);
    QString value;
    if (findKey(content.lines, findSection(content.lines, section), key, &value) < 0)
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+'))
        negative = value[i++] == u'-';
    qint64 number = 0;
    for (; i < value.size() && value[i].isDigit() && value[i].unicode() < 128; ++i) {
        number = number * 10 + (value[i].unicode() - u'0');
        // Wraps like the 32-bit reading of the classic functions, but never overflows.
        number &= 0xFFFFFFFFLL;
    }
    const int result = static_cast<int>(static_cast<quint32>(number));
    return negative ? -result : result;
}

bool DIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!validName(section) || !validName(key) || !validName(value) || key.contains(u'=')
        || key.trimmed().isEmpty())
        return false;
    return modify(m_strPath, true, [&](IniLines& content) {
        const SectionRange range = findSection(content.lines, section);
        const QString line = key.trimmed() + u'=' + value;
        if (range.header < 0) {
            if (!content.lines.isEmpty() && !content.lines.constLast().trimmed().isEmpty())
                content.lines.append(QString());
            content.lines.append(u'[' + section + u']');
            content.lines.append(line);
            return true;
        }
        const qsizetype at = findKey(content.lines, range, key);
        if (at >= 0) {
            content.lines[at] = line;
        } else {
            // After the section's last non-blank line, so the blank line that parts
            // it from the next section stays where it is.
            qsizetype insert = range.last;
            while (insert > range.first && content.lines[insert - 1].trimmed().isEmpty())
                --insert;
            content.lines.insert(insert, line);
        }
        return true;
    });
}

bool DIniFile::DeleteKey(const QString& section, const QString& key)
{
    return modify(m_strPath, false, [&](IniLines& content) {
        const qsizetype at = findKey(content.lines, findSection(content.lines, section), key);
        if (at < 0)
            return false;
        content.lines.removeAt(at);
        return true;
    });
}

bool DIniFile::DeleteSection(const QString& section)
{
    return modify(m_strPath, false, [&](IniLines& content) {
        const SectionRange range = findSection(content.lines, section);
        if (range.header < 0)
            return false;
        content.lines.erase(
            content.lines.begin() + range.header, content.lines.begin() + range.last);
        return true;
    });
}

QStringList DIniFile::GetSections() const
{
    QStringList names;
    for (const QString& line : readLines(m_strPath).lines) {
        const QString name = sectionOf(line);
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

QStringList DIniFile::GetKeys(const QString& section) const
{
    const IniLines content = readLines(m_strPath);
    const SectionRange range = findSection(content.lines, section);
    QStringList keys;
    if (range.header < 0)
        return keys;
    for (qsizetype i = range.first; i < range.last; ++i) {
        QString name, value;
        if (keyOf(content.lines[i], name, value))
            keys.append(name);
    }
    return keys;
}
