#pragma once

// Two small extensions of the print model that the modules' prints share.
//
// DMultiTablePrintSection holds any number of rows added while printing, each a
// table of its own, and gives each row the page header on top and, at its end,
// the signatures followed by the page footer pushed to the bottom of the page.
// The rows it was given are its own: it deletes them with itself. Row ids start
// at 20000.
//
// DArchiviPrintColumnRtf is a rich-text column with numbering and bookmarks that
// keeps a paragraph alignment chosen by the user (-1 automatic, 0 left, 1 right,
// 2 centred, 3 justified); the module that prints with it decides what the value
// does. Stored after the base's properties: the byte 1, then the alignment
// (signed 32); a property stream of version 102 or below holds the alignment
// alone.

#include <archivi/archivi_export.h>

#include <folion/DPColumnRtf.h>
#include <folion/DPSection.h>

#include <QList>
#include <QWidget>

class DArchiviPrintProcess;
class DPHeadFootDataRtf;
class QComboBox;

class ARCHIVI_EXPORT DMultiTablePrintSection : public DPSection
{
public:
    enum : long { firstRowId = 20000 };

    DMultiTablePrintSection();
    ~DMultiTablePrintSection() override;

    QString GetName() const override;

    void SetHeaderData(DPHeadFootDataRtf* data) { m_pHeaderData = data; }
    void SetFooterData(DPHeadFootDataRtf* data) { m_pFooterData = data; }
    void SetSignaturesData(DPHeadFootDataRtf* data) { m_pSignaturesData = data; }
    DPHeadFootDataRtf* GetHeaderData() const { return m_pHeaderData; }
    DPHeadFootDataRtf* GetFooterData() const { return m_pFooterData; }
    DPHeadFootDataRtf* GetSignaturesData() const { return m_pSignaturesData; }

    // Adds the row under the next id; the section owns it from now on.
    void RowAdd(DPRow* row, const QString& name);
    using DPSection::RowAdd;
    // The page header in a new line of the row's heads.
    void AddHead(DPRow* row);
    // The signatures in a new line of the row's feet; then a line that fills the
    // page and the footer under it.
    void AddFoot(DPRow* row);
    // The three objects take the process's page texts (emptied when a text has
    // nothing).
    void SetHeadFootData(DPRow* row, DArchiviPrintProcess* process);
    long GetNextRowId() const { return m_nNextRowId; }
    const QList<DPRow*>& GetRows() const { return m_rows; }

private:
    DPHeadFootDataRtf* m_pHeaderData = nullptr;
    DPHeadFootDataRtf* m_pFooterData = nullptr;
    DPHeadFootDataRtf* m_pSignaturesData = nullptr;
    long m_nNextRowId = firstRowId;
    QList<DPRow*> m_rows;
};

class ARCHIVI_EXPORT DArchiviPrintColumnRtf : public DPColumnRtfNumera
{
public:
    enum Align : int {
        alignAutomatic = -1,
        alignLeft = 0,
        alignRight = 1,
        alignCenter = 2,
        alignJustify = 3,
    };

    DArchiviPrintColumnRtf(long id = 0, const QString& name = QString());
    ~DArchiviPrintColumnRtf() override;

    QString GetName() const override;
    // The column's property sheet: the rich-text column's properties (titled
    // "Rich Text Format (RTF) con allineamento") and the alignment page. OK keeps
    // both and gives 1; cancel changes nothing and gives 0.
    int Property(QWidget* parent) override;
    void SerializeProperty(DArchive& ar, unsigned version) override;

    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int alignment) { m_nAlignment = alignment; }

private:
    int m_nAlignment = alignAutomatic;
};

// The page that edits the alignment: "Allineamento:" with "Automatico",
// "Sinistra", "Destra", "Centrato", "Giustificato"; the index is the alignment
// plus one.
class ARCHIVI_EXPORT DArchiviColumnRtfPage : public QWidget
{
    Q_OBJECT
public:
    explicit DArchiviColumnRtfPage(QWidget* parent = nullptr);
    ~DArchiviColumnRtfPage() override;

    void SetIndex(int index);
    int GetIndex() const;
    QComboBox* GetCombo() const { return m_pCombo; }

private:
    QComboBox* m_pCombo;
};
