#include <archivi/DArchiviDialogs.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

DArchiviCopyMap::DArchiviCopyMap(int flag, DArchiviTable* to, DArchiviTable* from)
    : TabexTableMaps(flag)
    , m_pTo(to)
    , m_pFrom(from)
{
}

DArchiviCopyMap::~DArchiviCopyMap() = default;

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
    return m_aList.at(m_nIndex).strFilter;
}
