#pragma once

// The text that names a database: entries key=value separated by semicolons, as
// "Provider=SQLite;Data Source=/home/anna/Lavori.qvl" or
// "Provider=PostgreSQL;Data Source=server,5432;Initial Catalog=Lavori;User ID=anna".
// The provider alone tells the two kinds of database apart: SQLite files (older
// settings name them "Microsoft.Jet.OLEDB.4.0") and PostgreSQL databases (older
// settings: "SQLOLEDB").
//
// Values that hold a semicolon, an equals sign, a double quote or blanks at their
// ends are written between double quotes with every inner double quote doubled,
// and keys are only recognised at the start of an entry outside quotes, so no
// value can ever add or hide an entry (a user name "x;Password=y" stays a name).

#include <tabex/tabex_export.h>

#include <QString>

class DRegistry;
class TabexDatabase;

class TABEX_EXPORT TabexConnectionString
{
public:
    // The connection modes, as bits: read 1, write 2, share deny read 4, share
    // deny write 8; 0 is unknown (no Mode entry).
    enum ConnectModeEnum {
        adModeUnknown = 0,
        adModeRead = 1,
        adModeWrite = 2,
        adModeReadWrite = 3,
        adModeShareDenyRead = 4,
        adModeShareDenyWrite = 8,
        adModeShareExclusive = 12,
    };

    static const char* const s_lpszMSJetExtension; // "qvl"
    static const char* const s_lpszProviderSQLite; // "SQLite"
    static const char* const s_lpszProviderPostgreSQL; // "PostgreSQL"

    // The default text names the SQLite provider alone.
    TabexConnectionString();
    explicit TabexConnectionString(const TabexDatabase* database);
    explicit TabexConnectionString(const QString& text);
    TabexConnectionString(const TabexConnectionString&);
    TabexConnectionString& operator=(const TabexConnectionString&);
    virtual ~TabexConnectionString();

    const QString& GetText() const { return m_strText; }
    operator const QString&() const { return m_strText; }
    void Empty() { m_strText.clear(); }

    // The value of an entry, quotes removed; empty when the key is absent.
    QString Get(const QString& key) const;
    // Replaces or appends an entry; a null value removes it.
    void Set(const QString& key, const QString& value);
    void Delete(const QString& key);

    QString GetProvider() const { return Get(QStringLiteral("Provider")); }
    void SetProvider(const QString& v) { Set(QStringLiteral("Provider"), v); }
    QString GetDataSource() const { return Get(QStringLiteral("Data Source")); }
    void SetDataSource(const QString& v) { Set(QStringLiteral("Data Source"), v); }
    QString GetInitialCatalog() const { return Get(QStringLiteral("Initial Catalog")); }
    void SetInitialCatalog(const QString& v) { Set(QStringLiteral("Initial Catalog"), v); }
    QString GetUser() const { return Get(QStringLiteral("User ID")); }
    void SetUser(const QString& v) { Set(QStringLiteral("User ID"), v); }
    QString GetPassword() const { return Get(QStringLiteral("Password")); }
    void SetPassword(const QString& v) { Set(QStringLiteral("Password"), v); }

    void SetProviderMSJet();
    void SetProviderSQLServer();
    int IsProviderMSJet() const;
    int IsProviderSQLServer() const;

    ConnectModeEnum GetMode() const;
    void SetMode(int mode);

    int IsIntegratedSecurity() const;
    void SetIntegratedSecurity(int on);
    // Copies the login of another connection text onto this one.
    void SetSecurity(const QString& source);

    // Provider, then (PostgreSQL) catalogue, then data source, ignoring case.
    bool operator==(const TabexConnectionString& other) const { return IsSame(other); }
    bool operator!=(const TabexConnectionString& other) const { return !IsSame(other); }

    // A one-line description for the user, never with a password.
    QString GetShowText() const;

    // The text without its password, for anything that is stored or shown.
    QString GetTextWithoutPassword() const;

    // The per-user settings store the text masked, and never with a password.
    void WriteToRegistry(DRegistry* registry, const QString& section, const QString& entry);
    void ReadFromRegistry(DRegistry* registry, const QString& section, const QString& entry,
        const QString& legacyEntry = QString());

    // The masking of the stored form, the same both ways.
    static QByteArray Mask(const QByteArray& bytes);

protected:
    // Locates an entry at the start of a segment, outside quotes: the index of the
    // key's first character and of the separator that ends the entry.
    int Find(const QString& key, qsizetype& start, qsizetype& end) const;
    bool IsSame(const TabexConnectionString& other) const;

private:
    QString m_strText;
};
