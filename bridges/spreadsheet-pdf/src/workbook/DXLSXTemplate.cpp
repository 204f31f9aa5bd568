// Writes a workbook that was opened from an .xlsx package back as that package:
// every part the bridge did not change is copied as it was; changed worksheets get
// their cell data rebuilt (untouched cells as their original elements), new formats
// are added to the styles part, sheet names and the recalculation flag go into the
// workbook part, and the calculation chain, which would name cells that moved, is
// dropped so that the reading program rebuilds it.

#include "DXLSNumberFormat.h"
#include "DXLSWorkbook.h"
#include "DXLSXml.h"
#include "zip/DZipPackage.h"

#include <QHash>
#include <QSet>

#include <libxml/tree.h>

using namespace DXLSXml;

namespace {

const char* const kWorksheetOrder[] = {"sheetPr", "dimension", "sheetViews", "sheetFormatPr",
    "cols", "sheetData", "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
    "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr",
    "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches",
    "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "picture",
    "oleObjects", "controls", "webPublishItems", "tableParts", "extLst", nullptr};

const char* const kWorkbookOrder[] = {"fileVersion", "fileSharing", "workbookPr",
    "workbookProtection", "bookViews", "sheets", "functionGroups", "externalReferences",
    "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst", nullptr};

const char* const kStylesOrder[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs",
    "cellXfs", "cellStyles", "dxfs", "tableStyles", "colors", "extLst", nullptr};

const char* const kBorderOrder[] = {"start", "left", "end", "right", "top", "bottom", "diagonal",
    "vertical", "horizontal", nullptr};

int OrderOf(const char* const* order, const xmlChar* name)
{
    for (int i = 0; order[i]; ++i)
        if (xmlStrEqual(name, BAD_CAST order[i]))
            return i;
    return 1000;
}

// Puts the node among the parent's children where the schema's order wants it.
void InsertInOrder(xmlNodePtr parent, xmlNodePtr node, const char* const* order)
{
    const int mine = OrderOf(order, node->name);
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && OrderOf(order, child->name) > mine) {
            xmlAddPrevSibling(child, node);
            return;
        }
    }
    xmlAddChild(parent, node);
}

void RemoveNode(xmlNodePtr node)
{
    if (node) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
}

int CountChildren(xmlNodePtr parent, const char* name)
{
    int count = 0;
    for (xmlNodePtr child = Child(parent, name); child; child = Next(child, name))
        ++count;
    return count;
}

xmlNodePtr NthChild(xmlNodePtr parent, const char* name, int index)
{
    if (index < 0)
        return nullptr;
    xmlNodePtr child = Child(parent, name);
    while (child && index-- > 0)
        child = Next(child, name);
    return child;
}

