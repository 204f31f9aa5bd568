// The RTF reader.
//
// One pass over the bytes with an explicit stack of group states, never a
// recursion, so that hostile nesting cannot exhaust the call stack; groups deeper
// than kMaxDepth are counted but share the state of the deepest kept group. Every
// step consumes at least one byte, so the pass always ends.
//
// Paragraph properties are kept for the reader as a whole and reset by \pard, as
// word processors write them, rather than saved per group: a list marker's group
// ({\*\pn ...}) must be able to set them for the paragraph around it.

#include "rtf/ScribaRtfModel.h"

#include <kernix/DCodePage.h>

#include <QImage>
#include <QStringDecoder>
#include <QTextListFormat>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kMaxDepth = 200;

// A control word as read, compared with the words the reader knows: the length
// first, which settles nearly every comparison of the long lists below at no
// cost (a QByteArrayView made from each literal measures it first).
struct ControlWord
{
    const char* data;
    qsizetype size;

    template <size_t N> bool operator==(const char (&word)[N]) const
    {
        return size == qsizetype(N - 1) && std::memcmp(data, word, N - 1) == 0;
    }
};
constexpr qint64 kMaxParameter = 1'000'000'000;

enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
    ListText,
    Numbering,
    ListTable,
    ListOverrideTable,
    Object,
};

struct Group
{
    ScribaRtfChar format;
    Dest dest = Dest::Text;
    int uc = 1;
    bool star = false;
};

const std::array<char16_t, 256>& ansiTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t {};
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = DFromAnsi(all);
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = i < text.size() ? text[i].unicode() : char16_t(i);
        return t;
    }();
    return table;
}

int codePageOfCharset(int charset, int ansiCodePage)
{
    switch (charset) {
    case 0:
    case 1:
        return ansiCodePage;
    case 2:
        return 42; // symbol
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return ansiCodePage;
    }
}

int listStyleOfNumberFormat(int nfc)
{
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 255:
        return 0;
    default:
        return QTextListFormat::ListDisc;
    }
}

class Reader
{
public:
    Reader(QByteArrayView rtf, ScribaRtfBody& body)
        : m_p(rtf.data())
        , m_end(rtf.data() + rtf.size())
        , m_body(body)
    {
    }

    void Run();

private:
    Group& top() { return m_groups.back(); }
    void push();
    void pop();
    void controlWord(ControlWord word, bool hasParam, qint64 param);
    void controlSymbol(char c);
    void destination(Dest dest) { top().dest = dest; }
    void byte(unsigned char c);
    void text(char16_t c);
    void hexNibble(char c);
    void endParagraph();
    void endCell();
    void endRow();
    void flushPendingCells();
    void resetParagraph();
    void finishPicture();
    void finishFieldInstruction();
    QStringDecoder* decoderOf(int font);
    ScribaRtfParagraph& current() { return m_paragraph; }

    const char* m_p;
    const char* m_end;
    ScribaRtfBody& m_body;
    std::vector<Group> m_groups;
    int m_overflow = 0;
    int m_skipChars = 0;
    int m_ansiCodePage = 1252;

    // Paragraph being read and its properties.
    ScribaRtfParagraph m_paragraph;
    bool m_inTable = false;
    bool m_paragraphStarted = false;
    size_t m_listTextBegin = 0;
    size_t m_listTextEnd = 0;
    bool m_runBreak = false; // the next text starts a run of its own

    // Row being read.
    std::vector<int> m_cellRights;
    int m_rowLeft = 0;
    std::vector<ScribaRtfCell> m_cells;
    std::vector<ScribaRtfParagraph> m_cellParagraphs;

    // Tables of the header.
    int m_fontNumber = 0;
    ScribaRtfFont m_font;
    QString m_fontName;
    int m_red = -1, m_green = -1, m_blue = -1;
    QHash<int, std::vector<int>> m_listFormats; // list id -> style of each level
    QHash<int, int> m_overrides; // \ls number -> list id
    std::vector<int> m_listLevels; // styles of the levels of the list being read
    int m_overrideList = 0;

