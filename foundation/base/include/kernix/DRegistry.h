#pragma once

// Typed settings by section and value name: integers, texts and binary blocks.
//
// A DRegistry works on the user's settings (QSettings under the application's
// organisation and name: section "Program", value "Compress" is the key
// "Program/Compress") until an INI file name is set; from then on it works on that
// INI file, through DIniFile with the classic profile rules. In an INI file an
// integer is decimal text, a text is stored as it stands, and a binary block is two
// letters per byte: 'A' plus the low half-byte, then 'A' plus the high half-byte
// (the byte 0x3C is written "MD").
//
// Reads never fail: they give the caller's default. Writes return 1 on success and
// 0 on failure. Without an organisation and application name (no place for the
// user's settings) every read gives its default and every write fails.
//
// DConfigRegistry is fixed on the program-wide configuration file: an INI file
// named after the program in the program's folder, which only users who may write
// that file can change (CanModify).
//
// DRegistryManager keeps the values of one section path of the user's settings,
// such as the layout of a dialog below "WindowData/", with typed values for points,
// rectangles, sizes, doubles, DWORDs and colours.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class DByteBuffer;
class QSettings;

class KERNIX_EXPORT DRegistry
{
public:
    // Where the settings live: the user's own, or those of the whole computer.
    enum Root {
        CurrentUser,
        LocalMachine,
    };

    explicit DRegistry(Root root = CurrentUser);
    DRegistry(const DRegistry& other);
    DRegistry& operator=(const DRegistry& other);
    virtual ~DRegistry();

    void SetINIFileName(const QString& path);
    QString GetINIFileName() const { return m_strINIFileName; }

    int WriteProfileInt(const QString& section, const QString& entry, int value);
    // A null entry (QString()) deletes the whole section; a null value deletes the
    // value. An empty but not null value is written as an empty text.
    int WriteProfileStringA(const QString& section, const QString& entry, const QString& value);
    int WriteProfileBinary(
        const QString& section, const QString& entry, const void* data, unsigned size);
    int WriteProfileBinary(const QString& section, const QString& entry, const DByteBuffer& data);

    // Any stored kind is accepted: numbers as they are, a text holding a decimal
    // number as that number, other short texts and binary blocks of up to 4 bytes as
    // their bytes read little-endian (the registry's rule); otherwise the default.
    unsigned GetProfileIntA(const QString& section, const QString& entry, int defaultValue);
    QString GetProfileStringA(
        const QString& section, const QString& entry, const QString& defaultValue = QString());
    // 1 and the block when the value exists, otherwise 0 and an empty block.
    int GetProfileBinary(const QString& section, const QString& entry, QByteArray& data);
    int GetProfileBinary(const QString& section, const QString& entry, DByteBuffer& data);

    // The key below the section with everything under it. In an INI file the entry
    // is set to the empty text instead (it stays).
    bool DeleteKey(const QString& section, const QString& key);
    // The value. In an INI file the entry is set to the empty text (it stays).
    bool DeleteValue(const QString& section, const QString& entry);

    // The binary-as-letters form of INI files.
    static QString EncodeBinary(const void* data, unsigned size);
    // False (and an empty result) when a letter is outside 'A'..'P'; a trailing odd
    // letter is ignored.
    static bool DecodeBinary(const QString& text, QByteArray& data);

protected:
    // Whether the user's settings have a place (organisation and application name).
    int GetProfileInfo();
    // The user's (or computer's) settings of the application; null without a place.
    std::unique_ptr<QSettings> GetAppRegistryKey();
    // The settings key of a value of a section: "section/entry".
    static QString GetSectionKey(const QString& section, const QString& entry);

private:
    bool IsIni() const { return !m_strINIFileName.isEmpty(); }

    Root m_root;
    QString m_strRegistryKey;
    QString m_strProfileName;
    QString m_strINIFileName;
};

class KERNIX_EXPORT DConfigRegistry : public DRegistry
{
public:
    DConfigRegistry();
    ~DConfigRegistry() override;

    // The configuration file; on first use the file of the application's name with
    // the extension "ini" in the running program's folder.
    static QString GetConfigFileName();
    // The file of that name with the extension "ini" in the running program's
    // folder (the administration program passes the main program's name to share
    // its file).
    static void SetAppName(const QString& name);
    // Another place for the configuration file (installations, tests).
    static void SetConfigFileName(const QString& path);

    // Whether the configuration file can be written: it is opened for writing,
    // created when missing and never truncated. Every failure gives 0.
    static int CanModify();

private:
    static QString& ConfigFileName();
};

class KERNIX_EXPORT DRegistryManager
{
public:
    enum RegistryType {
        // Section path "WindowData/" + name.
        WindowData = 0,
    };

    explicit DRegistryManager(const QString& section);
    DRegistryManager(RegistryType type, const QString& name);
    DRegistryManager(const DRegistryManager& other);
    DRegistryManager& operator=(const DRegistryManager& other);
    virtual ~DRegistryManager();

    const QString& GetSection() const { return m_strSection; }

    bool WriteProfileInt(const QString& entry, int value);
    bool WriteProfileBinary(const QString& entry, const void* data, unsigned size);
    bool WriteProfileBinary(const QString& entry, const DByteBuffer& data);
    bool WriteProfileStringA(const QString& entry, const QString& value);
    bool WriteProfilePoint(const QString& entry, const QPoint& value);
    bool WriteProfileRect(const QString& entry, const QRect& value);
    bool WriteProfileSize(const QString& entry, const QSize& value);
    bool WriteProfileDouble(const QString& entry, double value);
    bool WriteProfileDword(const QString& entry, quint32 value);
    bool WriteProfileColor(const QString& entry, quint32 value);

    int GetProfileIntA(const QString& entry, int defaultValue);
    bool GetProfileBinary(const QString& entry, QByteArray& data);
    bool GetProfileBinary(const QString& entry, DByteBuffer& data);
    QString GetProfileStringA(const QString& entry, const QString& defaultValue = QString());
    // The Get forms with an out value leave it alone and return false when the value
    // is missing or of another kind.
    bool GetProfilePoint(const QString& entry, QPoint& value);
    bool GetProfileRect(const QString& entry, QRect& value);
    bool GetProfileSize(const QString& entry, QSize& value);
    bool GetProfileDouble(const QString& entry, double& value);
    bool GetProfileDword(const QString& entry, quint32& value);
    bool GetProfileColor(const QString& entry, quint32& value);

    // The values of the section (names and their Qt type ids) and its subkeys.
    QMap<QString, int> EnumValues();
    QStringList EnumKeys();
    bool DeleteKey(const QString& key);
    bool DeleteValue(const QString& entry);

private:
    std::unique_ptr<QSettings> Open();
    bool Write(const QString& entry, const QVariant& value);
    QVariant Read(const QString& entry);

    QString m_strSection;
};

class QWidget;

// A window's size and place, kept with the user's window data under its name
// (value "Placement", in Qt's own saved-geometry form, which brings a window saved
// on a screen that is gone back onto a visible one). Loading answers whether a
// stored placement was applied.
KERNIX_EXPORT bool DLoadWindowPlacement(QWidget* window, const QString& name);
KERNIX_EXPORT void DSaveWindowPlacement(const QWidget* window, const QString& name);
