#pragma once

// A rich text in memory, never shown: descriptions, clauses and print texts are
// loaded into one, analysed, changed and saved back, or drawn on a page.
//
// The document is a QTextDocument seen as a list of paragraphs: each block of
// the body is a paragraph, and each row of a table is a paragraph holding one
// row object whose cells hold text. (The empty block that a QTextDocument keeps
// before each table is not a paragraph.) A position names a paragraph, a cell of
// its row when it is a row, and a character offset.
//
// Stored form: RTF (ScribaRtf.h). Save puts it into the buffer in the buffer's
// compressed form (DByteBuffer::Compress: the user's compression level, texts of
// 200 bytes or less stay plain); Load takes it compressed or not.
//
// Keys are runs of text between two characters on one line, "{codice}" for the
// print process; FindKey, ReplaceKey and ScribaKey walk them.

#include <scriba/scriba_export.h>

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DByteBuffer;
class QDataStream;
class QPainter;
class QPaintDevice;
class QPicture;
class QRect;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class ScribaDocument;
class ScribaWriteRtfArchive;

class SCRIBA_EXPORT ScribaPosition
{
public:
    ScribaPosition() = default;
    ScribaPosition(int paragraph, int offset, int cell = -1)
        : m_nParagraph(paragraph)
        , m_nCell(cell)
        , m_nOffset(offset)
    {
    }
    virtual ~ScribaPosition();
    ScribaPosition(const ScribaPosition&) = default;
    ScribaPosition& operator=(const ScribaPosition&) = default;

    // Back to the start of the document.
    virtual void Reset();

    int m_nParagraph = 0;
    int m_nCell = -1; // the cell of a row paragraph, -1 for a text paragraph
    int m_nOffset = 0; // -1: the end of the paragraph or cell
};

// A position on a key: where it starts (braces included) and its text.
class SCRIBA_EXPORT ScribaKey : public ScribaPosition
{
public:
    ScribaKey() = default;
    ~ScribaKey() override;
    ScribaKey(const ScribaKey&) = default;
    ScribaKey& operator=(const ScribaKey&) = default;

    void Reset() override;
    // The key's text without its braces, or with them when asked.
    QString GetText(bool braces = false) const;
    // The next search starts behind the key.
    void Skip();
    // The position of the opening character in the text document while the key
    // is found (-1 before and after a replacement), and its length with braces.
    int GetStart() const { return m_nStart; }
    int GetLength() const { return m_nLength; }

private:
    friend class ScribaDocument;
    int m_nStart = -1; // document position of the opening character
    int m_nLength = 0; // braces included
    int m_nSearch = 0; // where the next search starts
    QString m_strText; // braces included
};

// Character style bits and the automatic colour of the styling calls.
struct ScribaAttrib
{
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    static constexpr int m_nAutomatic = -1; // colour index: the text's default colour
};

// The character attributes of a run of text: a font and a colour by their index
// in the document's tables (AddFont, AddColor; the colour m_nAutomatic for the
// text's default), the size in points, the ScribaAttrib style bits. The mask bits
// name the attributes a call gives.
struct ScribaCharAttrib
{
    enum Mask { MaskFont = 1, MaskSize = 2, MaskStyle = 4, MaskColor = 8 };

    int nFont = -1;
    int nSize = 0;
    int nStyle = 0;
    int nColor = ScribaAttrib::m_nAutomatic;
};

class SCRIBA_EXPORT ScribaObject
{
public:
    // A table row; the only object kind that paragraphs hold as such (pictures
    // are characters of their paragraph).
    enum ObjectType { Row = 8 };

    virtual ~ScribaObject();
    virtual ObjectType GetType() const = 0;
};

class SCRIBA_EXPORT ScribaCell
{
public:
    ScribaCell(ScribaDocument* document, int paragraph, int cell)
        : m_pDocument(document)
        , m_nParagraph(paragraph)
        , m_nCell(cell)
    {
    }

