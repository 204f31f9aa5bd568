// Reading and writing a rich text of about 1 MB: a long tender document with
// formatted paragraphs, lists and a price table every few pages.

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <kernix/DByteBuffer.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "scriba_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

const QByteArray& megabyte()
{
    static const QByteArray rtf = [] {
        ensureApplication();
        QTextDocument document;
        QTextCursor c(&document);
        QTextCharFormat plain;
        plain.setFontFamilies({QStringLiteral("Arial")});
        plain.setFontPointSize(10);
        QTextCharFormat bold = plain;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat red = plain;
        red.setForeground(QColor(192, 0, 0));
        for (int i = 0; document.characterCount() < 700'000; ++i) {
            c.insertText(QStringLiteral("Art. %1 - ").arg(i), bold);
            c.insertText(
                QStringLiteral("Scavo a sezione obbligata, eseguito con mezzi meccanici, "
                               "in terreni di qualsiasi natura e consistenza, compresi gli "
                               "oneri per l'aggottamento delle acque; "),
                plain);
            c.insertText(QStringLiteral("{prezzo} € al m³ "), red);
            c.insertText(QStringLiteral("città, qualità, attività.\n"), plain);
            if (i % 20 == 0) {
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListDisc);
                c.createList(list);
                c.insertText(QStringLiteral("voce di elenco\nseconda voce\n"), plain);
                c.currentList()->remove(c.block());
                QTextTable* table = c.insertTable(4, 3);
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 3; ++k)
                        table->cellAt(r, k).firstCursorPosition().insertText(
                            QStringLiteral("cella %1.%2").arg(r).arg(k), plain);
                c.movePosition(QTextCursor::End);
            }
        }
        return ScribaWriteRtf(document);
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    const QByteArray& rtf = megabyte();
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(ScribaReadRtf(document, rtf));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state)
{
    const QByteArray& rtf = megabyte();
    QTextDocument document;
    ScribaReadRtf(document, rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScribaWriteRtf(document));
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

// The RTF table of rows copied from a grid: built row by row, then stored.
void BM_BuildTable(benchmark::State& state)
{
    ensureApplication();
    const int rows = int(state.range(0));
    for (auto _ : state) {
        ScribaDocument document;
        document.InitTable();
        ScribaPosition position;
        for (int r = 0; r < rows; ++r) {
            const int p = document.GetListParagraph().AddParagraph();
            auto* row = static_cast<ScribaRow*>(
                document.GetListParagraph().GetParagraph(p)->AddObject(ScribaObject::Row));
            for (int c = 0; c < 4; ++c) {
                row->AddCell()->SetWidth(1500);
                position = ScribaPosition(p, 0, c);
                document.Insert(position, QStringLiteral("voce %1.%2").arg(r).arg(c));
            }
        }
        DByteBuffer stored;
        document.Save(stored);
        benchmark::DoNotOptimize(stored.GetSize());
    }
}
BENCHMARK(BM_BuildTable)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A numbered list of many items, each one paragraph, read into a document.
void BM_ReadNumberedList(benchmark::State& state)
{
    ensureApplication();
    const int items = int(state.range(0));
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 1; i <= items; ++i)
        rtf += "\\pard{\\pntext " + QByteArray::number(i)
            + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnindent360{\\pntxta .}}Voce "
            + QByteArray::number(i) + "\\par\n";
    rtf += "}";
    for (auto _ : state) {
        ScribaDocument document;
        document.SetRtf(rtf);
        benchmark::DoNotOptimize(document.GetTextDocument().blockCount());
    }
    state.SetComplexityN(items);
}
BENCHMARK(BM_ReadNumberedList)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
