#pragma once

// Rich-text columns: a cell whose content is a rich-text document, given by the
// module as a document, an RTF or plain text or a stored buffer, or chosen among
// the column's own fixed texts and completed with the row's parameters in the
// printer's languages. DPColumnRtfTree indents it by a level; DPColumnRtfNumera
// turns the braced commands of its text into numbered headings, index entries
// and bookmarks, whose pages are those where the row is printed.

#include <folion/DPBookmarkData.h>
#include <folion/DPColumn.h>
#include <folion/DPFixedText.h>
#include <folion/folion_export.h>

#include <scriba/ScribaDocument.h>

class DByteBuffer;
class DPBookmarkData;

class FOLION_EXPORT DPColumnRtf : public DPColumn, public DPFixedText
{
public:
    DPColumnRtf(long id = 0, const QString& name = QString());
    ~DPColumnRtf() override;

    QString GetDataType() const override;

    void SetData(const QString& rtf);
    void SetData(ScribaDocument& document, int copy);
    void SetData(const DByteBuffer& buffer);
    void SetDataFixed(long id);
    void SetDataFixedParam(long id, const QString& text);
    void SetDataFixedParam(long id, const ScribaDocument& document);
    virtual void ResetData();
    void GetData(ScribaDocument& out) const { out.Copy(&m_docProcess); }
    // flags 0: the document keeps its own fonts; otherwise the column font is
    // forced on it.
    void SetFont(const DPFont& font, int flags);
    void SetUseCarry(int use) { m_carry.SetUse(use); }
    DPCarry& GetCarry() { return m_carry; }
    const ScribaDocument& GetPaginateDocument() const { return *m_docPaginate; }

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawHead(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawFoot(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    // The printed document with the column's font imposed as far as its mask
    // says; nothing when it is empty.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // The document's plain text as a cell.
    void WriteExcel(DPExcelWriteArchive& ar) override;
    bool HasData() const override { return !m_docPaginate->IsEmpty(); }
    QString GetPaginateText() const override;

    int FTCount() override;
    int FTType(int index) override;
    int FTGet(int index, QString& text, const QStringList* languages) override;
    void FTSet(int index, const QString& text, const QStringList* languages) override;
    int FTGetDocument(int index, ScribaDocument& document, const QStringList* languages) override;
    void FTSetDocument(
        int index, const ScribaDocument& document, const QStringList* languages) override;

    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    // The paragraphs keep their own alignment under "Automatico".
    bool HasAutomaticAlign() const override { return true; }
    // Lays the paginate document out for a width and records its lines.
    void Measure(DPPage& page, DPRowInfo& info, int index, int width);
    void Draw(DPPage& page, int first, int last, const QRect& area);

    ScribaDocument m_docProcess;
    qint32 m_nFixedProcess = 0;
    QList<DataFixedTextParam> m_paramsProcess;
    // Made anew by the pagination thread at each start, so that the document and
    // its layout objects belong to the thread that lays them out.
    std::unique_ptr<ScribaDocument> m_docPaginate;
    int m_nFontFlags = 1;
    DPCarry m_carry;
};

class FOLION_EXPORT DPColumnRtfTree : public DPColumnRtf
{
public:
    DPColumnRtfTree(long id = 0, const QString& name = QString());
    ~DPColumnRtfTree() override;
    QString GetDataType() const override;
    using DPColumnRtf::SetData;
    using DPColumnRtf::SetDataFixed;
    void SetData(const QString& rtf, int level);
    void SetDataFixed(long id, int level);
    void SetTabSize(int twips) { m_nIndent = twips; }
    int GetIndentPixels() const;

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;

private:
    int m_nIndent = 284;
    qint32 m_nLevelProcess = 0;
    qint32 m_nLevelPaginate = 0;
};

// A rich-text column that can print, instead of the document, a plain text chosen
// by a data-text id, in the font the column defines for that id (the printer's
// standard font for an id it does not define). Process record: the data-text id
// (signed 32); with id 0 the rich-text record follows, otherwise only the text.
class FOLION_EXPORT DPColumnRtfText : public DPColumnRtf
{
public:
    struct DataText_t
    {
        long id = 0;
        DPFont font;
        QString name;
    };

    DPColumnRtfText(long id = 0, const QString& name = QString());
    ~DPColumnRtfText() override;
    QString GetDataType() const override;
    // Clears what the row was given before and prints the text in the id's font.
    void SetDataText(long id, const QString& text);
    void DefineDataText(long id, const QString& name);
    // The font of every data text with the id.
    void SetDataTextFont(long id, const DPFont& font);
    const QList<DataText_t>& GetDataTexts() const { return m_dataTexts; }
    void ResetData() override;

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnPaginateInit() override;
    bool HasData() const override;
    QString GetPaginateText() const override;
    // A data text as a paragraph in its font, else the document.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // After the rich-text column's: record version 1, the count of data texts and
    // per data text its id and font.
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    int FindDataText(long id) const;
    DPFont GetDataTextFont(long id) const;

private:
    QList<DataText_t> m_dataTexts;
    qint32 m_nTextIdProcess = 0;
    QString m_strTextProcess;
    qint32 m_nTextIdPaginate = 0;
    QString m_strTextPaginate;
    DPPage::TextLines m_lines;
};

// A rich-text column with data texts, indented by the level of each row like the
// tree column. Process record: the data-text column's, then the level (signed 32).
class FOLION_EXPORT DPColumnRtfTextTree : public DPColumnRtfText
{
public:
    DPColumnRtfTextTree(long id = 0, const QString& name = QString());
    ~DPColumnRtfTextTree() override;
    QString GetDataType() const override;
    using DPColumnRtf::SetData;
    using DPColumnRtf::SetDataFixed;
    using DPColumnRtfText::SetDataText;
    // Only the level of the row's content.
    void SetDataLevel(int level);
    void SetData(const QString& rtf, int level);
    void SetData(const DByteBuffer& buffer, int level);
    void SetData(ScribaDocument& document, int level, int copy);
    void SetDataFixed(long id, int level);
    void SetDataText(long id, const QString& text, int level);
    void SetTabSize(int twips) { m_nIndent = twips; }
    int GetTabSize() const { return m_nIndent; }
    int GetIndentPixels() const;

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnPaginateInit() override;

private:
    int m_nIndent = 284;
    qint32 m_nLevelProcess = 0;
    qint32 m_nLevelPaginate = 0;
};

// A rich-text column whose texts hold numbered headings, index entries and
// bookmarks as braced commands: the commands become their numbers and marks when
// the row is handed over.
class FOLION_EXPORT DPColumnRtfNumera : public DPColumnRtf, public DPParseBookmark
{
public:
    DPColumnRtfNumera(long id = 0, const QString& name = QString());
    ~DPColumnRtfNumera() override;

    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void ApplyPaginate() override;

private:
    qint32 m_nFirstBookmark = 0;
    qint32 m_nEndBookmark = 0;
};
