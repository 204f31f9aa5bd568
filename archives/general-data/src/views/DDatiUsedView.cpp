#include <praedia/DDatiUsedView.h>

#include <praedia/DDatiDataView.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>

DDatiUsedGrid::DDatiUsedGrid(QWidget* parent)
    : LattixDb(parent)
{
    ColTextAdd(100, QStringLiteral("Used"), PraediaLoadString(PraediaString::Usato), 400);
}

DDatiUsedGrid::~DDatiUsedGrid()
{
    dbUnload();
    if (m_table.IsOpen())
        m_table.Close();
}

int DDatiUsedGrid::Load(long archiveId, long itemId)
{
    if (!dbUnload())
        return 0;
    if (m_table.IsOpen())
        m_table.Close();
    m_table.Open(archiveId, itemId);
    return dbLoad(&m_table, nullptr, 0);
}

DDatiUsedView::DDatiUsedView(QWidget* parent, const DDockingPaneCreateContext& context)
    : DDatiUsedView(parent, DPraediaFromContext(context))
{
}

DDatiUsedView::DDatiUsedView(QWidget* parent, DPraedia* praedia)
    : QWidget(parent)
    , m_pPraedia(praedia)
    , m_pGrid(new DDatiUsedGrid(this))
{
    m_pGrid->setObjectName(QStringLiteral("100"));
    if (DArchivi* archive = praedia ? praedia->GetArchive() : nullptr)
        m_pGrid->GetTable().SetDatabase(archive->GetDatabase());
}

DDatiUsedView::~DDatiUsedView() = default;

void DDatiUsedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pGrid->setGeometry(rect());
}