QString Argb(int rgb)
{
    return QStringLiteral("FF%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString CleanText(const QString& text)
{
    QString clean;
    for (const QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t') || ch == QLatin1Char('\n')
            || ch == QLatin1Char('\r'))
            clean += ch;
    return clean.left(32767);
}

const char kMinimalStyles[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
      "xfId=\"0\"/></cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "</styleSheet>";

// The styles part, grown by the formats that the bridge lays over cells.
class StyleWriter
{
public:
    bool Load(const QByteArray& bytes)
    {
        m_doc.doc = Parse(bytes.isEmpty() ? QByteArray(kMinimalStyles) : bytes);
        if (!m_doc.doc)
            return false;
        m_root = xmlDocGetRootElement(m_doc.doc);
        m_cellXfs = Section("cellXfs");
        return true;
    }

    bool IsModified() const { return m_modified; }
    QByteArray Serialize() { return DXLSXml::Serialize(m_doc.doc); }

    // The style index of the cell as it is to be written; -1 for the default.
    int StyleOf(const DXLSCell& cell)
    {
        if (cell.format.IsEmpty())
            return cell.baseStyle;
        const QString key = QString::number(cell.baseStyle) + cell.format.Key();
        const auto found = m_cache.constFind(key);
        if (found != m_cache.constEnd())
            return *found;
        const int index = AddXf(cell.baseStyle, cell.format);
        m_cache.insert(key, index);
        return index;
    }

private:
    xmlNodePtr Section(const char* name)
    {
        xmlNodePtr node = Child(m_root, name);
        if (!node) {
            node = NewElement(m_root, name);
            InsertInOrder(m_root, node, kStylesOrder);
        }
        return node;
    }

    int Append(const char* section, const char* item, xmlNodePtr node)
    {
        xmlNodePtr parent = Section(section);
        xmlAddChild(parent, node);
        const int count = CountChildren(parent, item);
        SetAttr(parent, "count", QString::number(count));
        return count - 1;
    }

    static int IntAttr(xmlNodePtr node, const char* name)
    {
        bool ok = false;
        const int value = Attr(node, name).toInt(&ok);
        return ok ? value : 0;
    }

    int NumberFormatId(const QString& code)
    {
        const int builtin = DXLSBuiltinFormatId(code);
        if (builtin >= 0)
            return builtin;
        xmlNodePtr formats = Section("numFmts");
        int highest = 163;
        for (xmlNodePtr f = Child(formats, "numFmt"); f; f = Next(f, "numFmt")) {
            if (Attr(f, "formatCode") == code)
                return IntAttr(f, "numFmtId");
            highest = qMax(highest, IntAttr(f, "numFmtId"));
        }
        xmlNodePtr f = NewElement(m_root, "numFmt");
        SetAttr(f, "numFmtId", QString::number(highest + 1));
        SetAttr(f, "formatCode", code);
        Append("numFmts", "numFmt", f);
        return highest + 1;
    }

    static void SetFlag(xmlNodePtr font, const char* name, std::optional<bool> on)
    {
        if (!on)
            return;
        RemoveNode(Child(font, name));
        if (*on)
            xmlAddChild(font, NewElement(font, name));
    }

    static void SetValueChild(
        xmlNodePtr font, const char* name, const char* attr, const QString& value)
    {
        RemoveNode(Child(font, name));
        xmlNodePtr node = NewElement(font, name);
        SetAttr(node, attr, value);
        xmlAddChild(font, node);
    }

    int AddXf(int base, const DXLSFormat& f)
    {
        m_modified = true;
        xmlNodePtr model = NthChild(m_cellXfs, "xf", base < 0 ? 0 : base);
        xmlNodePtr xf = model ? xmlDocCopyNode(model, m_doc.doc, 1) : NewElement(m_root, "xf");
        if (!model) {
            for (const char* name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
                SetAttr(xf, name, QStringLiteral("0"));
        }

        if (f.fontName || f.fontSize || f.bold || f.italic || f.underline || f.fontColor) {
            xmlNodePtr baseFont = NthChild(Section("fonts"), "font", IntAttr(xf, "fontId"));
            xmlNodePtr font
                = baseFont ? xmlDocCopyNode(baseFont, m_doc.doc, 1) : NewElement(m_root, "font");
            SetFlag(font, "b", f.bold);
            SetFlag(font, "i", f.italic);
            SetFlag(font, "u", f.underline);
            if (f.fontSize && *f.fontSize > 0)
                SetValueChild(font, "sz", "val", QString::number(*f.fontSize));
            if (f.fontColor)
                SetValueChild(font, "color", "rgb", Argb(*f.fontColor));
            if (f.fontName) {
                SetValueChild(font, "name", "val", *f.fontName);
                // A theme font would win over the name.
                RemoveNode(Child(font, "scheme"));
            }
            SetAttr(xf, "fontId", QString::number(Append("fonts", "font", font)));
            SetAttr(xf, "applyFont", QStringLiteral("1"));
        }
        if (f.fillColor) {
            xmlNodePtr fill = NewElement(m_root, "fill");
            xmlNodePtr pattern = NewElement(m_root, "patternFill");
            SetAttr(pattern, "patternType", QStringLiteral("solid"));
            xmlAddChild(fill, pattern);
            xmlNodePtr fg = NewElement(m_root, "fgColor");
            SetAttr(fg, "rgb", Argb(*f.fillColor));
            xmlAddChild(pattern, fg);
            xmlNodePtr bg = NewElement(m_root, "bgColor");
            SetAttr(bg, "indexed", QStringLiteral("64"));
            xmlAddChild(pattern, bg);
            SetAttr(xf, "fillId", QString::number(Append("fills", "fill", fill)));
            SetAttr(xf, "applyFill", QStringLiteral("1"));
        }
        bool borders = false;
        for (int side = 0; side < 4; ++side)
            borders = borders || f.borderStyle[side] || f.borderColor[side];
        if (borders) {
            static const char* const kSides[4] = {"left", "top", "right", "bottom"};
            static const char* const kStyles[8]
                = {nullptr, "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
            xmlNodePtr baseBorder = NthChild(Section("borders"), "border", IntAttr(xf, "borderId"));
            xmlNodePtr border = baseBorder ? xmlDocCopyNode(baseBorder, m_doc.doc, 1)
                                           : NewElement(m_root, "border");
            for (int side = 0; side < 4; ++side) {
                if (!f.borderStyle[side] && !f.borderColor[side])
                    continue;
                xmlNodePtr old = Child(border, kSides[side]);
                const QString oldStyle = Attr(old, "style");
                RemoveNode(old);
                xmlNodePtr edge = NewElement(m_root, kSides[side]);
                const char* style
                    = f.borderStyle[side] ? kStyles[qBound(0, *f.borderStyle[side], 7)] : nullptr;
                if (style)
                    SetAttr(edge, "style", QString::fromLatin1(style));
                else if (!f.borderStyle[side] && !oldStyle.isEmpty())
                    SetAttr(edge, "style", oldStyle);
                if (f.borderColor[side] && DXLSXml::HasAttr(edge, "style")) {
                    xmlNodePtr color = NewElement(m_root, "color");
                    SetAttr(color, "rgb", Argb(*f.borderColor[side]));
                    xmlAddChild(edge, color);
                }
                xmlAddChild(border, edge);
            }
            // The sides in the order the schema wants.
            QList<xmlNodePtr> sides;
            for (xmlNodePtr child = border->children; child; child = child->next)
                sides.append(child);
            for (xmlNodePtr child : sides)
                xmlUnlinkNode(child);
            std::stable_sort(sides.begin(), sides.end(), [](xmlNodePtr a, xmlNodePtr b) {
                return OrderOf(kBorderOrder, a->name) < OrderOf(kBorderOrder, b->name);
            });
            for (xmlNodePtr child : sides)
                xmlAddChild(border, child);
            SetAttr(xf, "borderId", QString::number(Append("borders", "border", border)));
            SetAttr(xf, "applyBorder", QStringLiteral("1"));
        }
        if (f.numberFormat) {
            SetAttr(xf, "numFmtId", QString::number(NumberFormatId(*f.numberFormat)));
            SetAttr(xf, "applyNumberFormat", QStringLiteral("1"));
        }
        if (f.hAlign || f.vAlign) {
            static const char* const kH[4] = {"general", "left", "center", "right"};
            static const char* const kV[4] = {"top", "center", "bottom", "justify"};
            xmlNodePtr alignment = Child(xf, "alignment");
            if (!alignment) {
                alignment = NewElement(m_root, "alignment");
                if (xf->children)
                    xmlAddPrevSibling(xf->children, alignment);
                else
                    xmlAddChild(xf, alignment);
            }
            if (f.hAlign && *f.hAlign >= 0 && *f.hAlign <= 3)
                SetAttr(alignment, "horizontal", QString::fromLatin1(kH[*f.hAlign]));
            if (f.vAlign && *f.vAlign >= 0 && *f.vAlign <= 3)
                SetAttr(alignment, "vertical", QString::fromLatin1(kV[*f.vAlign]));
            SetAttr(xf, "applyAlignment", QStringLiteral("1"));
        }
        return Append("cellXfs", "xf", xf);
    }

    DXLSXmlDoc m_doc;
    xmlNodePtr m_root = nullptr;
    xmlNodePtr m_cellXfs = nullptr;
    QHash<QString, int> m_cache;
    bool m_modified = false;
};

xmlNodePtr NewCell(xmlNodePtr model, int row, int col, const DXLSCell& cell, int style)
{
    xmlNodePtr c = NewElement(model, "c");
    SetAttr(c, "r", DXLSCellName(row, col));
    if (style > 0)
        SetAttr(c, "s", QString::number(style));
    if (!cell.formula.isEmpty()) {
        AddText(c, "f", CleanText(cell.formula));
        return c;
    }
    switch (cell.kind) {
    case DXLSCell::kindNumber:
        AddText(c, "v", QString::number(cell.number, 'g', 17));
        break;
    case DXLSCell::kindText: {
        SetAttr(c, "t", QStringLiteral("inlineStr"));
        xmlNodePtr is = NewElement(model, "is");
        xmlAddChild(c, is);
        xmlNodePtr t = AddText(is, "t", CleanText(cell.text));
        xmlNodeSetSpacePreserve(t, 1);
        break;
    }
    case DXLSCell::kindBoolean:
        SetAttr(c, "t", QStringLiteral("b"));
        AddText(c, "v", cell.number != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case DXLSCell::kindError:
        SetAttr(c, "t", QStringLiteral("e"));
        AddText(c, "v", CleanText(cell.text));
        break;
    case DXLSCell::kindEmpty:
        break;
    }
    return c;
}

void SetColumnWidth(xmlNodePtr root, int col, double width)
{
    xmlNodePtr cols = Child(root, "cols");
    if (!cols) {
        cols = NewElement(root, "cols");
        InsertInOrder(root, cols, kWorksheetOrder);
    }
    const int n = col + 1;
    for (xmlNodePtr c = Child(cols, "col"); c; c = Next(c, "col")) {
        const int min = Attr(c, "min").toInt();
        const int max = Attr(c, "max").toInt();
        if (n < min || n > max)
            continue;
        // Split the span so that only this column changes.
        if (min < n) {
            xmlNodePtr before = xmlCopyNode(c, 1);
            SetAttr(before, "max", QString::number(n - 1));
            xmlAddPrevSibling(c, before);
        }
        if (max > n) {
            xmlNodePtr after = xmlCopyNode(c, 1);
            SetAttr(after, "min", QString::number(n + 1));
            xmlAddNextSibling(c, after);
        }
        SetAttr(c, "min", QString::number(n));
        SetAttr(c, "max", QString::number(n));
        SetAttr(c, "width", QString::number(width));
        SetAttr(c, "customWidth", QStringLiteral("1"));
        return;
    }
    xmlNodePtr c = NewElement(root, "col");
    SetAttr(c, "min", QString::number(n));
    SetAttr(c, "max", QString::number(n));
    SetAttr(c, "width", QString::number(width));
    SetAttr(c, "customWidth", QStringLiteral("1"));
    for (xmlNodePtr other = Child(cols, "col"); other; other = Next(other, "col")) {
        if (Attr(other, "min").toInt() > n) {
            xmlAddPrevSibling(other, c);
            return;
        }
    }
    xmlAddChild(cols, c);
}

QByteArray WriteSheet(DXLSWorkbook& workbook, const DXLSSheet& sheet, StyleWriter& styles)
{
    DXLSXmlDoc doc(xmlCopyDoc(sheet.doc->doc, 1));
    if (!doc.doc)
        return QByteArray();
    xmlNodePtr root = xmlDocGetRootElement(doc.doc);
    xmlNodePtr data = NewElement(root, "sheetData");
    if (xmlNodePtr old = Child(root, "sheetData")) {
        xmlReplaceNode(old, data);
        xmlFreeNode(old);
    } else {
        InsertInOrder(root, data, kWorksheetOrder);
    }

    QList<int> rowIndexes;
    for (const auto& [r, node] : sheet.rows)
        rowIndexes.append(r);
    int lastRow = -1;
    for (const auto& [key, cell] : sheet.cells) {
        const int r = DXLSSheet::RowOf(key);
        if (r != lastRow)
            rowIndexes.append(r);
        lastRow = r;
    }
    std::sort(rowIndexes.begin(), rowIndexes.end());
    rowIndexes.erase(std::unique(rowIndexes.begin(), rowIndexes.end()), rowIndexes.end());

    for (const int r : rowIndexes) {
        const auto original = sheet.rows.find(r);
        xmlNodePtr row = original != sheet.rows.end() ? xmlDocCopyNode(original->second, doc.doc, 2)
                                                      : NewElement(root, "row");
        SetAttr(row, "r", QString::number(r + 1));
        RemoveAttr(row, "spans");
        xmlAddChild(data, row);
        auto it = sheet.cells.lower_bound(DXLSSheet::Key(r, 0));
        const auto end = sheet.cells.lower_bound(DXLSSheet::Key(r + 1, 0));
        for (; it != end; ++it) {
            const DXLSCell& cell = it->second;
            const int c = DXLSSheet::ColOf(it->first);
            xmlNodePtr element = nullptr;
            if (cell.original) {
                element = xmlDocCopyNode(cell.original, doc.doc, 1);
                SetAttr(element, "r", DXLSCellName(r, c));
                // A result kept from before may no longer hold: without it, the
                // reading program computes the formula when it opens the workbook.
                if (Child(element, "f")) {
                    RemoveNode(Child(element, "v"));
                    RemoveAttr(element, "t");
                }
            } else {
                const int style = styles.StyleOf(cell);
                if (!cell.HasContent() && style <= 0)
                    continue;
                element = NewCell(root, r, c, cell, style);
            }
            xmlAddChild(row, element);
        }
    }

    DXLSRange used;
    const bool any = !sheet.cells.empty();
    if (any) {
        used = {DXLSSheet::RowOf(sheet.cells.begin()->first), kXLSMaxCols,
            DXLSSheet::RowOf(sheet.cells.rbegin()->first), 0};
        for (const auto& [key, cell] : sheet.cells) {
            used.c1 = qMin(used.c1, DXLSSheet::ColOf(key));
            used.c2 = qMax(used.c2, DXLSSheet::ColOf(key));
        }
    }
    if (xmlNodePtr dimension = Child(root, "dimension"))
        SetAttr(dimension, "ref", any ? DXLSRangeName(used) : QStringLiteral("A1"));

    RemoveNode(Child(root, "mergeCells"));
    if (!sheet.merges.isEmpty()) {
        xmlNodePtr merges = NewElement(root, "mergeCells");
        SetAttr(merges, "count", QString::number(sheet.merges.size()));
        for (const DXLSRange& m : sheet.merges) {
            xmlNodePtr merge = NewElement(root, "mergeCell");
            SetAttr(merge, "ref", DXLSRangeName(m));
            xmlAddChild(merges, merge);
        }
        InsertInOrder(root, merges, kWorksheetOrder);
    }

    for (const auto& [col, width] : sheet.widths)
        SetColumnWidth(root, col, width);

    if (sheet.autoFilter) {
        xmlNodePtr filter = Child(root, "autoFilter");
        if (!filter) {
            filter = NewElement(root, "autoFilter");
            InsertInOrder(root, filter, kWorksheetOrder);
        }
        SetAttr(filter, "ref", DXLSRangeName(*sheet.autoFilter));
    }
    Q_UNUSED(workbook);
    return Serialize(doc.doc);
}

} // namespace

QByteArray DXLSWriteTemplate(DXLSWorkbook& workbook)
{
    const DXLSWorkbook::Package& package = workbook.GetPackage();
    DZipReader zip;
    if (!zip.Open(package.bytes))
        return QByteArray();

    QHash<QString, QByteArray> replaced;
    QSet<QString> dropped;
    bool anyChanged = false;
    for (const DXLSSheet& sheet : workbook.Sheets())
        anyChanged = anyChanged || sheet.changed;

    QByteArray stylesBytes;
    if (!package.stylesPart.isEmpty() && !zip.Read(package.stylesPart, stylesBytes))
        return QByteArray();
    StyleWriter styles;
    if (!styles.Load(stylesBytes))
        return QByteArray();

    for (const DXLSSheet& sheet : workbook.Sheets()) {
        if (!sheet.changed)
            continue;
        const QByteArray bytes = WriteSheet(workbook, sheet, styles);
        if (bytes.isEmpty())
            return QByteArray();
        replaced.insert(sheet.part, bytes);
    }

    QString stylesPart = package.stylesPart;
    bool addStylesPart = false;
    if (styles.IsModified()) {
        if (stylesPart.isEmpty()) {
            stylesPart = ResolveTarget(package.workbookPart, QStringLiteral("styles.xml"));
            addStylesPart = true;
        }
        replaced.insert(stylesPart, styles.Serialize());
    }

    if (anyChanged) {
        QByteArray bytes;
        if (!zip.Read(package.workbookPart, bytes))
            return QByteArray();
        DXLSXmlDoc doc(Parse(bytes));
        if (!doc.doc)
            return QByteArray();
        xmlNodePtr root = xmlDocGetRootElement(doc.doc);
        for (xmlNodePtr entry = Child(Child(root, "sheets"), "sheet"); entry;
             entry = Next(entry, "sheet")) {
            const qsizetype index = package.sheetRelIds.indexOf(NsAttr(entry, "id"));
            if (index >= 0 && size_t(index) < workbook.Sheets().size())
                SetAttr(entry, "name", workbook.Sheets()[size_t(index)].name);
        }
        xmlNodePtr calc = Child(root, "calcPr");
        if (!calc) {
            calc = NewElement(root, "calcPr");
            InsertInOrder(root, calc, kWorkbookOrder);
        }
        SetAttr(calc, "fullCalcOnLoad", QStringLiteral("1"));
        replaced.insert(package.workbookPart, Serialize(doc.doc));

        // The relationships: the calculation chain goes, a new styles part comes.
        QByteArray relsBytes;
        if (zip.Contains(package.workbookRels) && zip.Read(package.workbookRels, relsBytes)) {
            DXLSXmlDoc rels(Parse(relsBytes));
            if (!rels.doc)
                return QByteArray();
            xmlNodePtr relsRoot = xmlDocGetRootElement(rels.doc);
            QList<xmlNodePtr> remove;
            int highest = 0;
            for (xmlNodePtr rel = Child(relsRoot, "Relationship"); rel;
                 rel = Next(rel, "Relationship")) {
                const QString id = Attr(rel, "Id");
                if (id.startsWith(QLatin1String("rId")))
                    highest = qMax(highest, id.mid(3).toInt());
                if (Attr(rel, "Type").endsWith(QLatin1String("/calcChain"))) {
                    dropped.insert(ResolveTarget(package.workbookPart, Attr(rel, "Target")));
                    remove.append(rel);
                }
            }
            for (xmlNodePtr rel : remove)
                RemoveNode(rel);
            if (addStylesPart) {
                xmlNodePtr rel = NewElement(relsRoot, "Relationship");
                SetAttr(rel, "Id", QStringLiteral("rId%1").arg(highest + 1));
                SetAttr(rel, "Type",
                    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/"
                                   "relationships/styles"));
                SetAttr(rel, "Target", QStringLiteral("styles.xml"));
                xmlAddChild(relsRoot, rel);
            }
            replaced.insert(package.workbookRels, Serialize(rels.doc));
        }
        const QString typesPart = QStringLiteral("[Content_Types].xml");
        QByteArray typesBytes;
        if (zip.Contains(typesPart) && zip.Read(typesPart, typesBytes)) {
            DXLSXmlDoc types(Parse(typesBytes));
            if (!types.doc)
                return QByteArray();
            xmlNodePtr typesRoot = xmlDocGetRootElement(types.doc);
            QList<xmlNodePtr> remove;
            for (xmlNodePtr o = Child(typesRoot, "Override"); o; o = Next(o, "Override"))
                if (dropped.contains(Attr(o, "PartName").mid(1)))
                    remove.append(o);
            for (xmlNodePtr o : remove)
                RemoveNode(o);
            if (addStylesPart) {
                xmlNodePtr o = NewElement(typesRoot, "Override");
                SetAttr(o, "PartName", QLatin1Char('/') + stylesPart);
                SetAttr(o, "ContentType",
                    QStringLiteral(
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
                xmlAddChild(typesRoot, o);
            }
            replaced.insert(typesPart, Serialize(types.doc));
        }
    }

    DZipWriter writer;
    QStringList names = package.names;
    if (addStylesPart && !names.contains(stylesPart))
        names.append(stylesPart);
    for (const QString& name : names) {
        if (dropped.contains(name))
            continue;
        QByteArray bytes = replaced.value(name);
        if (!replaced.contains(name) && !zip.Read(name, bytes))
            return QByteArray();
        if (!writer.Add(name, bytes))
            return QByteArray();
    }
    return writer.Finish();
}