    int GetIndex() const { return m_nCell; }
    // The cell's width in twips; it is the width of its column.
    int GetWidth() const;
    void SetWidth(int twips);

private:
    ScribaDocument* m_pDocument;
    int m_nParagraph;
    int m_nCell;
};

class SCRIBA_EXPORT ScribaRow : public ScribaObject
{
public:
    ScribaRow(ScribaDocument* document, int paragraph)
        : m_pDocument(document)
        , m_nParagraph(paragraph)
    {
    }
    ~ScribaRow() override;

    ObjectType GetType() const override { return Row; }
    // Appends a cell to the row (a column to the table when the row is the
    // widest); the cell stays valid while the document lives.
    ScribaCell* AddCell();
    int GetCellCount() const;
    ScribaCell* GetCell(int index);

private:
    ScribaDocument* m_pDocument;
    int m_nParagraph;
};

class SCRIBA_EXPORT ScribaParagraph
{
public:
    ScribaParagraph(ScribaDocument* document, int index)
        : m_pDocument(document)
        , m_nIndex(index)
    {
    }

    int GetIndex() const { return m_nIndex; }
    bool IsRow() const;
    // Characters of a text paragraph.
    int GetLength() const;
    // The text from..to (to -1: the end).
    QString GetTextString(int from = 0, int to = -1) const;
    // Replaces count characters from start by the text (length -1: all of it),
    // in the format of the character at start.
    void ReplaceTextA(int start, int count, const QString& text, int length = -1);
    void AddText(const QString& text);
    // Turns an empty paragraph into a table row (type Row; the int is unused and
    // given as -1): the row joins the table right before it, if any. Null for
    // other types or a paragraph that has text.
    ScribaObject* AddObject(ScribaObject::ObjectType type, int value = -1);
    ScribaRow* GetRow();
    // 0 left, 1 right, 2 centre, 3 justified.
    int GetJustify() const;
    void SetJustify(int justify);

    // Styling of the whole paragraph (every cell of a row): a font and a colour
    // by their index in the document's tables (AddFont, AddColor), the size in
    // points, and the style bits of ScribaAttrib that the mask names.
    void SetFont(int font);
    void SetFontSize(int points);
    void SetFontForeColor(int color);
    void SetFontStyle(int mask, int style);
    // The same with the arguments the other way round: the style bits, then the
    // mask.
    void SetAttrib(int attrib, int mask) { SetFontStyle(mask, attrib); }

    // Attributed text: a text paragraph is a sequence of runs, each a stretch of
    // characters of one format. GetAttribText gives the run that holds the
    // offset: its text from the offset to the run's end, and its attributes (its
    // font and colour are entered in the document's tables when missing). At the
    // end of the paragraph, and for a row, the text is empty and the attributes
    // are those of the last character (the defaults for an empty paragraph).
    QString GetAttribText(int offset, ScribaCharAttrib& attrib) const;
    // Gives the characters from..to (to -1: the end) the attributes that the mask
    // names, as a run of their own: the runs are split at both ends, so the
    // characters around keep what they had. Nothing for a row or an empty range.
    void SplitAttrib(int from, int to, const ScribaCharAttrib& attrib, int mask);

private:
    void merge(const QTextCharFormat& format, bool automaticColor = false);

public:
private:
    ScribaDocument* m_pDocument;
    int m_nIndex;
};

class SCRIBA_EXPORT ScribaListParagraph
{
public:
    explicit ScribaListParagraph(ScribaDocument* document)
        : m_pDocument(document)
    {
    }

