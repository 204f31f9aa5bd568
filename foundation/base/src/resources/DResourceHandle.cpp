#include <kernix/DResourceHandle.h>

#include <QFile>

namespace {

QString unescape(QStringView raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            text.append(c);
            continue;
        }
        const QChar next = raw[++i];
        if (next == u'n')
            text.append(u'\n');
        else if (next == u't')
            text.append(u'\t');
        else if (next == u'r')
            text.append(u'\r');
        else
            text.append(next);
    }
    return text;
}

QHash<unsigned, QString> parseTable(const QByteArray& content)
{
    QHash<unsigned, QString> table;
    const QString all = QString::fromUtf8(content);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const unsigned id = line.left(tab).toUInt(&ok);
        if (ok)
            table.insert(id, unescape(line.mid(tab + 1)));
    }
    return table;
}

const DResourceHandle*& currentHandle()
{
    static const DResourceHandle* handle = nullptr;
    return handle;
}

} // namespace

DResourceHandle::DResourceHandle(QString root)
    : m_strRoot(std::move(root))
{
}

DResourceHandle::~DResourceHandle() = default;

const QHash<unsigned, QString>& DResourceHandle::Strings() const
{
    std::call_once(m_loaded, [this] {
        QFile file(m_strRoot + QStringLiteral("/strings.txt"));
        if (file.open(QIODevice::ReadOnly))
            m_strings = parseTable(file.readAll());
    });
    return m_strings;
}

QString DResourceHandle::LoadString(unsigned id) const
{
    return Strings().value(id);
}

bool DResourceHandle::HasString(unsigned id) const
{
    return Strings().contains(id);
}

QByteArray DResourceHandle::LoadResource(const QString& type, unsigned id) const
{
    QFile file(m_strRoot + u'/' + type + u'/' + QString::number(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool DResourceHandle::HasResource(const QString& type, unsigned id) const
{
    return QFile::exists(m_strRoot + u'/' + type + u'/' + QString::number(id));
}

const DResourceHandle* DGetResourceHandle()
{
    return currentHandle();
}

void DSetResourceHandle(const DResourceHandle* handle)
{
    currentHandle() = handle;
}

DUseResource::DUseResource(const DResourceHandle* handle)
    : m_hPrevious(DGetResourceHandle())
{
    DSetResourceHandle(handle);
}

DUseResource::~DUseResource()
{
    DSetResourceHandle(m_hPrevious);
}
