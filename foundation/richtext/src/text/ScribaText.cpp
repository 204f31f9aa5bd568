// Plain text, key forms and the marker analysis of rich texts.

#include <scriba/Scriba.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include "text/ScribaLanguages.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCompressFile.h>

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <vector>

QString ScribaRtfToText(const DByteBuffer& buffer, unsigned limit, int whole)
{
    ScribaDocument document;
    document.Load(buffer);
    QString text;
    document.WriteText(text, limit, whole);
    return text;
}

QString ScribaRtfToText(const char* rtf, unsigned length, unsigned limit, int whole)
{
    DByteBuffer buffer;
    if (rtf)
        buffer.SetData(rtf, length == 0xFFFFFFFFu ? unsigned(qstrlen(rtf)) : length);
    return ScribaRtfToText(buffer, limit, whole);
}

bool ScribaRtfToHTML(const DByteBuffer& buffer, const QString& path)
{
    ScribaDocument document;
    if (!document.Load(buffer))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(document.GetTextDocument().toHtml().toUtf8());
    return file.commit();
}

bool ScribaGetCheckRtf(const DByteBuffer& buffer)
{
    if (!buffer.IsCompressed())
        return ScribaIsRtf(buffer.ToByteArray());
    try {
        DByteBuffer plain;
        plain.Decompress(buffer);
        return ScribaIsRtf(plain.ToByteArray());
    } catch (const DCompressException&) {
        return false;
    }
}

QString KeyTextTransform(const QString& text, int length)
{
    const QString source = length < 0 ? text : text.left(length);
    QString key;
    key.reserve(source.size());
    for (const QChar c : source)
        if (!c.isSpace())
            key += c.toLower();
    return key;
}

namespace {

struct Marker
{
    int start;
    int end;
    QString form; // key form of the text inside the braces
    QString text; // the text inside the braces as written
};

std::vector<Marker> markersOf(const ScribaDocument& document)
{
    std::vector<Marker> markers;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(u'{', u'}', key)) {
        const QString form = KeyTextTransform(key.GetText());
        markers.push_back(
            Marker {key.GetStart(), key.GetStart() + key.GetLength(), form, key.GetText()});
        key.Skip();
    }
    return markers;
}

bool isMarker(const QString& form)
{
    static const QStringList forms {QStringLiteral("breve"), QStringLiteral("finebreve"),
        QStringLiteral("riassunto"), QStringLiteral("fineriassunto"), QStringLiteral("legge"),
        QStringLiteral("finelegge"), QStringLiteral("tag"), QStringLiteral("finetag"),
        QStringLiteral("finelingua")};
    return forms.contains(form) || form.startsWith(QLatin1String("lingua:"));
}

} // namespace

