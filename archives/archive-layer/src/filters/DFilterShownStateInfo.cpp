#include <archivi/DFilterShownStateInfo.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

namespace {

enum : qint32 { versionOld = 100, versionCurrent = 101 };

// Reads the entries after the version up to the end marker; false for any
// marker other than 0 and 1 or damaged bytes.
template <typename F> bool readEntries(DArchive& ar, F readOne)
{
    try {
        for (;;) {
            qint32 marker = 0;
            ar >> marker;
            if (marker == 0)
                return true;
            if (marker != 1)
                return false;
            readOne();
        }
    } catch (const DException&) {
        return false;
    }
}

} // namespace

int DFilterShownStateInfo::LoadFiltersVisibilityInfo(DArchive& ar)
{
    m_aShown.clear();
    if (!ar.IsLoading())
        return 0;
    qint32 version = 0;
    try {
        ar >> version;
    } catch (const DException&) {
        return 0;
    }
    if (version != versionOld && version != versionCurrent)
        return 0;
    QList<DFilterStatusInfo> list;
    const bool ok = readEntries(ar, [&] {
        DFilterStatusInfo info;
        qint32 id = 0;
        quint8 canHide = 0;
        quint8 visible = 0;
        ar >> id >> info.strName;
        if (version == versionCurrent)
            ar >> info.strKey;
        else
            info.strKey = info.strName;
        ar >> canHide >> visible;
        info.nId = unsigned(id);
        info.bCanHide = canHide != 0;
        info.bVisible = visible != 0;
        list << info;
    });
    if (!ok)
        return 0;
    m_aShown = list;
    return 1;
}

int DFilterShownStateInfo::SaveFiltersVisibilityInfo(DArchive& ar) const
{
    if (ar.IsLoading())
        return 0;
    try {
        ar << qint32(versionCurrent);
        for (const DFilterStatusInfo& info : m_aShown)
            ar << qint32(1) << qint32(info.nId) << info.strName << info.strKey
               << quint8(info.bCanHide ? 1 : 0) << quint8(info.bVisible ? 1 : 0);
        ar << qint32(0);
    } catch (const DException&) {
        return 0;
    }
    return 1;
}

int DFilterShownStateInfo::ValidateLoadedOnDefault()
{
    if (m_aDefault.isEmpty())
        return 0;
    QList<DFilterStatusInfo> list;
    for (const DFilterStatusInfo& d : m_aDefault) {
        const QString key = d.strKey.isEmpty() ? d.strName : d.strKey;
        DFilterStatusInfo entry = d;
        for (const DFilterStatusInfo& s : m_aShown) {
            const QString savedKey = s.strKey.isEmpty() ? s.strName : s.strKey;
            if ((d.nId != 0 && d.nId == s.nId) || savedKey == key) {
                entry.bVisible = d.bCanHide ? s.bVisible : true;
                break;
            }
        }
        list << entry;
    }
    m_aShown = list;
    return 1;
}

bool DFilterShownStateInfo::IsFilterVisible(DFilterItem* item) const
{
    const int at = GetFilterPos(item);
    return at >= 0 && m_aShown[at].bVisible;
}

int DFilterShownStateInfo::GetFilterPos(DFilterItem* item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < m_aShown.size(); ++i)
        if (m_aShown[i].pItem == item)
            return i;
    return -1;
}

int DFilterShownStateInfo::GetFilterPos(const QString& key) const
{
    for (int i = 0; i < m_aShown.size(); ++i)
        if (m_aShown[i].strKey == key)
            return i;
    return -1;
}

QString LattixStateInfo::GetColumnName(int id) const
{
    for (const GridColumnStatusInfo& c : m_aColumns)
        if (c.nColId == id)
            return c.strTitle;
    return QString();
}

void LattixStateInfo::SetColumnName(int id, const QString& title)
{
    for (GridColumnStatusInfo& c : m_aColumns)
        if (c.nColId == id) {
            c.strTitle = title;
            return;
        }
    m_aColumns << GridColumnStatusInfo {id, title};
}

int LattixStateInfo::Save(DArchive& ar) const
{
    if (ar.IsLoading())
        return 0;
    try {
        ar << qint32(versionCurrent);
        for (const GridColumnStatusInfo& c : m_aColumns)
            ar << qint32(1) << qint32(c.nColId) << c.strTitle;
        ar << qint32(0);
    } catch (const DException&) {
        return 0;
    }
    return 1;
}

int LattixStateInfo::Load(DArchive& ar)
{
    m_aColumns.clear();
    if (!ar.IsLoading())
        return 0;
    qint32 version = 0;
    try {
        ar >> version;
    } catch (const DException&) {
        return 0;
    }
    if (version != versionOld && version != versionCurrent)
        return 0;
    QList<GridColumnStatusInfo> list;
    const bool ok = readEntries(ar, [&] {
        GridColumnStatusInfo c;
        qint32 id = 0;
        ar >> id >> c.strTitle;
        c.nColId = id;
        list << c;
    });
    if (!ok)
        return 0;
    m_aColumns = list;
    return 1;
}
