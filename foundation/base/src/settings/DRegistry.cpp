#include <kernix/DRegistry.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DIniFile.h>

#include <kernix/Kernix.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QWidget>

namespace {

QString normalizedSection(const QString& section)
{
    QString path = section;
    path.replace(u'\\', u'/');
    return path;
}

// The registry's integer reading: up to 4 stored bytes, little-endian.
bool bytesAsInt(const QByteArray& bytes, unsigned& value)
{
    if (bytes.size() > 4)
        return false;
    value = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        value |= unsigned(quint8(bytes[i])) << (8 * i);
    return true;
}

} // namespace

DRegistry::DRegistry(Root root)
    : m_root(root)
{
}

DRegistry::DRegistry(const DRegistry& other) = default;
DRegistry& DRegistry::operator=(const DRegistry& other) = default;
DRegistry::~DRegistry() = default;

void DRegistry::SetINIFileName(const QString& path)
{
    m_strINIFileName = path;
}

int DRegistry::GetProfileInfo()
{
    if (m_strRegistryKey.isEmpty() || m_strProfileName.isEmpty()) {
        m_strRegistryKey = QCoreApplication::organizationName();
        m_strProfileName = QCoreApplication::applicationName();
    }
    return !m_strRegistryKey.isEmpty() && !m_strProfileName.isEmpty() ? 1 : 0;
}

std::unique_ptr<QSettings> DRegistry::GetAppRegistryKey()
{
    if (!GetProfileInfo())
        return nullptr;
    const QSettings::Scope scope
        = m_root == LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, scope, m_strRegistryKey, m_strProfileName);
}

QString DRegistry::GetSectionKey(const QString& section, const QString& entry)
{
    return normalizedSection(section) + u'/' + entry;
}

int DRegistry::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    if (IsIni())
        return DIniFile(m_strINIFileName).WriteString(section, entry, QString::number(value));
    auto settings = GetAppRegistryKey();
    if (!settings)
        return 0;
    settings->setValue(GetSectionKey(section, entry), value);
    settings->sync();
    return settings->status() == QSettings::NoError ? 1 : 0;
}

int DRegistry::WriteProfileStringA(
    const QString& section, const QString& entry, const QString& value)
{
    if (IsIni()) {
        DIniFile ini(m_strINIFileName);
        if (entry.isNull())
            return ini.DeleteSection(section) ? 1 : 0;
        if (value.isNull())
            return ini.DeleteKey(section, entry) ? 1 : 0;
        return ini.WriteString(section, entry, value) ? 1 : 0;
    }
    auto settings = GetAppRegistryKey();
    if (!settings)
        return 0;
    if (entry.isNull())
        settings->remove(normalizedSection(section));
    else if (value.isNull())
        settings->remove(GetSectionKey(section, entry));
    else
        settings->setValue(GetSectionKey(section, entry), value);
    settings->sync();
    return settings->status() == QSettings::NoError ? 1 : 0;
}

int DRegistry::WriteProfileBinary(
    const QString& section, const QString& entry, const void* data, unsigned size)
{
    if (IsIni())
        return DIniFile(m_strINIFileName).WriteString(section, entry, EncodeBinary(data, size));
    auto settings = GetAppRegistryKey();
    if (!settings)
        return 0;
    settings->setValue(GetSectionKey(section, entry),
        QByteArray(static_cast<const char*>(data), data ? qsizetype(size) : 0));
    settings->sync();
    return settings->status() == QSettings::NoError ? 1 : 0;
}

int DRegistry::WriteProfileBinary(
    const QString& section, const QString& entry, const DByteBuffer& data)
{
    return WriteProfileBinary(section, entry, data.GetData(), data.GetSize());
}

unsigned DRegistry::GetProfileIntA(const QString& section, const QString& entry, int defaultValue)
{
    if (IsIni())
        return unsigned(DIniFile(m_strINIFileName).GetInt(section, entry, defaultValue));
    auto settings = GetAppRegistryKey();
    if (!settings)
        return unsigned(defaultValue);
    const QVariant value = settings->value(GetSectionKey(section, entry));
    if (!value.isValid())
        return unsigned(defaultValue);
    unsigned number = 0;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return bytesAsInt(value.toByteArray(), number) ? number : unsigned(defaultValue);
    case QMetaType::QString: {
        // The user's settings file keeps every number as text.
        const QString text = value.toString();
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        if (ok && parsed >= INT_MIN && parsed <= qint64(UINT_MAX))
            return unsigned(parsed);
        // A text as the registry holds it, with its terminating zero.
        return bytesAsInt(DToAnsi(text) + '\0', number) ? number : unsigned(defaultValue);
    }
    default: {
        bool ok = false;
        const qint64 parsed = value.toLongLong(&ok);
        return ok ? unsigned(parsed) : unsigned(defaultValue);
    }
    }
}