    // Picture being read.
    QByteArray m_picture;
    bool m_pictureKnown = false;
    int m_pictureHalf = -1;
    int m_picW = 0, m_picH = 0, m_picGoalW = 0, m_picGoalH = 0;
    int m_picScaleX = 100, m_picScaleY = 100;

    QString m_fieldInstruction;

    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

void Reader::push()
{
    if (m_groups.size() >= size_t(kMaxDepth)) {
        ++m_overflow;
        return;
    }
    Group g = top();
    g.star = false;
    m_groups.push_back(std::move(g));
    m_skipChars = 0;
}

void Reader::pop()
{
    m_skipChars = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() <= 1)
        return; // the body's own group, or more closing braces than opening ones
    const Dest leaving = top().dest;
    m_groups.pop_back();
    const Dest back = top().dest;
    if (leaving == back)
        return;
    switch (leaving) {
    case Dest::Picture:
        finishPicture();
        break;
    case Dest::FieldInstruction:
        finishFieldInstruction();
        break;
    case Dest::ListText:
        m_listTextEnd = current().runs.size();
        m_runBreak = true;
        break;
    case Dest::FontTable:
        if (!m_fontName.trimmed().isEmpty()) {
            m_font.name = m_fontName.trimmed();
            m_body.fonts.insert(m_fontNumber, m_font);
        }
        m_fontName.clear();
        break;
    default:
        break;
    }
}

void Reader::Run()
{
    m_groups.push_back(Group {});
    m_body.colors.clear();
    m_body.colors.push_back(QColor());
    bool colorsSeen = false;

    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            push();
            continue;
        }
        if (c == '}') {
            ++m_p;
            pop();
            continue;
        }
        if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                break;
            const char d = *m_p;
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const char* start = m_p;
                while (m_p < m_end && m_p - start < 32
                    && ((*m_p >= 'a' && *m_p <= 'z') || (*m_p >= 'A' && *m_p <= 'Z')))
                    ++m_p;
                const ControlWord word {start, m_p - start};
                bool negative = false;
                bool hasParam = false;
                qint64 param = 0;
                if (m_p < m_end && *m_p == '-') {
                    negative = true;
                    ++m_p;
                }
                int digits = 0;
                while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
                    if (digits < 12)
                        param = param * 10 + (*m_p - '0');
                    ++digits;
                    ++m_p;
                    hasParam = true;
                }
                if (param > kMaxParameter)
                    param = kMaxParameter;
                if (negative)
                    param = -param;
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                if (m_skipChars > 0 && top().dest != Dest::Picture) {
                    --m_skipChars;
                    if (word == "bin" && hasParam && param > 0)
                        m_p += std::min<qint64>(param, m_end - m_p);
                    continue;
                }
                if (word == "colortbl")
                    colorsSeen = true;
                controlWord(word, hasParam, param);
            } else {
                ++m_p;
                if (d == '\'') {
                    unsigned value = 0;
                    int n = 0;
                    while (n < 2 && m_p < m_end) {
                        const char h = *m_p;
                        int v;
                        if (h >= '0' && h <= '9')
                            v = h - '0';
                        else if (h >= 'a' && h <= 'f')
                            v = h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F')
                            v = h - 'A' + 10;
                        else
                            break;
                        value = value * 16 + unsigned(v);
                        ++n;
                        ++m_p;
                    }
                    if (m_skipChars > 0) {
                        --m_skipChars;
                        continue;
                    }
                    if (n > 0)
                        byte((unsigned char)value);
                } else {
                    if (m_skipChars > 0) {
                        --m_skipChars;
                        continue;
                    }
                    controlSymbol(d);
                }
            }
            continue;
        }
        ++m_p;
        if (c == '\r' || c == '\n')
            continue;
        if (top().dest == Dest::Picture) {
            hexNibble(c);
            continue;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            continue;
        }
        byte((unsigned char)c);
    }

    // Whatever the file left open still belongs to the text.
    while (m_groups.size() > 1)
        pop();
    flushPendingCells();
    m_inTable = false;
    if (!m_paragraph.runs.empty() || m_paragraphStarted)
        endParagraph();
    if (!colorsSeen || m_body.colors.empty())
        m_body.colors.assign(1, QColor());
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byte((unsigned char)c);
        break;
    case '~':
        text(0x00A0);
        break;
    case '_':
        text(0x2011);
        break;
    case '*':
        top().star = true;
        break;
    case '\r':
    case '\n':
        if (top().dest == Dest::Text)
            endParagraph();
        break;
    case '\t':
        text(u'\t');
        break;
    default:
        break; // \- optional hyphen, \: index entries, \| formulas
    }
}

