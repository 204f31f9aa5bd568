#pragma once

// Who the user is and what the user may do: the account name of the logged-on
// user (the Unix user name), its split into a base name and a user number
// ("studio.12" is base "studio", number 12), membership of the user in a group
// (the user's Unix groups), and whether the user may change the program-wide
// configuration file (the configuring user: DConfigRegistry::CanModify).
//
// Values are read on first use and kept while the library is loaded; a group's
// answer is asked of the system once.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringList>

#include <functional>

class KERNIX_EXPORT DSystemInfo
{
public:
    DSystemInfo() = default;
    DSystemInfo& operator=(const DSystemInfo&) { return *this; }

    static QString GetUserName();
    static QString GetAccountName();
    static int GetAccountUser();
    static bool IsUserInGroup(const QString& group);
    static bool IsConfigurator();
    static bool IsAdministrator();
    static QString Remove360Domain(const QString& text) { return text; }
    static QString Add360Domain(const QString& text) { return text; }

    // The split of an account name: the part before its last dot (when the dot
    // is not the first character) and the number after it (0 when not a number).
    static void SplitAccount(const QString& user, QString& base, int& number);

    // Where the names of a group's members come from (the system's group
    // database by default); false when the group cannot be listed. Setting a
    // source forgets the cached answers.
    using GroupSource = std::function<bool(const QString& group, QStringList& members)>;
    static void SetGroupSource(GroupSource source);
    // Where the user name comes from (the system by default); forgets the cache.
    static void SetUserSource(std::function<QString()> source);

protected:
    static void Load();
};
