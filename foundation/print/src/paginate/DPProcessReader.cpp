#include "paginate/DPProcessReader.h"

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

DPProcessReader::DPProcessReader(const DAvedeer& printer)
    : m_printer(printer)
{
}

void DPProcessReader::Read(DArchive& ar, Record_t& record)
{
    record = Record_t();
    quint8 kind = 0;
    ar >> kind;
    if (kind < DAvedeer::recordPrint || kind > DAvedeer::recordBookmark)
        kind = DAvedeer::recordRow;
    record.kind = kind;
    const auto needRow = [this] {
        if (!m_pRow)
            throw DArchiveException(DArchiveException::badData);
    };
    switch (kind) {
    case DAvedeer::recordPrint: {
        qint32 id = 0;
        ar >> id;
        Folion* print = m_printer.PrintFind(id);
        if (!print)
            throw DArchiveException(DArchiveException::badData);
        if (print != m_pPrint) {
            m_pPrint = print;
            m_pSection = nullptr;
            m_pRow = nullptr;
            record.printChanged = true;
        }
        break;
    }
    case DAvedeer::recordSection: {
        qint32 id = 0;
        ar >> id >> record.value;
        DPSection* section = m_pPrint ? m_pPrint->SectionFind(id) : nullptr;
        if (!section)
            throw DArchiveException(DArchiveException::badData);
        m_pSection = section;
        m_pRow = nullptr;
        break;
    }
    case DAvedeer::recordRowUse: {
        qint32 id = 0;
        ar >> id >> record.value;
        DPRow* row = m_pSection ? m_pSection->RowFind(id) : nullptr;
        if (!row)
            throw DArchiveException(DArchiveException::badData);
        m_pRow = row;
        break;
    }
    case DAvedeer::recordRow:
        needRow();
        ar >> record.flags;
        if (record.flags & DAvedeer::rowColumn) {
            quint8 count = 0;
            ar >> count;
            for (int i = 0; i < count; ++i) {
                qint32 id = 0;
                ar >> id;
                record.columns.append(id);
            }
        }
        break;
    case DAvedeer::recordHeadData:
    case DAvedeer::recordFootData:
    case DAvedeer::recordRowBlank:
        needRow();
        break;
    case DAvedeer::recordPageNumber:
    case DAvedeer::recordBookmark:
        ar >> record.value;
        break;
    case DAvedeer::recordBorder:
        record.border.Serialize(ar);
        record.size.Serialize(ar);
        break;
    case DAvedeer::recordRowMargin:
        ar >> record.value >> record.value2;
        // No sheet is wider than this many twips (about 57 cm): beyond it the
        // record is damaged, and the pixels would overflow.
        if (record.value < -32767 || record.value > 32767 || record.value2 < -32767
            || record.value2 > 32767)
            throw DArchiveException(DArchiveException::badData);
        break;
    default:
        break;
    }
}

bool DPProcessReader::CanPrintRow(DPRow* row, const QList<qint32>& columns)
{
    if (columns.isEmpty())
        return true;
    row->ArrangeColumn();
    for (qint32 id : columns) {
        DPColumn* column = row->ColumnFind(id);
        if (column && row->GetColumnPixelWidth(row->ColumnIndex(column)) <= 0)
            return false;
    }
    return true;
}