QString DRegistry::GetProfileStringA(
    const QString& section, const QString& entry, const QString& defaultValue)
{
    if (IsIni())
        return DIniFile(m_strINIFileName).GetString(section, entry, defaultValue);
    auto settings = GetAppRegistryKey();
    if (!settings)
        return defaultValue;
    const QVariant value = settings->value(GetSectionKey(section, entry));
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() == QMetaType::QByteArray) {
        // A binary value read as text: its bytes up to the first zero.
        QByteArray bytes = value.toByteArray();
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return DFromAnsi(bytes);
    }
    return value.toString();
}

int DRegistry::GetProfileBinary(const QString& section, const QString& entry, QByteArray& data)
{
    data.clear();
    if (IsIni()) {
        DIniFile ini(m_strINIFileName);
        if (!ini.Contains(section, entry))
            return 0;
        return DecodeBinary(ini.GetString(section, entry), data) ? 1 : 0;
    }
    auto settings = GetAppRegistryKey();
    if (!settings)
        return 0;
    const QVariant value = settings->value(GetSectionKey(section, entry));
    if (!value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString)
        data = DToAnsi(value.toString()) + '\0';
    else if (value.canConvert<QByteArray>())
        data = value.toByteArray();
    else
        return 0;
    return 1;
}

int DRegistry::GetProfileBinary(const QString& section, const QString& entry, DByteBuffer& data)
{
    data.RemoveAll();
    QByteArray bytes;
    if (!GetProfileBinary(section, entry, bytes))
        return 0;
    data.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
    return 1;
}

