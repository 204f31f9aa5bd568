#include <archivi/DArchiviDialogs.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

DArchiviCopyMap::DArchiviCopyMap(int flag, DArchiviTable* to, DArchiviTable* from)
    : TabexTableMaps(flag)
    , m_pTo(to)
    , m_pFrom(from)
{
}

DArchiviCopyMap::~DArchiviCopyMap() = default;

DArchiviImportExport::DArchiviImportExport(int import, QWidget* parent)
    : m_bImport(import)
    , m_pParent(parent)
{
}

DArchiviImportExport::~DArchiviImportExport() = default;

void DArchiviImportExport::AddType(
    int type, const QString& description, const QString& pattern, const QString& extension)
{
    QString base = description;
    const qsizetype open = base.lastIndexOf(QStringLiteral(" ("));
    if (open > 0 && base.endsWith(u')'))
        base.truncate(open);
    QString patterns = pattern;
    patterns.replace(u';', u' ');
    const QString filter = pattern.isEmpty() ? base : base + QStringLiteral(" (") + patterns + u')';
    m_aList.append({type, filter, description, pattern, extension, QString()});
}

void DArchiviImportExport::AddTypeXML(int type)
{
    AddType(type,
        ArchiviLoadString(15117).isEmpty() ? QStringLiteral("Documento XML Quarvel (*.xml)")
                                           : ArchiviLoadString(15117),
        QStringLiteral("*.xml"), QStringLiteral("xml"));
}

void DArchiviImportExport::AddTypeArchive(int type, int archiveType)
{
    DArchiviCreate* create = DArchiviCreate::Find(archiveType);
    if (!create)
        return;
    const QString extension = create->GetExtensionIO();
    AddType(type, create->GetName() + QStringLiteral(" Quarvel (*.") + extension + u')',
        QStringLiteral("*.") + extension, extension);
    if (m_nPreferred == -1)
        m_nPreferred = type;
}

void DArchiviImportExport::AddTypeArchive(int type, DArchivi* archive)
{
    if (archive)
        AddTypeArchive(type, archive->GetType());
}

QString DArchiviImportExport::GetXSLTPath(const QString& name, int import)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/FogliStile/") + name
        + (import ? QStringLiteral("-i/") : QStringLiteral("-e/"));
}

int DArchiviImportExport::AddTypeXSLT(int first, const QString& name)
{
    return AddTypeXSLTFrom(first, GetXSLTPath(name, m_bImport));
}

int DArchiviImportExport::AddTypeXSLTFrom(int first, const QString& folder)
{
    const QFileInfoList sheets
        = QDir(folder).entryInfoList({QStringLiteral("*.xsl")}, QDir::Files, QDir::NoSort);
    int k = 0;
    for (const QFileInfo& sheet : sheets) {
        QString title = sheet.fileName().chopped(4);
        QString extension = QStringLiteral("xml");
        const qsizetype open = title.lastIndexOf(u'(');
        const qsizetype close = title.lastIndexOf(u')');
        if (open > 0 && open < close) {
            extension = title.mid(open + 1, close - open - 1).toLower();
            title.truncate(open);
        }
        const QString pattern = QStringLiteral("*.") + extension;
        AddType(first + k, title + QStringLiteral(" (") + pattern + u')', pattern, extension);
        m_aList.last().strStyleSheet = sheet.filePath();
        // The list line keeps the title as written, blank included.
        m_aList.last().strFilter = title + QStringLiteral(" (") + pattern + u')';
        ++k;
    }
    return k;
}

void DArchiviImportExport::Prepare()
{
    std::stable_sort(m_aList.begin(), m_aList.end(), [](const Item_t& a, const Item_t& b) {
        return a.strDescription.compare(b.strDescription, Qt::CaseInsensitive) < 0;
    });
    m_nIndex = m_aList.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_aList.size(); ++i)
        if (m_nPreferred != -1 && m_aList.at(i).nType == m_nPreferred)
            m_nIndex = i;
}

bool DArchiviImportExport::OnTypeChanged(int index)
{
    if (index < 0 || index >= m_aList.size())
        return false;
    m_nIndex = index;
    if (m_aList.at(index).strPattern.isEmpty()) {
        m_bClosedByChoice = true;
        if (m_pDialog)
            QMetaObject::invokeMethod(m_pDialog, "reject", Qt::QueuedConnection);
        return true;
    }
    if (m_pDialog)
        m_pDialog->setDefaultSuffix(m_aList.at(index).strExtension);
    return false;
}

int DArchiviImportExport::DoModal()
{
    if (m_aList.isEmpty())
        return QDialog::Rejected;
    Prepare();
    QStringList filters;
    for (const Item_t& item : std::as_const(m_aList))
        filters << item.strFilter;
    QFileDialog dialog(m_pParent,
        m_bImport ? (ArchiviLoadString(15115).isEmpty() ? QStringLiteral("Importa")
                                                        : ArchiviLoadString(15115))
                  : (ArchiviLoadString(15116).isEmpty() ? QStringLiteral("Esporta")
                                                        : ArchiviLoadString(15116)));
    dialog.setAcceptMode(m_bImport ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bImport ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.at(m_nIndex));
    dialog.setDefaultSuffix(m_aList.at(m_nIndex).strExtension);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [this, &filters](const QString& filter) { OnTypeChanged(int(filters.indexOf(filter))); });
    m_pDialog = &dialog;
    m_bClosedByChoice = false;
    m_strPathName.clear();
    const int result = dialog.exec();
    m_pDialog = nullptr;
    if (m_bClosedByChoice)
        return QDialog::Accepted;
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QDialog::Rejected;
    m_strPathName = dialog.selectedFiles().first();
    const int chosen = int(filters.indexOf(dialog.selectedNameFilter()));
    if (chosen >= 0)
        m_nIndex = chosen;
    return QDialog::Accepted;
}

int DArchiviImportExport::GetType() const
{
    if (m_nIndex < 0 || m_nIndex >= m_aList.size())
        throw std::out_of_range("DArchiviImportExport::GetType");
    return m_aList.at(m_nIndex).nType;
}

QString DArchiviImportExport::GetFileNameType() const
{
    if (m_nIndex < 0 || m_nIndex >= m_aList.size())
        throw std::out_of_range("DArchiviImportExport::GetFileNameType");
    const Item_t& item = m_aList.at(m_nIndex);
    return item.strStyleSheet.isEmpty() ? item.strFilter : item.strStyleSheet;
}
