#pragma once

// The grid of every fixed text of the documents a printer holds: one row per
// distinct text (objects that show the same text, ignoring case and line
// breaks, are edited together), the "Standard" text in the first column and
// one column per language list. A language cell is red when no object has a
// text for exactly those languages and green when the objects disagree or one
// lacks it. Edits reach the objects at once and mark them changed; a cell's
// button opens the editor (the rich-text editor for rich texts, a text box for
// plain ones) and an edit the user cancels writes nothing.
//
// The grid holds pointers to layout objects between Load and RemoveAll: its
// owner calls RemoveAll before the documents can go.

#include <folion/folion_export.h>

#include <lattix/Lattix.h>

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class DAvedeer;
class DPObject;
class ScribaDocument;

class FOLION_EXPORT DPFixedTextGrid : public Lattix
{
    Q_OBJECT

public:
    enum : int { colStandard = 100 };

    struct FixedTextObject
    {
        DPObject* object = nullptr;
        int index = 0;
    };
    struct FixedText
    {
        QString text;
        int kind = 0;
        QList<FixedTextObject> objects;
    };
    using PrintFixedText = QList<FixedText>;
    struct TextLanguage_t
    {
        QString text;
        int state = 0;
    };
    using RecordData_t = QMap<int, TextLanguage_t>;
    struct RowInfo_t
    {
        int document = 0;
        int index = 0;
        bool isDocument = false;
        QString label;
        int image = 0;
    };

    explicit DPFixedTextGrid(QWidget* parent = nullptr);
    ~DPFixedTextGrid() override;

    DAvedeer* m_pPrinter = nullptr;
    int m_bModified = 0;
    QList<PrintFixedText> m_texts;
    int m_bPerDocument = 0;
    // Column id to its language list, in id order.
    QMap<int, QStringList> m_languages;
    int m_nLastColumnId = 100;

    void Load(int perDocument);
    // Reloads in the mode of the last Load.
    void Reload() { Load(m_bPerDocument); }
    void RemoveAll();
    // A column for a language list; an empty list adds none. Returns its id (0
    // none).
    int LanguageAdd(const QStringList& languages);
    // Removes every language column.
    void LanguageRemoveAll();
    QString GetText(int document, int index) const;
    int GetImage(int document, int index) const;
    const RowInfo_t* GetRowInfo(int row) const;
    // The visible row of a text (document -1 for a document's row), -1 none.
    int FindRow(int document, int index) const;

    // A text's value for a language list (null: the standard one) in one
    // line; 1 when an object has it for exactly those languages.
    static int ReadText(
        const FixedTextObject& object, int kind, const QStringList* languages, QString& text);
    // Writes a value into every object of a text and marks them changed.
    static void WriteText(FixedText& text, const QStringList* languages, const QString& value);
    static QString OneLine(QString text);

    // The editors the cell buttons open; tests put others in their place.
    // Nonzero when the user confirmed.
    static std::function<int(ScribaDocument&, const QString&, QWidget*)>& RichTextEditor();
    static std::function<int(QString&, const QString&, bool, QWidget*)>& TextEditor();

    // The button of the focus cell.
    long OnEditEvent(unsigned code, unsigned a, long b) override;
    void DataExchange(LattixData& data) override;
    void* RecordLoad(int row) override;
    void RecordDestroy(int row, void* record) override;
    int RecordSave(int row, void* record) override;
    unsigned OnTreeGetAttrib(int row) override;
    int OnTreeGetImage(int row, unsigned attrib) override;

private:
    void Collect(DPObject* object, PrintFixedText& list);
    QList<RowInfo_t> m_rows;
};
