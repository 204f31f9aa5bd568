#include <tabex/TabexConnectionString.h>

#include <tabex/TabexDatabase.h>

#include <kernix/DRegistry.h>

#include <QFileInfo>

const char* const TabexConnectionString::s_lpszMSJetExtension = "qvl";
const char* const TabexConnectionString::s_lpszProviderSQLite = "SQLite";
const char* const TabexConnectionString::s_lpszProviderPostgreSQL = "PostgreSQL";

namespace {

// Quotes a value when it could be read as more than one value.
QString quoteValue(const QString& value)
{
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'=')
        || value.contains(u'\'')
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The end of the segment starting at `from`: the first semicolon outside quotes.
qsizetype segmentEnd(const QString& text, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u';' && !quoted)
            return i;
    }
    return text.size();
}

QString unquote(QStringView raw)
{
    raw = raw.trimmed();
    if (raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"') {
        QString value = raw.mid(1, raw.size() - 2).toString();
        value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return value;
    }
    return raw.toString();
}

} // namespace

TabexConnectionString::TabexConnectionString()
{
    SetProviderMSJet();
}

TabexConnectionString::TabexConnectionString(const TabexDatabase* database)
{
    if (database)
        m_strText = database->GetName();
    else
        SetProviderMSJet();
}

TabexConnectionString::TabexConnectionString(const QString& text)
    : m_strText(text)
{
}

TabexConnectionString::TabexConnectionString(const TabexConnectionString&) = default;
TabexConnectionString& TabexConnectionString::operator=(const TabexConnectionString&) = default;
TabexConnectionString::~TabexConnectionString() = default;

int TabexConnectionString::Find(const QString& key, qsizetype& start, qsizetype& end) const
{
    qsizetype from = 0;
    while (from <= m_strText.size()) {
        const qsizetype stop = segmentEnd(m_strText, from);
        const QStringView segment = QStringView(m_strText).mid(from, stop - from);
        const qsizetype eq = segment.indexOf(u'=');
        if (eq > 0 && segment.left(eq).trimmed() == key) {
            start = from;
            while (start < stop && m_strText[start].isSpace())
                ++start;
            end = stop;
            return 1;
        }
        if (stop >= m_strText.size())
            break;
        from = stop + 1;
    }
    return 0;
}

QString TabexConnectionString::Get(const QString& key) const
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!Find(key, start, end))
        return QString();
    const qsizetype eq = m_strText.indexOf(u'=', start);
    return unquote(QStringView(m_strText).mid(eq + 1, end - eq - 1));
}

void TabexConnectionString::Set(const QString& key, const QString& value)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (Find(key, start, end)) {
        QString text = m_strText.left(start);
        if (!value.isNull())
            text += key + u'=' + quoteValue(value) + u';';
        text += m_strText.mid(end + 1);
        m_strText = text;
        return;
    }
    if (value.isNull())
        return;
    if (!m_strText.isEmpty())
        m_strText += u';';
    m_strText += key + u'=' + quoteValue(value);
}

void TabexConnectionString::Delete(const QString& key)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (Find(key, start, end))
        m_strText = m_strText.left(start) + m_strText.mid(end);
}

void TabexConnectionString::SetProviderMSJet()
{
    SetProvider(QString::fromLatin1(s_lpszProviderSQLite));
}

void TabexConnectionString::SetProviderSQLServer()
{
    SetProvider(QString::fromLatin1(s_lpszProviderPostgreSQL));
}

int TabexConnectionString::IsProviderMSJet() const
{
    const QString provider = GetProvider();
    if (provider.isEmpty())
        return 0;
    return provider.compare(QLatin1String(s_lpszProviderSQLite), Qt::CaseInsensitive) == 0
        || provider.left(13).compare(QLatin1String("Microsoft.Jet"), Qt::CaseInsensitive) == 0;
}

int TabexConnectionString::IsProviderSQLServer() const
{
    const QString provider = GetProvider();
    if (provider.isEmpty())
        return 0;
    return provider.compare(QLatin1String(s_lpszProviderPostgreSQL), Qt::CaseInsensitive) == 0
        || provider.left(8).compare(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) == 0;
}

TabexConnectionString::ConnectModeEnum TabexConnectionString::GetMode() const
{
    const QString value = Get(QStringLiteral("Mode"));
    if (value.isEmpty())
        return adModeUnknown;
    int mode = 0;
    for (const QString& piece : value.split(u'|')) {
        if (piece == QLatin1String("Share Deny Read"))
            mode |= adModeShareDenyRead;
        else if (piece == QLatin1String("Share Deny Write"))
            mode |= adModeShareDenyWrite;
        else if (piece == QLatin1String("Read"))
            mode |= adModeRead;
        else if (piece == QLatin1String("Write"))
            mode |= adModeWrite;
    }
    if (!(mode & adModeReadWrite))
        mode |= adModeReadWrite;
    return ConnectModeEnum(mode);
}

