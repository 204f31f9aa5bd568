// Settings of the program and the settings key of the installation.

#include "app/CSuiteSettings.h"

#include <kernix/DRegistry.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace {

const QString section = QStringLiteral("Settings");

int readInt(const char* entry, int fallback)
{
    return DRegistry().GetProfileIntA(section, QString::fromLatin1(entry), fallback);
}

void writeInt(const char* entry, int value)
{
    DRegistry().WriteProfileInt(section, QString::fromLatin1(entry), value);
}

struct Language
{
    const char* code;
    const char* name;
};
const Language languages[] = {{"IT", "Italiano"}, {"EN", "English"}, {"FR", "Français"},
    {"ES", "Español"}, {"DE", "Deutsch"}, {"RU", "Russian"}};

struct PaneTheme
{
    int theme;
    const char* name;
};
const PaneTheme paneThemes[]
    = {{2, "Office 2003"}, {10, "Office 2007/2010"}, {11, "Word 2007"}, {7, "Outlook 2003"},
        {12, "Outlook 2007"}, {5, "Visio 2002"}, {17, "Visio 2003"}, {18, "Visio 2007"},
        {13, "Visual Studio 6"}, {1, "Visual Studio 2003"}, {6, "Visual Studio 2005 Beta1"},
        {14, "Visual Studio 2005 Beta2"}, {9, "Visual Studio 2005"}, {15, "Visual Studio 2008"},
        {16, "Visual Studio 2010"}, {4, "Gripper"}, {3, "Windows"}, {8, "Explorer"}};

} // namespace

QString InitProfileName(const QString& applicationName, const QString& programPath)
{
    const QString asStarted = QFileInfo(programPath).absoluteFilePath();
    QString resolved = QFileInfo(programPath).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = asStarted;

    QSettings list(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brontel"),
        QStringLiteral("ExeProgramList"));
    if (list.status() != QSettings::NoError || !list.isWritable()) {
        QCoreApplication::setApplicationName(applicationName);
        return applicationName;
    }
    QSet<int> used;
    int number = 0;
    for (const QString& key : list.childKeys()) {
        const int n = key.toInt();
        if (n < 1)
            continue;
        used.insert(n);
        const QVariant value = list.value(key);
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString path = value.toString();
        if (path == resolved || path == asStarted) {
            number = n;
            break;
        }
    }
    if (number == 0) {
        number = 1;
        while (used.contains(number))
            ++number;
        list.setValue(QString::number(number), resolved);
        list.sync();
    }
    const QString profile = applicationName + QString::number(number - 1);
    QCoreApplication::setApplicationName(profile);
    return profile;
}

QString ReadLanguage()
{
    return DRegistry().GetProfileStringA(section, QStringLiteral("Language"), QStringLiteral("IT"));
}

void WriteLanguage(const QString& code)
{
    DRegistry().WriteProfileStringA(section, QStringLiteral("Language"), code);
}

int ReadMDITabbed()
{
    return readInt("MDITabbed", 1);
}

void WriteMDITabbed(int tabbed)
{
    writeInt("MDITabbed", tabbed);
}

int ReadThemeStyle()
{
    return readInt("ThemeStyle15", 0);
}

void WriteThemeStyle(int style)
{
    writeInt("ThemeStyle15", style);
}

int ReadDockingPaneThemeStyle()
{
    return readInt("DockingPaneThemeStyle15", 1);
}

void WriteDockingPaneThemeStyle(int style)
{
    writeInt("DockingPaneThemeStyle15", style);
}

int ReadSectionStyle()
{
    return readInt("SectionStyle", 1);
}

void WriteSectionStyle(int style)
{
    writeInt("SectionStyle", style);
}

int ReadStartAction()
{
    return readInt("Start", 0);
}

void WriteStartAction(int action)
{
    writeInt("Start", action);
}

int DockingPaneThemeFromIndex(int index)
{
    if (index < 0 || index >= int(std::size(paneThemes)))
        return 3;
    return paneThemes[index].theme;
}

QString DockingPaneThemeName(int index)
{
    if (index < 0 || index >= int(std::size(paneThemes)))
        return QString();
    return QString::fromUtf8(paneThemes[index].name);
}

int LanguageCount()
{
    return int(std::size(languages));
}

QString LanguageCode(int index)
{
    if (index < 0 || index >= LanguageCount())
        return QString();
    return QString::fromLatin1(languages[index].code);
}

QString LanguageName(int index)
{
    if (index < 0 || index >= LanguageCount())
        return QString();
    return QString::fromUtf8(languages[index].name);
}

int LanguageIndex(const QString& code)
{
    for (int i = 0; i < LanguageCount(); ++i)
        if (code.compare(QLatin1String(languages[i].code), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