    int GetCount() const;
    ScribaParagraph* GetParagraph(int index);
    // Appends an empty paragraph and gives its index. An empty document's only
    // paragraph, and the empty paragraph that closes a document after a table,
    // are taken instead of adding one.
    int AddParagraph();
    // A new empty paragraph before the index (at the end when out of range).
    int InsertParagraph(int index);
    void RemoveParagraph(int index);
    void RemoveAll();
    // How many times the text occurs in the paragraphs.
    int Find(const QString& text, int matchCase) const;
    void SetParagraphJustify(int justify);
    // The text paragraphs first..last (last past the end: up to the end).
    void SetParagraphJustify(int justify, int first, int last);
    // Adds to the left indent and to the first-line indent (twips, negative to
    // take away) of the text paragraphs first..last; rows keep theirs.
    void AddParagraphIndent(int first, int leftTwips, int firstLineTwips, int last);
    // Every character in that size, in points.
    void SetFontSize(int points);
    // Every character: the style bits of ScribaAttrib that the mask names.
    void SetAttrib(int attrib, int mask);
    // Forgets the lines of the last layout (WordWrap), which a change of the
    // text leaves stale.
    void RemoveAllLine();

private:
    ScribaDocument* m_pDocument;
};

class SCRIBA_EXPORT ScribaDocument
{
public:
    ScribaDocument();
    ScribaDocument(const ScribaDocument& other);
    ScribaDocument& operator=(const ScribaDocument& other);
    virtual ~ScribaDocument();

    // The text document, with any table rows still being built put in.
    QTextDocument& GetTextDocument();
    const QTextDocument& GetTextDocument() const;

    void Empty();
    // No paragraph, or one empty paragraph.
    bool IsEmpty() const;
    void Copy(const ScribaDocument* other);
    // Takes the other document's content; the other is left empty.
    void Move(ScribaDocument& other);

    // Stored form, compressed or plain RTF; plain text that is not RTF loads as
    // text. Returns 1, or 0 when the buffer could not be read (the document is
    // then empty).
    int Load(const DByteBuffer& buffer);
    // Plain text (length -1: all of it); line ends start paragraphs. A text that
    // is RTF loads as the document it describes.
    int Load(const QString& text, int length = -1);
    void Save(DByteBuffer& buffer) const;
    QByteArray GetRtf() const;
    // The document's body into an RTF file being written.
    void WriteRtf(ScribaWriteRtfArchive& archive) const;
    bool SetRtf(QByteArrayView rtf);

    // Plain text: paragraphs end with "\r\n", the cells of a row are separated
    // by tabs. Cut to the limit (0xFFFFFFFF: none), and to the first line when
    // whole is 0.
    void WriteText(QString& text, unsigned limit = 0xFFFFFFFF, int whole = 1) const;
    QString GetText(const ScribaPosition& from, const ScribaPosition& to) const;

    // Appends text (length -1: all of it) to the last paragraph; line ends start
    // new paragraphs.
    void Add(const QString& text, int length = -1);
    void AddDocument(const ScribaDocument& other);
    void InsertDocument(const ScribaPosition& position, const ScribaDocument& other);
    // Insert at the position and move it behind what was inserted. 1 on success,
    // 0 when the position names no paragraph or cell.
    int Insert(ScribaPosition& position, const QString& text, int length = -1);
    int Insert(ScribaPosition& position, const DByteBuffer& richText);
    void Remove(const ScribaPosition& from, const ScribaPosition& to);

    // Moves the text from..to out of this document into the target, which it
    // replaces; this document keeps what lies around it. Between two keys found
    // by FindKey the text between them moves and both keys stay.
    void Extract(const ScribaPosition& from, const ScribaPosition& to, ScribaDocument& target);
    void Extract(const ScribaKey& from, const ScribaKey& to, ScribaDocument& target);
    // Moves everything from the position (a key: from its opening character) to
    // the end into rest, which it replaces; the part before stays. A split at the
    // start of a paragraph leaves no empty paragraph behind.
    void Split(const ScribaPosition& position, ScribaDocument& rest);

    // Appends a picture in its own paragraph (the empty last one when there is
    // one). A metafile picture of the program is a QPicture, as pages held in
    // memory are; it is stored as a PNG image drawn at twice its size, shown at
    // its own size. False for a picture that draws nothing.
    bool AddMetafile(const QPicture& picture);

