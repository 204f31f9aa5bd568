// Reads an .xlsx package into the workbook's cells. Every part is outside input:
// the container is bounded (DZipPackage), the parts are parsed by DXLSXml, and any
// index or reference that points outside what the package holds makes the package
// refused rather than guessed at.

#include "DXLSNumberFormat.h"
#include "DXLSWorkbook.h"
#include "DXLSXml.h"
#include "zip/DZipPackage.h"

#include <QHash>

using namespace DXLSXml;

namespace {

struct Relationship
{
    QString type;
    QString target;
};

bool EndsWithType(const QString& type, const char* kind)
{
    return type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

bool ReadRelationships(DZipReader& zip, const QString& part, QHash<QString, Relationship>& out)
{
    const QString relsPart = RelsPartOf(part);
    QByteArray bytes;
    if (!zip.Contains(relsPart))
        return true;
    if (!zip.Read(relsPart, bytes))
        return false;
    DXLSXmlDoc doc(Parse(bytes));
    if (!doc.doc)
        return false;
    for (xmlNodePtr rel = Child(xmlDocGetRootElement(doc.doc), "Relationship"); rel;
         rel = Next(rel, "Relationship")) {
        if (Attr(rel, "TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = ResolveTarget(part, Attr(rel, "Target"));
        if (target.isEmpty())
            return false;
        out.insert(Attr(rel, "Id"), {Attr(rel, "Type"), target});
    }
    return true;
}

bool ToInt(const QString& text, int& value, int low, int high)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = int(v);
    return true;
}

// The text of a string item: its runs' texts, without the phonetic runs.
QString ItemText(xmlNodePtr item)
{
    QString text;
    for (xmlNodePtr child = item ? item->children : nullptr; child; child = child->next) {
        if (Is(child, "t"))
            text += Text(child);
        else if (Is(child, "r"))
            text += Text(Child(child, "t"));
    }
    return text;
}

bool ReadSharedStrings(DZipReader& zip, const QString& part, QStringList& out)
{
    QByteArray bytes;
    if (!zip.Read(part, bytes))
        return false;
    DXLSXmlDoc doc(Parse(bytes));
    if (!doc.doc)
        return false;
    for (xmlNodePtr si = Child(xmlDocGetRootElement(doc.doc), "si"); si; si = Next(si, "si"))
        out.append(ItemText(si));
    return true;
}

bool ReadStyles(DZipReader& zip, const QString& part, DXLSWorkbook::Package& package)
{
    QByteArray bytes;
    if (!zip.Read(part, bytes))
        return false;
    DXLSXmlDoc doc(Parse(bytes));
    if (!doc.doc)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(doc.doc);
    for (xmlNodePtr format = Child(Child(root, "numFmts"), "numFmt"); format;
         format = Next(format, "numFmt")) {
        int id = 0;
        if (ToInt(Attr(format, "numFmtId"), id, 0, 100000))
            package.numberFormats.insert(id, Attr(format, "formatCode"));
    }
    for (xmlNodePtr xf = Child(Child(root, "cellXfs"), "xf"); xf; xf = Next(xf, "xf")) {
        int id = 0;
        if (!ToInt(Attr(xf, "numFmtId"), id, 0, 100000))
            id = 0;
        package.styleFormats.append(id);
    }
    return true;
}

bool ReadSheet(
    DZipReader& zip, const DXLSWorkbook::Package& package, DXLSSheet& sheet, qint64& cellCount)
{
    QByteArray bytes;
    if (!zip.Read(sheet.part, bytes))
        return false;
    sheet.doc = std::make_shared<DXLSXmlDoc>(Parse(bytes));
    if (!sheet.doc->doc)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(sheet.doc->doc);
    int rowIndex = -1;
    for (xmlNodePtr row = Child(Child(root, "sheetData"), "row"); row; row = Next(row, "row")) {
        if (HasAttr(row, "r")) {
            if (!ToInt(Attr(row, "r"), rowIndex, 1, kXLSMaxRows))
                return false;
            --rowIndex;
        } else if (++rowIndex >= kXLSMaxRows) {
            return false;
        }
        if (sheet.rows.count(rowIndex))
            return false;
        sheet.rows[rowIndex] = row;
        int col = -1;
        for (xmlNodePtr c = Child(row, "c"); c; c = Next(c, "c")) {
            int r = rowIndex;
            if (HasAttr(c, "r")) {
                if (!DXLSParseCell(Attr(c, "r"), r, col) || r != rowIndex)
                    return false;
            } else if (++col >= kXLSMaxCols) {
                return false;
            }
            if (++cellCount > DXLSWorkbook::kMaxCells)
                return false;
            DXLSCell& cell = sheet.At(rowIndex, col);
            if (cell.original)
                return false;
            cell.original = c;
            // A style index that the styles part does not hold is read as no style.
            if (HasAttr(c, "s")
                && !ToInt(Attr(c, "s"), cell.baseStyle, 0, int(package.styleFormats.size()) - 1))
                cell.baseStyle = -1;
            const QString type = Attr(c, "t");
            xmlNodePtr v = Child(c, "v");
            if (xmlNodePtr f = Child(c, "f"))
                cell.formula = Text(f);
            const QString value = Text(v);
            if (type == QLatin1String("s")) {
                int index = 0;
                if (!v)
                    continue;
                if (!ToInt(value.trimmed(), index, 0, int(package.sharedStrings.size()) - 1))
                    return false;
                cell.kind = DXLSCell::kindText;
                cell.text = package.sharedStrings.at(index);
            } else if (type == QLatin1String("inlineStr")) {
                cell.kind = DXLSCell::kindText;
                cell.text = ItemText(Child(c, "is"));
            } else if (type == QLatin1String("str")) {
                if (v) {
                    cell.kind = DXLSCell::kindText;
                    cell.text = value;
                }
            } else if (type == QLatin1String("b")) {
                if (v) {
                    cell.kind = DXLSCell::kindBoolean;
                    cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
                }
            } else if (type == QLatin1String("e")) {
                cell.kind = DXLSCell::kindError;
                cell.text = value;
            } else if (type == QLatin1String("d")) {
                const QDateTime date = QDateTime::fromString(value.trimmed(), Qt::ISODate);
                if (date.isValid()) {
                    cell.kind = DXLSCell::kindNumber;
                    cell.number = DXLSDateToSerial(date);
                }
            } else if (v) {
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                if (ok) {
                    cell.kind = DXLSCell::kindNumber;
                    cell.number = number;
                }
            }
        }
    }
    for (xmlNodePtr merge = Child(Child(root, "mergeCells"), "mergeCell"); merge;
         merge = Next(merge, "mergeCell")) {
        DXLSRange range;
        if (DXLSParseRange(Attr(merge, "ref"), range))
            sheet.merges.append(range);
    }
    if (xmlNodePtr filter = Child(root, "autoFilter")) {
        DXLSRange range;
        if (DXLSParseRange(Attr(filter, "ref"), range))
            sheet.autoFilter = range;
    }
    return true;
}

} // namespace

bool DXLSReadPackage(
    const QByteArray& bytes, DXLSWorkbook::Package& package, std::vector<DXLSSheet>& sheets)
{
    DZipReader zip;
    if (!zip.Open(bytes))
        return false;
    package.bytes = bytes;
    package.names = zip.Names();

    QHash<QString, Relationship> rootRels;
    if (!ReadRelationships(zip, QStringLiteral(""), rootRels))
        return false;
    package.workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship& rel : rootRels)
        if (EndsWithType(rel.type, "officeDocument"))
            package.workbookPart = rel.target;
    package.workbookRels = RelsPartOf(package.workbookPart);

    QHash<QString, Relationship> rels;
    if (!ReadRelationships(zip, package.workbookPart, rels))
        return false;
    for (const Relationship& rel : rels) {
        if (EndsWithType(rel.type, "sharedStrings")) {
            if (!ReadSharedStrings(zip, rel.target, package.sharedStrings))
                return false;
        } else if (EndsWithType(rel.type, "styles")) {
            package.stylesPart = rel.target;
            if (!ReadStyles(zip, rel.target, package))
                return false;
        }
    }

    QByteArray workbookBytes;
    if (!zip.Read(package.workbookPart, workbookBytes))
        return false;
    DXLSXmlDoc workbook(Parse(workbookBytes));
    if (!workbook.doc)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(workbook.doc);
    const QString date1904 = Attr(Child(root, "workbookPr"), "date1904");
    package.date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
    qint64 cellCount = 0;
    for (xmlNodePtr entry = Child(Child(root, "sheets"), "sheet"); entry;
         entry = Next(entry, "sheet")) {
        const QString id = NsAttr(entry, "id");
        const auto rel = rels.constFind(id);
        // Chart sheets and dialog sheets hold no cells: only worksheets count.
        if (rel == rels.constEnd() || !EndsWithType(rel->type, "worksheet"))
            continue;
        if (sheets.size() >= 4096)
            return false;
        DXLSSheet sheet;
        sheet.name = Attr(entry, "name");
        sheet.part = rel->target;
        if (!ReadSheet(zip, package, sheet, cellCount))
            return false;
        package.sheetRelIds.append(id);
        sheets.push_back(std::move(sheet));
    }
    return !sheets.empty();
}