void TabexConnectionString::SetMode(int mode)
{
    QStringList words;
    if ((mode & adModeReadWrite) != adModeReadWrite) {
        if (mode & adModeRead)
            words << QStringLiteral("Read");
        if (mode & adModeWrite)
            words << QStringLiteral("Write");
    }
    if (mode & adModeShareDenyRead)
        words << QStringLiteral("Share Deny Read");
    if (mode & adModeShareDenyWrite)
        words << QStringLiteral("Share Deny Write");
    if (words.isEmpty())
        Delete(QStringLiteral("Mode"));
    else
        Set(QStringLiteral("Mode"), words.join(u'|'));
}

int TabexConnectionString::IsIntegratedSecurity() const
{
    // "false" is how other conventions ask for a login with user and password,
    // so it does not count as integrated security here.
    const QString value = Get(QStringLiteral("Integrated Security")).toLower();
    return value == QLatin1String("sspi") || value == QLatin1String("true")
        || value == QLatin1String("yes");
}

void TabexConnectionString::SetIntegratedSecurity(int on)
{
    if (on)
        Set(QStringLiteral("Integrated Security"), QStringLiteral("SSPI"));
    else
        Delete(QStringLiteral("Integrated Security"));
}

void TabexConnectionString::SetSecurity(const QString& source)
{
    SetIntegratedSecurity(0);
    Delete(QStringLiteral("User ID"));
    Delete(QStringLiteral("Password"));
    const TabexConnectionString from(source);
    if (from.IsIntegratedSecurity()) {
        SetIntegratedSecurity(1);
    } else {
        SetUser(from.GetUser().isNull() ? QStringLiteral("") : from.GetUser());
        SetPassword(from.GetPassword().isNull() ? QStringLiteral("") : from.GetPassword());
    }
}

bool TabexConnectionString::IsSame(const TabexConnectionString& other) const
{
    if (IsProviderSQLServer() != other.IsProviderSQLServer()
        || IsProviderMSJet() != other.IsProviderMSJet())
        return false;
    if (!IsProviderSQLServer() && !IsProviderMSJet()
        && GetProvider().compare(other.GetProvider(), Qt::CaseInsensitive) != 0)
        return false;
    if (IsProviderSQLServer()
        && GetInitialCatalog().compare(other.GetInitialCatalog(), Qt::CaseInsensitive) != 0)
        return false;
    return GetDataSource().compare(other.GetDataSource(), Qt::CaseInsensitive) == 0;
}

QString TabexConnectionString::GetShowText() const
{
    if (IsProviderSQLServer()) {
        QString text = QStringLiteral("PostgreSQL: ");
        const QString source = GetDataSource();
        if (!source.isEmpty())
            text += u'/' + source + u'/';
        return text + GetInitialCatalog();
    }
    return QStringLiteral("SQLite: ") + GetDataSource();
}

QString TabexConnectionString::GetTextWithoutPassword() const
{
    TabexConnectionString copy(*this);
    copy.Set(QStringLiteral("Password"), QString());
    return copy.m_strText;
}

QByteArray TabexConnectionString::Mask(const QByteArray& bytes)
{
    // Two fixed masks, even and odd positions: keeps the text from being read at a
    // glance; it is not a protection, which is why no password is ever stored.
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(uchar(out[i]) ^ ((i % 2) ? 0xA7 : 0x5C));
    return out;
}

void TabexConnectionString::WriteToRegistry(
    DRegistry* registry, const QString& section, const QString& entry)
{
    DRegistry user;
    DRegistry& store = registry ? *registry : user;
    if (m_strText.isEmpty()) {
        store.DeleteValue(section, entry);
        return;
    }
    // No password is ever stored, whatever the back end; the object itself keeps
    // its password only for the server it opens, as the stored form never has one.
    if (IsProviderSQLServer())
        SetPassword(QString());
    const QByteArray masked = Mask(GetTextWithoutPassword().toUtf8());
    store.WriteProfileBinary(section, entry, masked.constData(), unsigned(masked.size()));
}

void TabexConnectionString::ReadFromRegistry(
    DRegistry* registry, const QString& section, const QString& entry, const QString& legacyEntry)
{
    DRegistry user;
    DRegistry& store = registry ? *registry : user;
    if (!legacyEntry.isEmpty()) {
        const QString path = store.GetProfileStringA(section, legacyEntry);
        if (!path.isEmpty()) {
            Empty();
            SetProviderMSJet();
            SetDataSource(path);
            const QFileInfo info(path);
            if (info.exists() && !info.isWritable())
                SetMode(adModeRead | adModeShareExclusive);
            store.DeleteValue(section, legacyEntry);
            WriteToRegistry(&store, section, entry);
            return;
        }
    }
    QByteArray bytes;
    if (!store.GetProfileBinary(section, entry, bytes) || bytes.isEmpty())
        return;
    m_strText = QString::fromUtf8(Mask(bytes));
}