void Reader::controlWord(ControlWord w, bool hasParam, qint64 param)
{
    Group& g = top();
    const int n = int(param);
    const bool on = !hasParam || param != 0;
    // \* marks only the control word right behind it.
    const bool star = g.star;
    g.star = false;

    if (g.dest == Dest::Skip)
        return;

    // \binN holds raw bytes wherever it stands.
    if (w == "bin") {
        const qint64 count = std::max<qint64>(0, std::min<qint64>(param, m_end - m_p));
        if (g.dest == Dest::Picture)
            m_picture.append(m_p, count);
        m_p += count;
        return;
    }

    // Destinations.
    if (w == "fonttbl") {
        destination(Dest::FontTable);
        m_fontName.clear();
        return;
    }
    if (w == "colortbl") {
        destination(Dest::ColorTable);
        m_body.colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    }
    if (w == "pict") {
        destination(Dest::Picture);
        m_picture.clear();
        m_pictureKnown = false;
        m_pictureHalf = -1;
        m_picW = m_picH = m_picGoalW = m_picGoalH = 0;
        m_picScaleX = m_picScaleY = 100;
        return;
    }
    if (w == "shppict" || w == "fldrslt" || w == "field") {
        if (g.dest == Dest::Text || g.dest == Dest::Object)
            destination(Dest::Text);
        return;
    }
    if (w == "fldinst") {
        destination(Dest::FieldInstruction);
        m_fieldInstruction.clear();
        return;
    }
    if (w == "pntext" || w == "listtext") {
        destination(Dest::ListText);
        m_listTextBegin = current().runs.size();
        m_listTextEnd = m_listTextBegin;
        m_runBreak = true;
        return;
    }
    if (w == "pn") {
        destination(Dest::Numbering);
        return;
    }
    if (w == "listtable") {
        destination(Dest::ListTable);
        return;
    }
    if (w == "listoverridetable") {
        destination(Dest::ListOverrideTable);
        return;
    }
    if (w == "object") {
        destination(Dest::Object);
        return;
    }
    if (w == "result") {
        if (g.dest == Dest::Object)
            destination(Dest::Text);
        return;
    }
    if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl"
        || w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr" || w == "footerf"
        || w == "footnote" || w == "annotation" || w == "atnid" || w == "atnauthor"
        || w == "nonshppict" || w == "nonesttables" || w == "objdata" || w == "objclass"
        || w == "objname" || w == "pntxta" || w == "pntxtb" || w == "revtbl" || w == "rsidtbl"
        || w == "xe" || w == "tc" || w == "txe" || w == "template" || w == "filetbl"
        || w == "private" || w == "bkmkstart" || w == "bkmkend" || w == "datafield" || w == "falt"
        || w == "panose" || w == "leveltext" || w == "levelnumbers" || w == "listname"
        || w == "themedata" || w == "colorschememapping" || w == "latentstyles" || w == "datastore"
        || w == "generator" || w == "xmlnstbl" || w == "mmathPr" || w == "pgdsctbl"
        || w == "userprops" || w == "docvar" || w == "fchars" || w == "lchars"
        || w == "protusertbl") {
        destination(Dest::Skip);
        return;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (w == "f") {
            if (!m_fontName.trimmed().isEmpty()) {
                m_font.name = m_fontName.trimmed();
                m_body.fonts.insert(m_fontNumber, m_font);
            }
            m_fontName.clear();
            m_fontNumber = n;
            m_font = ScribaRtfFont {};
        } else if (w == "fcharset") {
            m_font.charset = n;
        } else if (star) {
            destination(Dest::Skip);
        }
        return;
    case Dest::ColorTable:
        if (w == "red")
            m_red = std::clamp(n, 0, 255);
        else if (w == "green")
            m_green = std::clamp(n, 0, 255);
        else if (w == "blue")
            m_blue = std::clamp(n, 0, 255);
        return;
    case Dest::Picture:
        if (w == "pngblip" || w == "jpegblip") {
            m_pictureKnown = true;
        } else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "dibitmap"
            || w == "wbitmap" || w == "pmmetafile") {
            m_pictureKnown = false;
        } else if (w == "picw") {
            m_picW = n;
        } else if (w == "pich") {
            m_picH = n;
        } else if (w == "picwgoal") {
            m_picGoalW = n;
        } else if (w == "pichgoal") {
            m_picGoalH = n;
        } else if (w == "picscalex") {
            m_picScaleX = n;
        } else if (w == "picscaley") {
            m_picScaleY = n;
        } else if (star) {
            destination(Dest::Skip);
        }
        return;
    case Dest::Numbering:
        if (w == "pnlvlblt")
            current().list = QTextListFormat::ListDisc;
        else if (w == "pndec")
            current().list = QTextListFormat::ListDecimal;
        else if (w == "pnlcltr")
            current().list = QTextListFormat::ListLowerAlpha;
        else if (w == "pnucltr")
            current().list = QTextListFormat::ListUpperAlpha;
        else if (w == "pnlcrm")
            current().list = QTextListFormat::ListLowerRoman;
        else if (w == "pnucrm")
            current().list = QTextListFormat::ListUpperRoman;
        else if (w == "pnlvlbody" && current().list == 0)
            current().list = QTextListFormat::ListDecimal;
        else if (w == "pnlvlcont")
            current().list = 0;
        else if (star)
            destination(Dest::Skip);
        return;
    case Dest::ListTable:
        if (w == "list") {
            m_listLevels.clear();
        } else if (w == "listlevel") {
            m_listLevels.push_back(QTextListFormat::ListDecimal);
        } else if (w == "levelnfc") {
            if (m_listLevels.empty())
                m_listLevels.push_back(QTextListFormat::ListDecimal);
            m_listLevels.back() = listStyleOfNumberFormat(n);
        } else if (w == "listid") {
            m_listFormats.insert(n, m_listLevels);
        } else if (star) {
            destination(Dest::Skip);
        }
        return;
    case Dest::ListOverrideTable:
        if (w == "listid")
            m_overrideList = n;
        else if (w == "ls")
            m_overrides.insert(n, m_overrideList);
        else if (star)
            destination(Dest::Skip);
        return;
    case Dest::FieldInstruction:
    case Dest::Object:
        if (star)
            destination(Dest::Skip);
        return;
    default:
        break;
    }

    // Document and character properties (text, list text).
    ScribaRtfChar& f = g.format;
    if (w == "par" || w == "sect" || w == "page") {
        if (g.dest == Dest::Text)
            endParagraph();
    } else if (w == "pard") {
        // Word puts \pard inside the list mark's group; it belongs to the mark.
        if (g.dest == Dest::Text)
            resetParagraph();
    } else if (w == "plain") {
        f = ScribaRtfChar {};
        f.font = m_body.defaultFont;
    } else if (w == "b") {
        f.bold = on;
    } else if (w == "i") {
        f.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash"
        || w == "uldashd" || w == "uldashdd" || w == "ulth" || w == "ulwave" || w == "uldb") {
        f.underline = on;
    } else if (w == "ulnone") {
        f.underline = false;
    } else if (w == "strike" || w == "striked") {
        f.strike = on;
    } else if (w == "v") {
        f.hidden = on;
    } else if (w == "expndtw") {
        f.spacingTwips = std::clamp(n, -1440, 1440);
    } else if (w == "expnd") {
        // Quarter points.
        f.spacingTwips = std::clamp(n * 5, -1440, 1440);
    } else if (w == "fs") {
        f.halfPoints = hasParam && param > 0 ? std::min(n, 3276) : 24;
    } else if (w == "f") {
        f.font = n;
    } else if (w == "cf") {
        f.fore = n;
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
        f.back = n;
    } else if (w == "super") {
        f.vertical = 1;
    } else if (w == "sub") {
        f.vertical = -1;
    } else if (w == "nosupersub") {
        f.vertical = 0;
    } else if (w == "u") {
        int code = n;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0xFFFF)
            text(char16_t(code));
        m_skipChars = g.uc;
    } else if (w == "uc") {
        g.uc = std::clamp(n, 0, 10);
    } else if (w == "tab") {
        text(u'\t');
    } else if (w == "line") {
        text(0x2028);
    } else if (w == "emdash") {
        text(0x2014);
    } else if (w == "endash") {
        text(0x2013);
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
        text(u' ');
    } else if (w == "bullet") {
        text(0x2022);
    } else if (w == "lquote") {
        text(0x2018);
    } else if (w == "rquote") {
        text(0x2019);
    } else if (w == "ldblquote") {
        text(0x201C);
    } else if (w == "rdblquote") {
        text(0x201D);
    } else if (w == "ql") {
        current().alignment = 0;
    } else if (w == "qr") {
        current().alignment = 1;
    } else if (w == "qc") {
        current().alignment = 2;
    } else if (w == "qj" || w == "qd") {
        current().alignment = 3;
    } else if (w == "li" || w == "lin") {
        current().leftTwips = std::clamp(n, -31680, 31680);
    } else if (w == "ri" || w == "rin") {
        current().rightTwips = std::clamp(n, -31680, 31680);
    } else if (w == "fi") {
        current().firstTwips = std::clamp(n, -31680, 31680);
    } else if (w == "sb") {
        current().beforeTwips = std::clamp(n, 0, 31680);
    } else if (w == "sa") {
        current().afterTwips = std::clamp(n, 0, 31680);
    } else if (w == "ls") {
        // The style is the level's, known once the paragraph has its \ilvl.
        current().listId = m_overrides.value(n, -1);
        current().list = QTextListFormat::ListDisc;
    } else if (w == "ilvl") {
        current().listLevel = std::clamp(n, 0, 8);
    } else if (w == "intbl") {
        m_inTable = true;
    } else if (w == "trowd") {
        m_cellRights.clear();
        m_rowLeft = 0;
    } else if (w == "trleft") {
        m_rowLeft = std::clamp(n, -31680, 31680);
    } else if (w == "cellx") {
        if (m_cellRights.size() < 64)
            m_cellRights.push_back(std::clamp(n, -31680, 31680 * 2));
    } else if (w == "cell") {
        if (g.dest == Dest::Text)
            endCell();
    } else if (w == "row") {
        if (g.dest == Dest::Text)
            endRow();
    } else if (w == "nestcell") {
        text(u'\t');
    } else if (w == "nestrow") {
        text(u' ');
    } else if (w == "ansicpg") {
        if (n > 0 && n < 100000)
            m_ansiCodePage = n;
    } else if (w == "deff") {
        m_body.defaultFont = n;
        if (m_groups.size() <= 2)
            for (Group& each : m_groups)
                if (each.format.font < 0)
                    each.format.font = n;
    } else if (star) {
        destination(Dest::Skip);
    }
}

