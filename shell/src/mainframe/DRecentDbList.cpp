// The recent archives and their menu entries.

#include "mainframe/DRecentDbList.h"

#include "app/CSuiteApp.h"
#include "app/SuiteResources.h"

#include <kernix/DRegistry.h>

DRecentDbList::DRecentDbList(
    const QString& section, const QString& entryFormat, int size, int maxDisplay)
    : m_strSection(section)
    , m_strEntryFormat(entryFormat)
    , m_nMaxDisplayLength(maxDisplay)
{
    for (int i = 0; i < size; ++i)
        m_arrNames << QString();
}

DRecentDbList::~DRecentDbList() = default;

QString DRecentDbList::GetAt(int index) const
{
    return index >= 0 && index < m_arrNames.size() ? m_arrNames.at(index) : QString();
}

void DRecentDbList::Add(const QString& path)
{
    if (path.isEmpty() || m_arrNames.isEmpty())
        return;
    int found = int(m_arrNames.size()) - 1;
    for (int i = 0; i < m_arrNames.size(); ++i)
        if (m_arrNames.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    m_arrNames.removeAt(found);
    m_arrNames.prepend(path);
}

void DRecentDbList::Remove(int index)
{
    if (index < 0 || index >= m_arrNames.size())
        return;
    m_arrNames.removeAt(index);
    m_arrNames.append(QString());
}

void DRecentDbList::ReadList()
{
    DRegistry registry;
    for (int i = 0; i < m_arrNames.size(); ++i) {
        QString entry = m_strEntryFormat;
        entry.replace(QLatin1String("%d"), QString::number(i + 1));
        m_arrNames[i] = registry.GetProfileStringA(m_strSection, entry, QString());
    }
}

void DRecentDbList::WriteList() const
{
    DRegistry registry;
    for (int i = 0; i < m_arrNames.size(); ++i) {
        QString entry = m_strEntryFormat;
        entry.replace(QLatin1String("%d"), QString::number(i + 1));
        if (m_arrNames.at(i).isEmpty())
            registry.WriteProfileStringA(m_strSection, entry, QString());
        else
            registry.WriteProfileStringA(m_strSection, entry, m_arrNames.at(i));
    }
}

bool DRecentDbList::GetDisplayName(QString& name, int index, bool atLeastName) const
{
    QString text = GetAt(index);
    if (text.isEmpty())
        return false;
    // The long-path prefix of the entries is no part of the name shown.
    if (text.startsWith(QLatin1String("\\\\?\\")))
        text = text.mid(4);
    const int limit = m_nMaxDisplayLength;
    if (text.size() <= limit) {
        name = text;
        return true;
    }
    QString file = text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
    if (!file.contains(QLatin1Char('.')))
        file.clear();
    if (file.size() >= limit) {
        name = atLeastName || file.size() == limit ? file : QString();
        return true;
    }
    // Shortened from the front, a folder at a time.
    QString rest = text;
    while (rest.size() + 4 > limit) {
        const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
        if (slash < 0 || slash >= rest.size() - 1)
            break;
        rest = rest.mid(slash + 1);
    }
    name = rest.size() + 4 <= limit ? QStringLiteral("\\...") + rest : rest;
    return true;
}

// ---- the menu control ----

DControlRecentArchiveList::DControlRecentArchiveList(unsigned id)
    : DRibbonControl(DControlButton, id)
{
    SetCaption(SuiteLoadString(15188));
}

DControlRecentArchiveList::~DControlRecentArchiveList() = default;

void DControlRecentArchiveList::OnCalcDynamicSize()
{
    DRecentDbList* list = CSuiteApp::Get() ? CSuiteApp::Get()->GetRecentFileList() : nullptr;
    DRibbonControls* bar = GetControls();
    if (!list || !bar)
        return;
    // The entries of the last layout go first.
    const int own = bar->IndexOf(this);
    while (own + 1 < bar->GetCount()) {
        DRibbonControl* next = bar->GetAt(own + 1);
        if (next->GetID() < 57616 || next->GetID() > 57631)
            break;
        bar->Remove(next);
    }
    if (list->GetAt(0).isEmpty()) {
        SetHideFlags(0);
        SetEnabled(false);
        return;
    }
    SetHideFlags(DHideGeneric);
    for (int i = 0; i < list->GetSize(); ++i) {
        QString name;
        if (!list->GetDisplayName(name, i, true))
            break;
        name.replace(QLatin1String("&"), QLatin1String("&&"));
        const QString caption = QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(name);
        DRibbonControl* button
            = bar->Add(DControlButton, 57616 + unsigned(i), caption, own + i + 1, true);
        button->SetFlags(button->GetFlags() | DControlFlagManualUpdate);
        button->SetEnabled(true);
        if (i == 0 && own > 0)
            button->SetBeginGroup(true);
    }
}