bool DRegistry::DeleteKey(const QString& section, const QString& key)
{
    if (IsIni())
        return DIniFile(m_strINIFileName).WriteString(section, key, QLatin1String(""));
    auto settings = GetAppRegistryKey();
    if (!settings || key.isEmpty())
        return false;
    settings->remove(GetSectionKey(section, key));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool DRegistry::DeleteValue(const QString& section, const QString& entry)
{
    // In the user's settings a key and a value share one name space.
    return DeleteKey(section, entry);
}

QString DRegistry::EncodeBinary(const void* data, unsigned size)
{
    QString text;
    if (!data)
        return text;
    text.reserve(qsizetype(size) * 2);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (unsigned i = 0; i < size; ++i) {
        text.append(QChar(u'A' + (bytes[i] & 0x0F)));
        text.append(QChar(u'A' + (bytes[i] >> 4)));
    }
    return text;
}

bool DRegistry::DecodeBinary(const QString& text, QByteArray& data)
{
    data.clear();
    const qsizetype pairs = text.size() / 2;
    QByteArray bytes(pairs, '\0');
    for (qsizetype i = 0; i < pairs; ++i) {
        const char16_t low = text[2 * i].unicode();
        const char16_t high = text[2 * i + 1].unicode();
        if (low < u'A' || low > u'P' || high < u'A' || high > u'P')
            return false;
        bytes[i] = char((low - u'A') | ((high - u'A') << 4));
    }
    data = bytes;
    return true;
}

// ---- the program-wide configuration file ---------------------------------------

QString& DConfigRegistry::ConfigFileName()
{
    static QString path;
    return path;
}

DConfigRegistry::DConfigRegistry()
    : DRegistry(CurrentUser)
{
    SetINIFileName(GetConfigFileName());
}

DConfigRegistry::~DConfigRegistry() = default;

QString DConfigRegistry::GetConfigFileName()
{
    if (ConfigFileName().isEmpty())
        SetAppName(QCoreApplication::applicationName());
    return ConfigFileName();
}

void DConfigRegistry::SetAppName(const QString& name)
{
    ConfigFileName() = DGetRunFile(name, QStringLiteral("ini"));
}

void DConfigRegistry::SetConfigFileName(const QString& path)
{
    ConfigFileName() = path;
}

int DConfigRegistry::CanModify()
{
    QFile file(GetConfigFileName());
    // ReadWrite creates a missing file and never truncates an existing one.
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    file.close();
    return 1;
}

// ---- sections of nested keys in the user's settings ------------------------------

DRegistryManager::DRegistryManager(const QString& section)
    : m_strSection(section)
{
}

DRegistryManager::DRegistryManager(RegistryType type, const QString& name)
{
    switch (type) {
    case WindowData:
        m_strSection = QStringLiteral("WindowData/") + name;
        break;
    }
}

DRegistryManager::DRegistryManager(const DRegistryManager& other) = default;
DRegistryManager& DRegistryManager::operator=(const DRegistryManager& other) = default;
DRegistryManager::~DRegistryManager() = default;

std::unique_ptr<QSettings> DRegistryManager::Open()
{
    if (QCoreApplication::organizationName().isEmpty()
        || QCoreApplication::applicationName().isEmpty())
        return nullptr;
    const QStringList levels = normalizedSection(m_strSection).split(u'/');
    for (const QString& level : levels) {
        if (level.isEmpty())
            return nullptr;
    }
    auto settings = std::make_unique<QSettings>();
    settings->beginGroup(levels.join(u'/'));
    return settings;
}

bool DRegistryManager::Write(const QString& entry, const QVariant& value)
{
    auto settings = Open();
    if (!settings || entry.isEmpty())
        return false;
    settings->setValue(entry, value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QVariant DRegistryManager::Read(const QString& entry)
{
    auto settings = Open();
    if (!settings || entry.isEmpty())
        return {};
    return settings->value(entry);
}

bool DRegistryManager::WriteProfileInt(const QString& entry, int value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileBinary(const QString& entry, const void* data, unsigned size)
{
    return Write(entry, QByteArray(static_cast<const char*>(data), data ? qsizetype(size) : 0));
}

bool DRegistryManager::WriteProfileBinary(const QString& entry, const DByteBuffer& data)
{
    return WriteProfileBinary(entry, data.GetData(), data.GetSize());
}

bool DRegistryManager::WriteProfileStringA(const QString& entry, const QString& value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfilePoint(const QString& entry, const QPoint& value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileRect(const QString& entry, const QRect& value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileSize(const QString& entry, const QSize& value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileDouble(const QString& entry, double value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileDword(const QString& entry, quint32 value)
{
    return Write(entry, value);
}

bool DRegistryManager::WriteProfileColor(const QString& entry, quint32 value)
{
    return Write(entry, value);
}

int DRegistryManager::GetProfileIntA(const QString& entry, int defaultValue)
{
    bool ok = false;
    const int value = Read(entry).toInt(&ok);
    return ok ? value : defaultValue;
}

bool DRegistryManager::GetProfileBinary(const QString& entry, QByteArray& data)
{
    data.clear();
    const QVariant value = Read(entry);
    if (!value.isValid() || !value.canConvert<QByteArray>())
        return false;
    data = value.toByteArray();
    return true;
}

bool DRegistryManager::GetProfileBinary(const QString& entry, DByteBuffer& data)
{
    data.RemoveAll();
    QByteArray bytes;
    if (!GetProfileBinary(entry, bytes))
        return false;
    data.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
    return true;
}

QString DRegistryManager::GetProfileStringA(const QString& entry, const QString& defaultValue)
{
    const QVariant value = Read(entry);
    return value.isValid() ? value.toString() : defaultValue;
}

namespace {
template <typename T> bool readAs(const QVariant& stored, T& value)
{
    if (!stored.isValid() || !stored.canConvert<T>())
        return false;
    value = stored.value<T>();
    return true;
}

bool readNumber(const QVariant& stored, quint32& value)
{
    bool ok = false;
    const qulonglong number = stored.toULongLong(&ok);
    if (!ok || number > 0xFFFFFFFFull)
        return false;
    value = quint32(number);
    return true;
}
} // namespace

bool DRegistryManager::GetProfilePoint(const QString& entry, QPoint& value)
{
    return readAs(Read(entry), value);
}

bool DRegistryManager::GetProfileRect(const QString& entry, QRect& value)
{
    return readAs(Read(entry), value);
}

bool DRegistryManager::GetProfileSize(const QString& entry, QSize& value)
{
    return readAs(Read(entry), value);
}

bool DRegistryManager::GetProfileDouble(const QString& entry, double& value)
{
    bool ok = false;
    const double number = Read(entry).toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}

bool DRegistryManager::GetProfileDword(const QString& entry, quint32& value)
{
    return readNumber(Read(entry), value);
}

bool DRegistryManager::GetProfileColor(const QString& entry, quint32& value)
{
    return readNumber(Read(entry), value);
}

QMap<QString, int> DRegistryManager::EnumValues()
{
    QMap<QString, int> values;
    auto settings = Open();
    if (!settings)
        return values;
    for (const QString& name : settings->childKeys())
        values.insert(name, settings->value(name).typeId());
    return values;
}

QStringList DRegistryManager::EnumKeys()
{
    auto settings = Open();
    return settings ? settings->childGroups() : QStringList();
}

bool DRegistryManager::DeleteKey(const QString& key)
{
    auto settings = Open();
    if (!settings || key.isEmpty())
        return false;
    settings->remove(key);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool DRegistryManager::DeleteValue(const QString& entry)
{
    return DeleteKey(entry);
}

bool DLoadWindowPlacement(QWidget* window, const QString& name)
{
    QByteArray placement;
    return DRegistryManager(DRegistryManager::WindowData, name)
               .GetProfileBinary(QStringLiteral("Placement"), placement)
        && !placement.isEmpty() && window->restoreGeometry(placement);
}

void DSaveWindowPlacement(const QWidget* window, const QString& name)
{
    const QByteArray placement = window->saveGeometry();
    DRegistryManager(DRegistryManager::WindowData, name)
        .WriteProfileBinary(
            QStringLiteral("Placement"), placement.constData(), unsigned(placement.size()));
}
