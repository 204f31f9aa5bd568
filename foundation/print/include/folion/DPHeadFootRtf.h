#pragma once

// Rich-text heads and feet. DPHeadFootRtf prints a rich text held once per list
// of languages; DPHeadFootDataRtf prints a rich text that the module gives while
// printing, or one of the element's own fixed texts completed with the row's
// values. Both replace the print fields written in braces in the text, such as
// "Pagina {stampa.numeropagina}", with the values of the page being drawn.

#include <folion/DPFixedText.h>
#include <folion/DPHeadFoot.h>
#include <folion/folion_export.h>

#include <scriba/ScribaDocument.h>

#include <memory>
#include <vector>

class DByteBuffer;

class FOLION_EXPORT DPHeadFootRtf : public DPHeadFoot
{
public:
    DPHeadFootRtf(long id = 0, const QString& name = QString());
    ~DPHeadFootRtf() override;

    QString GetDataType() const override;
    // The standard-language rich text, from its text form, its stored form or a
    // document whose content it takes over.
    void SetText(const QString& rtf);
    void SetText(const DByteBuffer& buffer);
    void SetText(ScribaDocument& document);
    // The rich text of a list of languages (none: the standard one). Get gives 1
    // when the list's own text was there, 0 when the standard one or none served.
    int GetRtf(ScribaDocument& document, const QStringList* languages) const;
    void SetRtf(const ScribaDocument& document, const QStringList* languages);
    // 0 keeps the rich text out of the saved state (and drops what a state holds).
    void SetSave(int save) { m_nSave = save; }
    int GetSave() const { return m_nSave; }
    // After the base record: record version 2, the writer's save flag (signed
    // 32) and, when it is set, the rich texts in languages (version byte 100,
    // the count, per text its language names and its stored form as a byte
    // buffer). Records before version 2 hold one stored text, the standard one.
    void SerializeProperty(DArchive& ar, unsigned version) override;

    // The base items, then the rich text of the printer's languages, edited as
    // plain text.
    void PropertyExchange(DPPropertyExchange& exchange) override;

    int FTCount() override { return 1; }
    int FTType(int) override { return 0; }
    int FTGet(int, QString&, const QStringList*) override { return 0; }
    void FTSet(int, const QString&, const QStringList*) override { }

    // The document printed in this pagination (plain text, for the outputs and
    // the tests); empty before a pagination begins.
    QString GetText(int pageNumber, int totalPages) const override;
    bool UsesTotalPages() const override;
    bool IsIndexRef() const override;
    // The printed document with its fields for no page (page fields as written),
    // imposed fonts applied.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    void OnPaginateInit(const QStringList* languages) override;
    int CalcolateHeight(DPPage& page, const DPFont& font, int ppi, int width, int pageNumber,
        int totalPages) override;
    void Draw(DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber,
        int totalPages) override;

protected:
    int GetTextItems() const override { return textItemsNone; }
    // Writes the values of the print fields of a page (0: the page fields stay
    // as written; totalPages below 0: not known) into a copy of the display
    // document, each value in the format of its field's opening brace.
    void SetParameter(ScribaDocument& document, int pageNumber, int totalPages) const;
    // The document of the page: the display document with its fields replaced and,
    // for the kinds that impose one, the font applied.
    virtual void PreparePage(ScribaDocument& document, const DPFont& font) const;
    // The document being printed (pagination side).
    ScribaDocument& GetDisplay() { return *m_display; }
    const ScribaDocument& GetDisplay() const { return *m_display; }
    void NewDisplay() { m_display = std::make_unique<ScribaDocument>(); }

private:
    // Lays the page's document out in the width; the number of lines.
    int Layout(ScribaDocument& document, const DPFont& font, int ppi, int width, int pageNumber,
        int totalPages) const;

    struct Rtf_t
    {
        QStringList languages;
        std::shared_ptr<ScribaDocument> document;
    };
    std::vector<Rtf_t> m_texts;
    int m_nSave = 1;
    // Made anew when a pagination begins, so that it belongs to the thread that
    // lays it out.
    std::unique_ptr<ScribaDocument> m_display;
};

// A rich-text head or foot whose text the module gives while printing: a document
// (in its text or stored form) or one of the element's fixed texts by id, with the
// values of its parameters. Process record: the fixed-text id (signed 32); when
// not 0 the values, otherwise the document (signed 32 byte count and stored form).
class FOLION_EXPORT DPHeadFootDataRtf : public DPHeadFootRtf, public DPFixedText
{
public:
    DPHeadFootDataRtf(long id = 0, const QString& name = QString());
    ~DPHeadFootDataRtf() override;

    QString GetDataType() const override;
    void SetData(const QString& rtf);
    void SetData(const DByteBuffer& buffer);
    void SetData(ScribaDocument& document, int copy);
    void ResetData();
    void SetDataFixed(long id);
    // One value of the fixed text's parameters; the first value given for an id
    // counts.
    void SetDataFixedParam(long id, const QString& text);
    void SetDataFixedParam(long id, const ScribaDocument& document);
    // 0: the text keeps its own fonts; otherwise the element's font is imposed on it.
    void SetApplyFont(int apply) { m_nApplyFont = apply; }
    int GetApplyFont() const { return m_nApplyFont; }
    // After the base record (no rich text of its own): record version 5, the
    // apply-font flag, the font when it is set, the fixed texts and the style.
    void SerializeProperty(DArchive& ar, unsigned version) override;

    int FTCount() override { return 0; }
    // The head/foot items without the rich text of the layout (the module gives
    // it), then the font with the apply-font flag, the fixed texts in the
    // printer's languages and the two alignments of the style.
    void PropertyExchange(DPPropertyExchange& exchange) override;
    bool UsesTotalPages() const override { return false; }
    void OnPaginateInit(const QStringList* languages) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;

    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;

protected:
    void PreparePage(ScribaDocument& document, const DPFont& font) const override;

private:
    ScribaDocument m_docProcess;
    qint32 m_nFixedProcess = 0;
    QList<DataFixedTextParam> m_paramsProcess;
    QStringList m_languages;
    int m_nApplyFont = 1;
};