int RtfAnalizeText(ScribaDocument& document, const QStringList& languages, int selectLanguages,
    int breve, int removeMarkers)
{
    const std::vector<Marker> markers = markersOf(document);
    if (markers.empty())
        return 0;
    const int end = document.GetTextDocument().characterCount() - 1;
    std::vector<std::pair<int, int>> remove;

    if (breve) {
        std::vector<std::pair<int, int>> keep;
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i].form != QLatin1String("breve"))
                continue;
            int stop = end;
            for (size_t j = i + 1; j < markers.size(); ++j)
                if (markers[j].form == QLatin1String("finebreve")) {
                    stop = markers[j].start;
                    break;
                }
            keep.emplace_back(markers[i].end, stop);
        }
        int from = 0;
        for (const auto& [a, b] : keep) {
            if (a > from)
                remove.emplace_back(from, a);
            from = std::max(from, b);
        }
        if (!keep.empty() && from < end)
            remove.emplace_back(from, end);
    }

    QStringList wanted;
    for (const QString& language : languages)
        wanted.append(KeyTextTransform(language));
    for (size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        const bool open = m.form.startsWith(QLatin1String("lingua:"));
        if (selectLanguages && open) {
            size_t close = markers.size();
            for (size_t j = i + 1; j < markers.size(); ++j)
                if (markers[j].form == QLatin1String("finelingua")) {
                    close = j;
                    break;
                }
            const int stop = close < markers.size() ? markers[close].end : end;
            if (wanted.contains(m.form.mid(7))) {
                remove.emplace_back(m.start, m.end);
                if (close < markers.size())
                    remove.emplace_back(markers[close].start, markers[close].end);
            } else {
                remove.emplace_back(m.start, stop);
            }
            if (close < markers.size())
                i = close;
            continue;
        }
        if (removeMarkers && isMarker(m.form))
            remove.emplace_back(m.start, m.end);
    }
    if (remove.empty())
        return 0;

    // Merge, then remove from the end so that earlier positions stay valid.
    std::sort(remove.begin(), remove.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& r : remove) {
        if (!merged.empty() && r.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    QTextCursor cursor(&document.GetTextDocument());
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
        cursor.setPosition(std::clamp(it->first, 0, end));
        cursor.setPosition(std::clamp(it->second, 0, end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return 1;
}

int RtfAnalizeTextBreve(ScribaDocument& document, int breve, int removeMarkers)
{
    return RtfAnalizeText(document, QStringList(), 0, breve, removeMarkers);
}

namespace {

// The part of the block before (or after) a document position holds only blanks.
bool blankBefore(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return block.text().left(position - block.position()).trimmed().isEmpty();
}

bool blankAfter(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return block.text().mid(position - block.position()).trimmed().isEmpty();
}

// A block boundary that is the first place of a table's first cell: the place
// before it, at the end of the block that a table always follows. A selection
// that reaches into a table takes the whole table with it, so a removal that
// stops where a table starts must stop there.
int beforeTable(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    const QTextTable* table = cursor.currentTable();
    return table && table->firstPosition() == position ? position - 1 : position;
}

// The place that ends the block before a position that starts a block: the end of
// the text of that block, or the position itself when a table closes there
// (its closing character belongs to the table).
int endOfBlockBefore(const QTextDocument& document, int position)
{
    // The character that closes a frame in a QTextDocument.
    constexpr char16_t endOfFrame = 0xFDD1;
    if (position <= 0 || document.characterAt(position - 1) == QChar(endOfFrame))
        return position;
    return position - 1;
}

void removeRange(QTextDocument& document, int from, int to)
{
    if (to <= from)
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace

std::vector<ScribaLanguageSection> ScribaTakeLanguageSections(ScribaDocument& document)
{
    std::vector<ScribaLanguageSection> sections;
    // Each section taken moves the text behind it, so the markers are found
    // again from the start after each one.
    for (;;) {
        const std::vector<Marker> markers = markersOf(document);
        size_t open = markers.size();
        size_t close = markers.size();
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i].form.startsWith(QLatin1String("lingua:"))) {
                open = i;
            } else if (markers[i].form == QLatin1String("finelingua") && open < markers.size()) {
                close = i;
                break;
            }
        }
        if (close == markers.size())
            break;
        QTextDocument& text = document.GetTextDocument();
        const Marker& a = markers[open];
        const Marker& b = markers[close];
        const int end = text.characterCount() - 1;

        // The lines of the markers go with them when the markers stand alone, but
        // never a table next to them.
        int contentStart = a.end;
        if (blankAfter(text, a.end))
            contentStart = beforeTable(text,
                std::min(end, text.findBlock(a.end).position() + text.findBlock(a.end).length()));
        int contentEnd = b.start;
        if (blankBefore(text, b.start) && text.findBlock(b.start).position() > contentStart)
            contentEnd = endOfBlockBefore(text, text.findBlock(b.start).position());
        int removeStart = blankBefore(text, a.start) ? text.findBlock(a.start).position() : a.start;
        int removeEnd = b.end;
        if (blankAfter(text, b.end)) {
            const QTextBlock block = text.findBlock(b.end);
            if (block.next().isValid())
                removeEnd = beforeTable(text, block.position() + block.length());
            else if (removeStart > 0 && blankBefore(text, a.start))
                removeStart = endOfBlockBefore(text, removeStart);
        }

        auto section = std::make_unique<ScribaDocument>();
        section->Copy(&document);
        QTextDocument& part = section->GetTextDocument();
        removeRange(part, std::max(contentStart, contentEnd), part.characterCount() - 1);
        removeRange(part, 0, std::min(contentStart, contentEnd));
        removeRange(text, removeStart, removeEnd);

        const QString language = a.text.mid(a.text.indexOf(u':') + 1).trimmed();
        auto same = std::find_if(sections.begin(), sections.end(), [&](const auto& s) {
            return KeyTextTransform(s.language) == KeyTextTransform(language);
        });
        if (same != sections.end())
            same->document->AddDocument(*section);
        else
            sections.push_back(ScribaLanguageSection {language, std::move(section)});
    }
    return sections;
}

namespace {

// Text added on a line of its own: after a table the document already ends with
// the empty line that always follows one.
void addLine(ScribaDocument& document, const QString& text)
{
    const QTextDocument& body = document.GetTextDocument();
    const QTextBlock last = body.lastBlock();
    if (document.IsEmpty()
        || (last.length() <= 1 && endOfBlockBefore(body, last.position()) == last.position()))
        document.Add(text);
    else
        document.Add(QStringLiteral("\n") + text);
}

} // namespace

void ScribaAppendLanguageSection(
    ScribaDocument& document, const QString& language, const ScribaDocument& section)
{
    addLine(document, QStringLiteral("{lingua: %1}").arg(language));
    if (!section.IsEmpty())
        document.AddDocument(section);
    addLine(document, QStringLiteral("{fine lingua}"));
}

int RtfCountLingue(const ScribaDocument& document, QStringList& languages)
{
    languages.clear();
    QStringList forms;
    for (const Marker& m : markersOf(document)) {
        if (!m.form.startsWith(QLatin1String("lingua:")))
            continue;
        const QString name = m.text.mid(m.text.indexOf(u':') + 1).trimmed();
        const QString form = KeyTextTransform(name);
        if (form.isEmpty() || forms.contains(form))
            continue;
        forms.append(form);
        languages.append(name);
    }
    const int count = int(languages.size());
    // The entry of the common text, outside every section.
    languages.append(QString());
    return count;
}