    // Prepares an empty document to receive a table built row by row. The rows
    // are collected apart and put into the text document at once when anything
    // else uses the document: a text document grown row by row spends time in
    // proportion to its size at each row.
    void InitTable();
    ScribaListParagraph& GetListParagraph() { return m_list; }
    ScribaListParagraph& GetListParagraphInternal() { return m_list; }

    // Keys: nonzero when a run open...close lies on one line at or after the
    // key's search point; the key then holds it.
    int FindKey(QChar open, QChar close, ScribaKey& key) const;
    // Replaces the key, braces included, by the text (null: removes it) in the
    // key's own format, or by a document; the search resumes behind.
    void ReplaceKey(ScribaKey& key, const QString* text);
    void ReplaceKey(ScribaKey& key, const ScribaDocument& document);

    // Colours and fonts used by the text, for callers that pick among them.
    int AddColor(const QColor& color);
    int AddFont(const QString& family);
    const QList<QColor>& GetColorTable() const { return m_colors; }
    const QStringList& GetFontTable() const { return m_fonts; }

    // Layout for a width in device units of the device; returns the number of
    // lines. Then Draw paints lines first..last from the rectangle's top.
    int WordWrap(QPaintDevice* device, int width);
    int GetLineCount() const { return int(m_lines.size()); }
    // A line of the last layout: its paragraph (the block, counting those in
    // cells), its first character and length in that paragraph, its height.
    struct LineInfo
    {
        int paragraph = -1;
        int first = 0;
        int length = 0;
        double height = 0;
    };
    LineInfo GetLine(int index) const;
    void Draw(QPainter& painter, const QRect& rect, int first, int last) const;

    // A cursor at the position; false when it names no paragraph or cell.
    bool CursorAt(const ScribaPosition& position, QTextCursor& cursor) const;

private:
    friend class ScribaListParagraph;
    friend class ScribaParagraph;
    friend class ScribaRow;
    friend class ScribaCell;
    friend SCRIBA_EXPORT QDataStream& operator<<(QDataStream&, const ScribaDocument&);

    void ResetHandles();
    // The document position of a position (of a key: its opening character while
    // found); -1 when it names nothing.
    int DocumentPosition(const ScribaPosition& position) const;
    void ExtractRange(int from, int to, ScribaDocument& target);
    int UsedCells(const void* table, int row) const;
    void SetUsedCells(const void* table, int row, int count) const;
    // Puts the rows being built into the text document.
    void Flush() const;
    // The row being built at that paragraph, or null.
    struct PendingCell;
    std::vector<PendingCell>* PendingRow(int paragraph) const;

    struct Pending;
    mutable std::unique_ptr<Pending> m_pPending;

    struct UsedCell
    {
        const void* table;
        int row;
        int count;
    };
    mutable std::vector<UsedCell> m_used;
    mutable int m_nClaimedBlock = -1;

    std::unique_ptr<QTextDocument> m_pDocument;
    ScribaListParagraph m_list;
    QList<QColor> m_colors;
    QStringList m_fonts;
    std::vector<std::unique_ptr<ScribaParagraph>> m_paragraphs;
    std::vector<std::unique_ptr<ScribaRow>> m_rows;
    std::vector<std::unique_ptr<ScribaCell>> m_cells;
    struct Line
    {
        int block;
        int line;
        qreal top;
        qreal height;
        int first;
        int length;
    };
    std::vector<Line> m_lines;
    int m_nLayoutWidth = 0;
};

// The stored form in a serialization stream: the RTF bytes with their length.
SCRIBA_EXPORT QDataStream& operator<<(QDataStream& ar, const ScribaDocument& document);
SCRIBA_EXPORT QDataStream& operator>>(QDataStream& ar, ScribaDocument& document);
