// The cell request: identity, value flags and the accessors of the argument
// words by kind.

#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>

#include <kernix/DMenu.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaCore.h>

#include <QMimeData>
#include <kernix/DVariant.h>

#include "core/LattixStrings.h"

LattixData::Error::Error(QString message)
    : m_strMessage(std::move(message))
{
}

LattixData::Error::Error(const Error&) = default;
LattixData::Error::~Error() = default;

QString LattixData::Error::GetErrorMessage() const
{
    return m_strMessage;
}

LattixData::LattixData(LattixCore* grid, Type_e kind, int row, int column, void* record)
    : m_type(kind)
    , m_pRecord(record)
    , m_pGrid(grid)
    , m_nRow(row)
    , m_nColumn(column)
{
}

int LattixData::GetColumnId() const
{
    return m_pGrid->ColGetId(m_nColumn);
}

int LattixData::SetRow(int row)
{
    if (m_pRecord) {
        if (!m_pGrid->DataSave(m_nRow, &m_pRecord, 0, 1))
            return 0;
        m_pRecord = nullptr;
    }
    m_nRow = row;
    if (!m_pGrid->RowIsNull(row))
        m_pGrid->DataLoad(row, &m_pRecord, 0);
    return 1;
}

void LattixData::SetModify(int modified)
{
    m_pGrid->RowSetModify(m_nRow, modified);
    if (modified)
        m_flags |= 1;
    else
        m_flags &= ~1u;
}

void LattixData::SetNull(int null)
{
    if (null)
        m_flags |= 2;
    else
        m_flags &= ~2u;
}

bool LattixData::IsLoad() const
{
    return m_type == typeEditBegin || m_type == typeClipboardWrite || m_type == typeDrop
        || m_type == typeViewRowData;
}

bool LattixData::IsSave() const
{
    return m_type == typeEditSave || m_type == typeClipboardRead || m_type == typeDrop;
}

void LattixData::Fail(const QString& text)
{
    throw Error(text);
}

void LattixData::FailNoNullable()
{
    Fail(LattixLoadString(LattixString::NotNullable));
}

QPainter* LattixData::GetDrawDC() const
{
    return reinterpret_cast<QPainter*>(m_arg[1]);
}

QRect* LattixData::GetDrawRect() const
{
    return reinterpret_cast<QRect*>(m_arg[2]);
}

QRgb LattixData::GetBackColor() const
{
    return static_cast<QRgb>(m_type == typeEditBegin ? m_arg[4] : m_arg[3]);
}

QRgb LattixData::GetForeColor() const
{
    return static_cast<QRgb>(m_type == typeEditBegin ? m_arg[5] : m_arg[4]);
}

void LattixData::SetBackColor(QRgb color)
{
    (m_type == typeEditBegin ? m_arg[4] : m_arg[3]) = static_cast<std::intptr_t>(color);
}

void LattixData::SetForeColor(QRgb color)
{
    (m_type == typeEditBegin ? m_arg[5] : m_arg[4]) = static_cast<std::intptr_t>(color);
}

QPoint* LattixData::GetCursorPos() const
{
    return reinterpret_cast<QPoint*>(m_type == typeCursor ? m_arg[0] : m_arg[6]);
}

void LattixData::Help(const QString&, long)
{
    // The help pane comes with the program's help; the cell has answered.
    m_arg[0] = 1;
}

void LattixData::SetTooltipText(const QString& text)
{
    if (auto* target = reinterpret_cast<QString*>(m_arg[0]))
        *target = text;
}

void LattixData::SetClipboard(LattixClipboardArchive* archive, int type)
{
    m_arg[0] = reinterpret_cast<std::intptr_t>(archive);
    m_arg[1] = type;
}

LattixClipboardArchive* LattixData::GetClipboardArchive() const
{
    return reinterpret_cast<LattixClipboardArchive*>(m_arg[0]);
}

void LattixData::SetOrderValue(const DVariant& value)
{
    if (DVariant* target = GetOrderTarget())
        *target = value;
}

void LattixData::SetOrderValue(const QVariant& value)
{
    if (DVariant* target = GetOrderTarget())
        target->SetValue(value);
}

void LattixData::SetOrderValue(long value)
{
    if (DVariant* target = GetOrderTarget())
        value >= INT32_MIN&& value <= INT32_MAX ? target->SetValue(static_cast<int>(value))
                                                : target->SetValue(static_cast<double>(value));
}

void LattixData::SetOrderValue(double value)
{
    if (DVariant* target = GetOrderTarget())
        target->SetValue(value);
}

void LattixData::SetOrderValue(const QString& value)
{
    if (DVariant* target = GetOrderTarget())
        target->SetValue(value);
}

void LattixData::SetOrderValue(bool value)
{
    if (DVariant* target = GetOrderTarget())
        target->SetValue(value);
}

void LattixData::SetOrderValue(const CDate& value)
{
    if (DVariant* target = GetOrderTarget())
        target->SetValue(value);
}

// ---- Drops onto a cell --------------------------------------------------------------------------

int LattixData::DropKind(bool withFormats) const
{
    if (!m_pDropData)
        return dropNone;
    if (withFormats && m_pDropData->hasFormat(QLatin1String(DClipboard::s_nNUMBERFormat)))
        return dropNumber;
    if (withFormats && m_pDropData->hasFormat(QLatin1String(DClipboard::s_nDATEFormat)))
        return dropDate;
    for (const QString& type : ScribaCore::RtfMimeTypes())
        if (m_pDropData->hasFormat(type))
            return dropRtf;
    if (m_pDropData->hasText())
        return dropText;
    return dropNone;
}

int LattixData::DropRead(QString& text, QString* format, unsigned limit)
{
    const int kind = DropKind(format != nullptr);
    text.clear();
    try {
        DDataObject object(m_pDropData);
        switch (kind) {
        case dropNumber: {
            double value = 0.0;
            QString own;
            if (!object.GetNUMBERData(value, own))
                return dropNone;
            DNumberEdit(value, own, text);
            *format = own;
            break;
        }
        case dropDate: {
            CDate date;
            QString own;
            if (!object.GetDATEData(date, own, 0))
                return dropNone;
            if (!date.IsNull())
                DDateEdit(date, own, text);
            *format = own;
            break;
        }
        case dropRtf: {
            QByteArray rtf;
            for (const QString& type : ScribaCore::RtfMimeTypes())
                if (m_pDropData->hasFormat(type)) {
                    rtf = m_pDropData->data(type);
                    break;
                }
            text = ScribaRtfToText(rtf.constData(), static_cast<unsigned>(rtf.size()), limit, 0);
            break;
        }
        case dropText:
            text = m_pDropData->text();
            break;
        default:
            return dropNone;
        }
    } catch (const DException&) {
        // Number or date data that does not hold what it says reads as nothing.
        text.clear();
        return dropNone;
    }
    if (limit != 0xFFFFFFFF && static_cast<unsigned>(text.size()) > limit)
        text.truncate(static_cast<int>(limit));
    // A drop that may copy or move asks the user which; declining drops nothing.
    if (!AskDropEffect()) {
        text.clear();
        return dropNone;
    }
    SetModify(1);
    return kind;
}

int LattixData::AskDropEffect()
{
    if (!m_pDropData) {
        m_nDropEffect = 0;
        return 0;
    }
    const Qt::DropAction chosen
        = DAskDropEffect(Qt::DropActions(m_nDropAllowed & (Qt::CopyAction | Qt::MoveAction)));
    m_nDropEffect = chosen == Qt::IgnoreAction ? 0 : int(chosen);
    return m_nDropEffect;
}
