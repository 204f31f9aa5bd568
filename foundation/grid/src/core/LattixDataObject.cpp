#include <lattix/LattixCore.h>
#include <lattix/LattixDataObject.h>

#include <kernix/DClipboard.h>
#include <kernix/DMenu.h>

#include <scriba/ScribaCore.h>

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

LattixDataObject::LattixDataObject(LattixCore* grid, int row, int column, const QMimeData* data,
    unsigned keyState, int dropDefault, int dropList)
    : DDataObject(data)
    , m_pData(data)
    , m_pGrid(grid)
    , m_nRow(row)
    , m_nColumn(column)
    , m_nKeyState(keyState)
    , m_nDropDefault(dropDefault)
    , m_nDropList(dropList)
{
}

LattixDataObject::~LattixDataObject() = default;

const QMimeData* LattixDataObject::GetMimeData() const
{
    return m_pData ? m_pData : QGuiApplication::clipboard()->mimeData();
}

int LattixDataObject::RowIsNull() const
{
    return !m_pGrid || m_pGrid->RowIsNull(m_nRow);
}

int LattixDataObject::IsTEXTFormat() const
{
    return IsFormat(QLatin1String(DClipboard::s_nTEXTFormat));
}

int LattixDataObject::IsRTFFormat() const
{
    return !m_strFormat.isEmpty() && ScribaCore::RtfMimeTypes().contains(m_strFormat);
}

int LattixDataObject::IsNUMBERFormat() const
{
    return IsFormat(QLatin1String(DClipboard::s_nNUMBERFormat));
}

int LattixDataObject::IsDATEFormat() const
{
    return IsFormat(QLatin1String(DClipboard::s_nDATEFormat));
}

void LattixDataObject::EndDataAvailable(const QString& format, int effect)
{
    m_nEffect = effect;
    m_strFormat = effect ? format : QString();
    throw DataAvailableException();
}

void LattixDataObject::SetDataAvailable(const QString& format, int accept, int effect)
{
    if (format.isEmpty() || !IsDataAvailable(format))
        return;
    EndDataAvailable(format, accept ? effect : 0);
}

void LattixDataObject::SetTEXTDataAvailable(int accept, int effect)
{
    SetDataAvailable(QLatin1String(DClipboard::s_nTEXTFormat), accept, effect);
}

void LattixDataObject::SetRTFDataAvailable(int accept, int effect)
{
    // Rich text comes under the name other programs register it with as well.
    for (const QString& format : ScribaCore::RtfMimeTypes())
        SetDataAvailable(format, accept, effect);
}

void LattixDataObject::SetNUMBERDataAvailable(int accept, int effect)
{
    SetDataAvailable(QLatin1String(DClipboard::s_nNUMBERFormat), accept, effect);
}

void LattixDataObject::SetDATEDataAvailable(int accept, int effect)
{
    SetDataAvailable(QLatin1String(DClipboard::s_nDATEFormat), accept, effect);
}

void LattixDataObject::SetInsertDataAvailable(const QString& format, int effect, int allow)
{
    if (format.isEmpty() || !IsDataAvailable(format))
        return;
    bool insert = false;
    if (m_pGrid && allow && !m_pGrid->IsReadOnly()) {
        // The append row takes rows as the append row; any other place as new rows.
        const int how
            = !m_pGrid->RowIsNull(m_nRow) && m_pGrid->RowGetState(m_nRow, LattixCore::stateAppend)
            ? 0x02
            : 0x04;
        insert = m_pGrid->RowCanAdd(m_nRow, how) != 0;
    }
    EndDataAvailable(format, insert ? effect : 0);
}

void LattixDataObject::SetRecycledDataAvailable(const QString& format, int effect)
{
    SetInsertDataAvailable(format, effect, 2);
}

void LattixDataObject::SetLinkDataAvailable(const QString& format, int allow)
{
    if (format.isEmpty() || !IsDataAvailable(format))
        return;
    bool link = m_pGrid && allow && m_pGrid->RowHasAttrib(LattixCore::rowEdit);
    if (link && m_pGrid->RowHasAttrib(LattixCore::rowAppend))
        link = m_nRow < m_pGrid->RowLast();
    EndDataAvailable(format, link ? 1 : 0);
}

int LattixDataObject::OpenData()
{
    return !m_strFormat.isEmpty() && DDataObject::OpenData(m_strFormat);
}

int LattixDataObject::AskDropEffect()
{
    if (m_strFormat.isEmpty()) {
        m_nEffect = 0;
        return 0;
    }
    const Qt::DropAction chosen
        = DAskDropEffect(Qt::DropActions(m_nDropList & (Qt::CopyAction | Qt::MoveAction)));
    m_nEffect = chosen == Qt::IgnoreAction ? 0 : int(chosen);
    if (!m_nEffect)
        m_strFormat.clear();
    return m_nEffect;
}

LattixDataObject::dropType LattixDataObject::AskDropType()
{
    if (!(m_nDropList & Qt::MoveAction))
        return dropNoChoice;
    QMenu menu;
    LattixCore::LoadMenu(menu, 30108);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen || !chosen->data().isValid())
        return dropNone;
    switch (chosen->data().toUInt()) {
    case cmdDropInsert:
        return dropInsert;
    case cmdDropReplace:
        return dropReplace;
    default:
        return dropNone;
    }
}
