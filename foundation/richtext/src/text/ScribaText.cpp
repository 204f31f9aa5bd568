// Plain text, key forms and the marker analysis of rich texts.

#include <scriba/Scriba.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DCompressFile.h>

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
};

std::vector<Marker> markersOf(const ScribaDocument& document)
{
    std::vector<Marker> markers;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(u'{', u'}', key)) {
        const QString form = KeyTextTransform(key.GetText());
        markers.push_back(Marker {key.m_nOffset, 0, form});
        // FindKey keeps the block and offset; the document position follows from them.
        const QTextBlock block = document.GetTextDocument().findBlockByNumber(key.m_nParagraph);
        markers.back().start = block.position() + key.m_nOffset;
        markers.back().end = markers.back().start + int(key.GetText(true).size());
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
