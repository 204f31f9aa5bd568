// The record copy wizard over a recordset's rows in memory. Items of the
// dialog's tree of choices are the source's nodes, valid while the source is
// open and unchanged, which holds from LoadData to the end of Copy.

#include <archivi/TabexCopyWizard.h>

#include <archivi/Archivi.h>

#include "filters/FilterInternal.h"

#include <QRegularExpression>
#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>

TabexCopyWizard::TabexCopyWizard(QWidget* parent)
    : DCopyWizard(parent)
{
}

TabexCopyWizard::~TabexCopyWizard() = default;

TabexBookmark TabexCopyWizard::BookmarkOf(void* item)
{
    return TabexRecordset::NodeToBookmark(static_cast<TabexRecordset::Node*>(item));
}

void* TabexCopyWizard::ItemOf(const TabexBookmark& bookmark)
{
    return TabexRecordset::BookmarkToNode(bookmark);
}

void TabexCopyWizard::LoadImageA(
    const QList<QPixmap>& images, int perRecord, int collapsed, int expanded, int leaf)
{
    m_images = images;
    m_nPerRecord = perRecord;
    m_nCollapsed = collapsed;
    m_nLeaf = leaf;
    SetImageScheme(perRecord, collapsed, expanded, leaf);
}

int TabexCopyWizard::LoadData(TabexRecordset* source)
{
    m_pSource = source;
    m_topRecords.clear();
    GetTopItems().clear();
    if (!source || !source->IsData())
        return 0;
    // A stack of sibling runs: a selected record is taken whole; one that is
    // not selected but holds a selection has its children searched.
    std::vector<TabexBookmark> stack;
    if (!source->GetFirst().IsNull())
        stack.push_back(source->GetFirst());
    while (!stack.empty()) {
        TabexBookmark b = stack.back();
        stack.pop_back();
        for (; !b.IsNull(); b = source->GetNext(b)) {
            if (source->IsSelected(b)) {
                m_topRecords.push_back(b);
                GetTopItems().push_back(ItemOf(b));
            } else if (source->HaveSelected(b)) {
                const TabexBookmark child = source->GetFirstChildren(b);
                if (!child.IsNull())
                    stack.push_back(child);
            }
        }
    }
    return int(m_topRecords.size());
}

void TabexCopyWizard::OnLoadImage(QList<QIcon>& images)
{
    for (const QPixmap& p : m_images)
        images << QIcon(p);
}

void* TabexCopyWizard::OnGetFirstChildren(void* item)
{
    return m_pSource && item ? ItemOf(m_pSource->GetFirstChildren(BookmarkOf(item))) : nullptr;
}

void* TabexCopyWizard::OnGetNextSibling(void* item)
{
    return m_pSource && item ? ItemOf(m_pSource->GetNext(BookmarkOf(item))) : nullptr;
}

int TabexCopyWizard::OnIsSelected(void* item)
{
    return m_pSource && item ? m_pSource->IsSelected(BookmarkOf(item)) : 0;
}

void TabexCopyWizard::OnAddTreeItem(void* item, QString& text, int& image)
{
    if (!m_pSource || !item)
        return;
    const TabexBookmark bookmark = BookmarkOf(item);
    text = OnTextItem(m_pSource, bookmark);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        text.truncate(end);
    image = m_pSource->GetFirstChildren(bookmark).IsNull() ? m_nLeaf : m_nCollapsed;
}

void TabexCopyWizard::OnViewItem(void* item, ScribaView* view)
{
    if (m_pSource && item)
        OnRtfItem(m_pSource, BookmarkOf(item), view);
}

QString TabexCopyWizard::OnTextItem(TabexRecordset*, const TabexBookmark&)
{
    return QString();
}

void TabexCopyWizard::OnRtfItem(TabexRecordset*, const TabexBookmark&, ScribaView*)
{
}

long TabexCopyWizard::OnCopy(
    const TabexBookmark& source, TabexRecordset* destination, long afterId, long parentId, int)
{
    m_pSource->MoveBookmark(source);
    const QStringList skip {m_pSource->GetArchiveName(), m_pSource->GetIdName(),
        m_pSource->GetInsOrderName(), m_pSource->GetIdParentName()};
    QList<QPair<QString, QVariant>> values;
    for (long i = 0; i < m_pSource->CountField(); ++i) {
        TabexFieldInfo info;
        m_pSource->GetFieldInfo(i, info, 0xFFFFFFFF);
        bool special = false;
        for (const QString& name : skip)
            if (!name.isEmpty() && name.compare(info.name, Qt::CaseInsensitive) == 0)
                special = true;
        if (!special)
            values.append({info.name, m_pSource->GetFieldValue(i)});
    }
    destination->AddNewAfter(afterId);
    if (parentId != 0)
        destination->SetIdParentValue(parentId);
    for (const auto& [name, value] : values)
        if (destination->GetFieldIndex(name) >= 0)
            destination->SetFieldValue(name, value);
    destination->Update();
    return destination->GetIdValue();
}

int TabexCopyWizard::Copy(
    TabexRecordset* destination, long afterId, long parentId, DProgress* progress)
{
    m_strFailed.clear();
    TabexDatabase* database = destination ? destination->GetDatabase() : nullptr;
    if (!database || !destination->IsOpen() || !m_pSource || !m_pSource->IsOpen()
        || !destination->CanUpdate())
        return 0;
    int result = 0;
    bool owns = false;
    QString error;
    void* current = nullptr;
    long first = 0;
    {
        // Inside a caller's transaction the copy is kept or undone there.
        TabexTransaction transaction(database, 0, 1);
        owns = transaction.IsTrans();
        try {
            result = RunCopy(
                afterId, parentId, progress, [&](void* item, long after, long parent, int top) {
                    current = item;
                    const long id = OnCopy(BookmarkOf(item), destination, after, parent, top);
                    if (id && !first)
                        first = id;
                    return id;
                });
            if (result > 0)
                transaction.CommitTrans();
        } catch (const DException& e) {
            result = 0;
            error = e.GetErrorMessage();
        }
    }
    const bool cancelled = progress && progress->IsCancelled();
    if ((result < 0 && !cancelled) || !error.isEmpty()) {
        const QString name = current ? OnTextItem(m_pSource, BookmarkOf(current)) : QString();
        m_strFailed = name.isEmpty() ? QStringLiteral("?") : name;
        QString message = ArchiviLoadString(archivi_filters::strCopyFailed);
        message.replace(QStringLiteral("%s"), m_strFailed);
        if (!error.isEmpty())
            message += QStringLiteral("\n") + error;
        DResourceLanguage::MessageBoxA(message, DMB::OK | DMB::ICONEXCLAMATION);
    }
    if (result > 0) {
        if (!m_lFirstCopied)
            m_lFirstCopied = first;
    } else if (owns) {
        // What the undone writes left in memory is read again.
        try {
            destination->Requery();
        } catch (const DException&) {
        }
    }
    return result;
}
