#pragma once

// The reader of the process file: the records that the processing wrote, in
// order, with the document, section and row each one puts into use. The
// pagination and the exports that replay a print read them through it. The data
// of a row (records 4 and 13) and of heads and feet (7 and 8) stays in the
// archive: the caller reads it into the objects.

#include <folion/DPSize.h>

#include <QList>

class DArchive;
class DAvedeer;
class DPRow;
class DPSection;
class Folion;

class DPProcessReader
{
public:
    struct Record_t
    {
        // The record's kind; a kind byte outside 1 to 15 is a data row (4).
        quint8 kind = 0;
        // Section: its value for the document; row in use: the use-head mark;
        // page numbering: the number; bookmark: its index; row margins: the left.
        qint32 value = 0;
        // Row margins: the right.
        qint32 value2 = 0;
        // Data row: its flags and, with DAvedeer::rowColumn, the columns it asks for.
        quint8 flags = 0;
        QList<qint32> columns;
        // Border line.
        DPBorder border;
        DPSize size;
        // Document in use: whether it is another one than before.
        bool printChanged = false;
    };

    explicit DPProcessReader(const DAvedeer& printer);
    // Reads the next record's kind and fixed fields. An id that names nothing in
    // the documents, a record that needs a row (section, document) while none is
    // in use, or margins beyond any sheet raise DArchiveException.
    void Read(DArchive& ar, Record_t& record);

    // Whether a data row prints: none of the columns it asks for is hidden.
    static bool CanPrintRow(DPRow* row, const QList<qint32>& columns);

    Folion* GetPrint() const { return m_pPrint; }
    DPSection* GetSection() const { return m_pSection; }
    DPRow* GetRow() const { return m_pRow; }

private:
    const DAvedeer& m_printer;
    Folion* m_pPrint = nullptr;
    DPSection* m_pSection = nullptr;
    DPRow* m_pRow = nullptr;
};