QStringDecoder* Reader::decoderOf(int font)
{
    const auto it = m_body.fonts.constFind(font);
    const int charset = it == m_body.fonts.cend() ? 0 : it->charset;
    const int codePage = codePageOfCharset(charset, m_ansiCodePage);
    if (codePage == 1252 || codePage == 42)
        return nullptr;
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        QByteArray name;
        if (codePage == 10000)
            name = "macintosh";
        else if (codePage == 932)
            name = "Shift_JIS";
        else if (codePage == 936)
            name = "GBK";
        else if (codePage == 949)
            name = "EUC-KR";
        else if (codePage == 950)
            name = "Big5";
        else
            name = "windows-" + QByteArray::number(codePage);
        auto decoder = std::make_shared<QStringDecoder>(name.constData());
        if (!decoder->isValid())
            decoder.reset();
        found = m_decoders.insert(codePage, decoder);
    }
    return found->get();
}

void Reader::byte(unsigned char c)
{
    const Group& g = top();
    if (g.dest == Dest::ColorTable) {
        if (c == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_body.colors.push_back(QColor());
            else
                m_body.colors.push_back(
                    QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    }
    if (g.dest == Dest::FontTable) {
        if (c == ';') {
            m_font.name = m_fontName.trimmed();
            if (!m_font.name.isEmpty())
                m_body.fonts.insert(m_fontNumber, m_font);
            m_fontName.clear();
        } else if (m_fontName.size() < 256) {
            m_fontName += QChar(ansiTable()[c]);
        }
        return;
    }
    if (c < 0x80) {
        if (c >= 0x20 || c == '\t')
            text(char16_t(c));
        return;
    }
    const int font = g.format.font >= 0 ? g.format.font : m_body.defaultFont;
    if (QStringDecoder* decoder = decoderOf(font)) {
        const char b = char(c);
        const QString decoded = decoder->decode(QByteArrayView(&b, 1));
        for (const QChar ch : decoded)
            text(ch.unicode());
        return;
    }
    const auto it = m_body.fonts.constFind(font);
    if (it != m_body.fonts.cend() && it->charset == 2 && c == 0xB7) {
        text(0x2022); // the bullet of the symbol font
        return;
    }
    text(ansiTable()[c]);
}

void Reader::text(char16_t c)
{
    if (c < 0x20 && c != u'\t')
        return;
    Group& g = top();
    switch (g.dest) {
    case Dest::Text:
    case Dest::ListText:
        break;
    case Dest::FieldInstruction:
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction += QChar(c);
        return;
    default:
        return;
    }
    if (g.format.hidden)
        return;
    std::vector<ScribaRtfRun>& runs = m_paragraph.runs;
    if (m_runBreak || runs.empty() || !runs.back().image.isEmpty()
        || !(runs.back().format == g.format)) {
        m_runBreak = false;
        runs.push_back(ScribaRtfRun {});
        runs.back().format = g.format;
    }
    runs.back().text += QChar(c);
}

void Reader::hexNibble(char c)
{
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return;
    if (m_pictureHalf < 0) {
        m_pictureHalf = v;
    } else {
        m_picture.append(char(m_pictureHalf * 16 + v));
        m_pictureHalf = -1;
    }
}

void Reader::finishPicture()
{
    if (!m_pictureKnown || m_picture.isEmpty() || top().dest != Dest::Text) {
        m_picture.clear();
        return;
    }
    // A picture that does not decode could never be shown nor written back.
    QImage probe;
    if (!probe.loadFromData(m_picture)) {
        m_picture.clear();
        return;
    }
    ScribaRtfRun run;
    run.format = top().format;
    run.image = m_picture;
    // Goal sizes are twips; bare sizes of bitmaps are pixels, at 15 twips each.
    int w = m_picGoalW > 0 ? m_picGoalW : m_picW * 15;
    int h = m_picGoalH > 0 ? m_picGoalH : m_picH * 15;
    w = int(qint64(w) * std::clamp(m_picScaleX, 1, 1000) / 100);
    h = int(qint64(h) * std::clamp(m_picScaleY, 1, 1000) / 100);
    run.widthTwips = std::clamp(w, 0, 31680 * 4);
    run.heightTwips = std::clamp(h, 0, 31680 * 4);
    m_paragraph.runs.push_back(std::move(run));
    m_picture.clear();
}

void Reader::finishFieldInstruction()
{
    const QString instruction = m_fieldInstruction.trimmed();
    m_fieldInstruction.clear();
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return;
    QString target = instruction.mid(9).trimmed();
    if (target.startsWith(u'"')) {
        const qsizetype close = target.indexOf(u'"', 1);
        target = target.mid(1, close < 0 ? -1 : close - 1);
    } else {
        target = target.section(u' ', 0, 0);
    }
    top().format.link = target;
}

void Reader::resetParagraph()
{
    const std::vector<ScribaRtfRun> runs = std::move(m_paragraph.runs);
    m_paragraph = ScribaRtfParagraph {};
    m_paragraph.runs = std::move(runs);
    m_inTable = false;
    m_paragraphStarted = true;
}

void Reader::endParagraph()
{
    // The next paragraph starts with the same properties until \pard.
    ScribaRtfParagraph p;
    p.runs = std::move(m_paragraph.runs);
    m_paragraph.runs.clear();
    p.alignment = m_paragraph.alignment;
    p.leftTwips = m_paragraph.leftTwips;
    p.rightTwips = m_paragraph.rightTwips;
    p.firstTwips = m_paragraph.firstTwips;
    p.beforeTwips = m_paragraph.beforeTwips;
    p.afterTwips = m_paragraph.afterTwips;
    p.list = m_paragraph.list;
    p.listLevel = m_paragraph.listLevel;
    if (const auto levels = m_listFormats.constFind(m_paragraph.listId);
        levels != m_listFormats.cend() && !levels->empty())
        p.list = (*levels)[std::min(size_t(p.listLevel), levels->size() - 1)];
    m_paragraphStarted = false;

    // A list's own marker text is dropped when the paragraph is a list item,
    // kept as text when the list itself could not be read.
    if (p.list != 0 && m_listTextEnd > m_listTextBegin && m_listTextEnd <= p.runs.size())
        p.runs.erase(
            p.runs.begin() + qsizetype(m_listTextBegin), p.runs.begin() + qsizetype(m_listTextEnd));
    m_listTextBegin = m_listTextEnd = 0;

    if (m_inTable) {
        m_cellParagraphs.push_back(std::move(p));
        return;
    }
    flushPendingCells();
    ScribaRtfItem item;
    item.paragraph = std::move(p);
    m_body.items.push_back(std::move(item));
}

void Reader::endCell()
{
    const bool inTable = m_inTable;
    m_inTable = true;
    endParagraph();
    m_inTable = inTable;
    ScribaRtfCell cell;
    cell.paragraphs = std::move(m_cellParagraphs);
    m_cellParagraphs.clear();
    if (m_cells.size() < 64)
        m_cells.push_back(std::move(cell));
    m_inTable = true;
}

void Reader::endRow()
{
    if (!m_paragraph.runs.empty())
        endCell();
    m_cellParagraphs.clear();
    if (m_cells.empty())
        return;
    ScribaRtfItem item;
    item.row = true;
    item.leftTwips = m_rowLeft;
    item.cells = std::move(m_cells);
    m_cells.clear();
    for (size_t i = 0; i < item.cells.size(); ++i)
        item.cells[i].rightTwips = i < m_cellRights.size() ? m_cellRights[i] : 0;
    m_body.items.push_back(std::move(item));
}

void Reader::flushPendingCells()
{
    // Cells of a row that never ended, and paragraphs marked in-table outside any
    // cell, are kept as ordinary paragraphs.
    std::vector<ScribaRtfParagraph> loose;
    for (ScribaRtfCell& cell : m_cells)
        for (ScribaRtfParagraph& p : cell.paragraphs)
            loose.push_back(std::move(p));
    for (ScribaRtfParagraph& p : m_cellParagraphs)
        loose.push_back(std::move(p));
    m_cells.clear();
    m_cellParagraphs.clear();
    for (ScribaRtfParagraph& p : loose) {
        ScribaRtfItem item;
        item.paragraph = std::move(p);
        m_body.items.push_back(std::move(item));
    }
}

} // namespace

bool ScribaParseRtf(QByteArrayView rtf, ScribaRtfBody& body)
{
    body = ScribaRtfBody {};
    qsizetype start = 0;
    while (start < rtf.size()
        && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t'))
        ++start;
    if (!rtf.sliced(start).startsWith("{\\rtf"))
        return false;
    Reader reader(rtf.sliced(start), body);
    reader.Run();
    return true;
}
