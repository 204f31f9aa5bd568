// The user's name and groups from the system's account databases.

#include <kernix/DSystemInfo.h>

#include <kernix/DRegistry.h>

#include <QMap>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

struct Cache
{
    QString user;
    QString base;
    int number = 0;
    QMap<QString, bool> groups;
    DSystemInfo::GroupSource groupSource;
    std::function<QString()> userSource;
};

Cache& cache()
{
    static Cache c;
    return c;
}

QString systemUserName()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

// The members of a group: those named in it and those whose primary group it is.
bool systemGroupMembers(const QString& groupName, QStringList& members)
{
    const QByteArray name = groupName.toLocal8Bit();
    const struct group* entry = getgrnam(name.constData());
    if (!entry)
        return false;
    for (char** member = entry->gr_mem; member && *member; ++member)
        members << QString::fromLocal8Bit(*member);
    const gid_t gid = entry->gr_gid;
    // The current user may belong through the primary group only.
    if (const passwd* user = getpwuid(geteuid()); user && user->pw_gid == gid)
        members << QString::fromLocal8Bit(user->pw_name);
    return true;
}

} // namespace

void DSystemInfo::SplitAccount(const QString& user, QString& base, int& number)
{
    base = user;
    number = 0;
    const qsizetype dot = user.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        base = user.left(dot);
        // Leading figures, as the C library reads a number.
        const QString rest = user.mid(dot + 1).trimmed();
        qsizetype end = 0;
        if (end < rest.size() && (rest[end] == QLatin1Char('-') || rest[end] == QLatin1Char('+')))
            ++end;
        while (end < rest.size() && rest[end].isDigit() && end < 10)
            ++end;
        bool ok = false;
        const int value = rest.left(end).toInt(&ok);
        number = ok ? value : 0;
    }
}

void DSystemInfo::Load()
{
    Cache& c = cache();
    if (!c.user.isEmpty())
        return;
    QString name = c.userSource ? c.userSource() : systemUserName();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (name.isEmpty())
        return;
    c.user = name;
    SplitAccount(name, c.base, c.number);
}

QString DSystemInfo::GetUserName()
{
    Load();
    return cache().user;
}

QString DSystemInfo::GetAccountName()
{
    Load();
    return cache().base;
}

int DSystemInfo::GetAccountUser()
{
    Load();
    return cache().number;
}

bool DSystemInfo::IsUserInGroup(const QString& group)
{
    Cache& c = cache();
    if (auto it = c.groups.constFind(group); it != c.groups.constEnd())
        return it.value();
    Load();
    if (c.user.isEmpty() || group.isEmpty())
        return false;
    QStringList members;
    const bool listed
        = c.groupSource ? c.groupSource(group, members) : systemGroupMembers(group, members);
    bool member = false;
    if (listed) {
        for (const QString& name : members)
            if (name.compare(c.user, Qt::CaseInsensitive) == 0)
                member = true;
    }
    c.groups.insert(group, member);
    return member;
}

bool DSystemInfo::IsConfigurator()
{
    return DConfigRegistry::CanModify() != 0;
}

bool DSystemInfo::IsAdministrator()
{
    return IsConfigurator();
}

void DSystemInfo::SetGroupSource(GroupSource source)
{
    cache().groupSource = std::move(source);
    cache().groups.clear();
}

void DSystemInfo::SetUserSource(std::function<QString()> source)
{
    Cache& c = cache();
    c.userSource = std::move(source);
    c.user.clear();
    c.base.clear();
    c.number = 0;
    c.groups.clear();
}
