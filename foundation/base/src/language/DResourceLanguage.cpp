#include <kernix/DResourceLanguage.h>

#include <kernix/Kernix.h>

#include "library/KernixStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>
#include <cstdarg>
#include <vector>

// Process-wide language state. Language changes run on the interface thread; the
// lock only keeps the list of objects whole while libraries load and unload.

namespace {

struct LanguageState
{
    std::mutex mutex;
    std::vector<DResourceLanguage*> objects;
    QString language = QStringLiteral("IT");
    quint16 id = 0x10;
    std::unique_ptr<QTranslator> toolkit;
};

LanguageState& state()
{
    static LanguageState s;
    return s;
}

QString currentLanguage()
{
    std::lock_guard lock(state().mutex);
    return state().language;
}

// The library's resources for a language other than Italian: built in first, then
// on disk beside the program; null when there are none.
std::unique_ptr<DResourceHandle> findLanguage(
    const DResourceHandle& fallback, const QString& module, const QString& code)
{
    const QString builtIn = fallback.GetRoot() + QStringLiteral("/lang/") + code;
    if (QFile::exists(builtIn + QStringLiteral("/strings.txt")))
        return std::make_unique<DResourceHandle>(builtIn);
    if (module.isEmpty())
        return nullptr;
    const QString onDisk
        = QDir(DGetRunFolder()).filePath(QStringLiteral("lang/") + code + u'/' + module + code);
    if (QFileInfo(onDisk).isDir())
        return std::make_unique<DResourceHandle>(onDisk);
    return nullptr;
}

// Qt's own texts (standard dialogs) in the language, when its translation is there.
void switchToolkitTexts(const QString& code)
{
    LanguageState& s = state();
    if (s.toolkit) {
        QCoreApplication::removeTranslator(s.toolkit.get());
        s.toolkit.reset();
    }
    if (!QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") + code.toLower();
    const QString folders[] = {
        QDir(DGetRunFolder()).filePath(QStringLiteral("lang/") + code),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        if (translator->load(name, folder)) {
            QCoreApplication::installTranslator(translator.get());
            s.toolkit = std::move(translator);
            return;
        }
    }
}

} // namespace

DResourceLanguage::DResourceLanguage(
    const DResourceHandle& fallback, QString moduleName, bool isProgram)
    : m_fallback(fallback)
    , m_strModule(std::move(moduleName))
    , m_bProgram(isProgram)
{
    std::lock_guard lock(state().mutex);
    state().objects.push_back(this);
}

DResourceLanguage::~DResourceLanguage()
{
    std::lock_guard lock(state().mutex);
    auto& objects = state().objects;
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
    if (m_bProgram && DGetResourceHandle() == m_pHandle)
        DSetResourceHandle(nullptr);
}

void DResourceLanguage::Reset()
{
    std::lock_guard lock(m_mutex);
    m_pHandle = nullptr;
    m_pOwned.reset();
}

const DResourceHandle* DResourceLanguage::GetResourceHandle()
{
    const QString code = currentLanguage();
    std::lock_guard lock(m_mutex);
    if (m_pHandle)
        return m_pHandle;
    if (code.compare(QLatin1String("IT"), Qt::CaseInsensitive) != 0 && IsValidLanguage(code))
        m_pOwned = findLanguage(m_fallback, m_strModule, code);
    m_pHandle = m_pOwned ? m_pOwned.get() : &m_fallback;
    return m_pHandle;
}

QString DResourceLanguage::LoadStringA(unsigned id, const QString& type)
{
    const DResourceHandle* handle = GetResourceHandle();
    if (!type.isEmpty()) {
        if (handle->HasResource(type, id))
            return QString::fromUtf8(handle->LoadResource(type, id));
        return QString::fromUtf8(m_fallback.LoadResource(type, id));
    }
    QString text = handle->LoadString(id);
    if (text.isEmpty() && handle != &m_fallback)
        text = m_fallback.LoadString(id);
    return text;
}

QString DResourceLanguage::FormatString(unsigned id, ...)
{
    const QByteArray format = LoadStringA(id).toUtf8();
    va_list args;
    va_start(args, id);
    QString text = QString::vasprintf(format.constData(), args);
    va_end(args);
    return text;
}

int DResourceLanguage::MessageBoxA(unsigned id, unsigned style, unsigned help)
{
    return MessageBoxA(LoadStringA(id), style, help);
}

bool DResourceLanguage::IsValidLanguage(const QString& code)
{
    if (code.size() != 2)
        return false;
    for (const QChar c : code) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

void DResourceLanguage::SetLanguage(const QString& code)
{
    if (!IsValidLanguage(code))
        return;
    const QString upper = code.toUpper();
    std::vector<DResourceLanguage*> objects;
    {
        std::lock_guard lock(state().mutex);
        if (state().language == upper)
            return;
        state().language = upper;
        state().id = upper == QLatin1String("IT") ? 0x10 : upper == QLatin1String("EN") ? 0x09 : 0;
        objects = state().objects;
    }
    switchToolkitTexts(upper);
    DResourceLanguage* program = nullptr;
    for (DResourceLanguage* object : objects) {
        object->Reset();
        if (object->m_bProgram && !program)
            program = object;
    }
    // The program's resources in the new language are the current ones from now on.
    DSetResourceHandle(program ? program->GetResourceHandle() : nullptr);
}

QString DResourceLanguage::GetLanguage(bool emptyForItalian)
{
    const QString code = currentLanguage();
    if (emptyForItalian && code == QLatin1String("IT"))
        return {};
    return code;
}

quint16 DResourceLanguage::GetLanguageID()
{
    std::lock_guard lock(state().mutex);
    return state().id;
}

const DResourceHandle* DResourceLanguage::GetAppResourceHandle()
{
    DResourceLanguage* program = nullptr;
    {
        std::lock_guard lock(state().mutex);
        for (DResourceLanguage* object : state().objects) {
            if (object->m_bProgram) {
                program = object;
                break;
            }
        }
    }
    return program ? program->GetResourceHandle() : nullptr;
}

DResourceLanguage& KernixResourceLanguage()
{
    static DResourceLanguage language(KernixResources(), QStringLiteral("Kernix"));
    return language;
}

// ---- strings loaded on first use ---------------------------------------------------

DResourceString::DResourceString(DResourceLanguage* language, unsigned id)
    : m_pLanguage(language)
    , m_nId(id)
{
}

DResourceString::DResourceString(const QString& text)
    : m_strText(text)
    , m_bLoaded(true)
{
}

DResourceString::~DResourceString() = default;

DResourceString::operator QString()
{
    if (!m_bLoaded && m_pLanguage && m_nId != 0) {
        m_bLoaded = true;
        m_strText = m_pLanguage->LoadStringA(m_nId);
    }
    return m_strText;
}

DUseResourceLanguage::DUseResourceLanguage(DResourceLanguage& language)
    : m_use(language.GetResourceHandle())
{
}

DUseResourceLanguage::~DUseResourceLanguage() = default;
