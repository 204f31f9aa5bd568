// Pagination of a long report (40,000 rows with running totals carried over
// about 1,000 pages) against drawing the same texts directly with QPainter into
// page pictures, the time until the first page can be previewed, and the
// report's pages written as a PDF file against their pagination.
//   build/bin/folion_bench --benchmark_min_time=1

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 40000;
constexpr int kPpi = 600;

QString Family()
{
    // The application lives to the end of the process: destroying it among the
    // static destructors would outlive Qt's own thread storage.
    static QApplication* app = nullptr;
    static QString family;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "folion_bench";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        family = QFontDatabase::applicationFontFamilies(id).value(0, QStringLiteral("DejaVu Sans"));
    }
    return family;
}

QString Description(int i)
{
    return QStringLiteral("Voce di elenco numero %1").arg(i);
}

class Report : public Folion
{
public:
    Report()
        : Folion(1, QStringLiteral("Prova"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 1);
        m_section.SetMargin(QRect(QPoint(1134, 1134), QPoint(1134, 1134)));
        m_section.RowAdd(m_row, 1);
        m_row.RemoveAll();
        m_row.ColumnAdd(m_text, 1, DPSize(-1));
        m_row.ColumnAdd(m_quantity, 2, DPSize(2200));
        m_row.ColumnAdd(m_amount, 3, DPSize(2800));
        m_text.SetUseCarry();
        m_amount.SetTotalFormat(QStringLiteral("#,##0.00"));
        m_foot.SetText(QStringLiteral("Pagina {stampa.numeropagina}"));
        m_foot.SetFoot(true);
        HeadFootAdd(m_foot, 20001, DPSize(-1));
        // The page foot as a line of the row's feet instead of the page's edge.
        if (m_bFootInRow) {
            m_row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.FootAdd(m_foot);
        }
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        for (int i = 1; i <= kRows; ++i) {
            m_text.SetData(Description(i));
            m_quantity.SetData(i, QStringLiteral("0.00"));
            m_amount.SetData(i * 1.25, QStringLiteral("#,##0.00"), DPColumnTotal::flagAddTotal);
            RowPrint();
        }
        m_amount.SetDataTotale();
        RowPrint();
    }
    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    DPColumnDouble m_quantity;
    DPColumnTotal m_amount;
    DPHeadFootText m_foot;
    bool m_bFootInRow = false;
};

void Setup(DAvedeer& printer, Report& report)
{
    const QString family = Family();
    printer.SetResolution(kPpi);
    // 14.5 points: about 40 rows on an A4 page.
    printer.SetDefaultFont(DPFont(145, family));
    printer.SetHeadFont(DPFont(145, family, DPFont::styleBold));
    printer.PrintAdd(&report);
}

void PaginateReport(benchmark::State& state, bool footInRow)
{
    int pages = 0;
    double firstPage = 0;
    for (auto _ : state) {
        Report report;
        report.m_bFootInRow = footInRow;
        DAvedeer printer;
        Setup(printer, report);
        printer.PreparePrinting();
        printer.WaitEnd();
        pages = printer.GetTotalPage();
        firstPage = double(printer.GetFirstPageTime());
        printer.EndAvedeing();
    }
    state.counters["pages"] = pages;
    state.counters["first_page_ms"] = firstPage;
}

void Paginate(benchmark::State& state)
{
    PaginateReport(state, false);
}

void PaginateFootInRow(benchmark::State& state)
{
    PaginateReport(state, true);
}

// The paginated report written silently as a PDF file (timed) against its
// pagination (untimed, given as paginate_ms); pdf_ratio is the first over the
// second.
void ExportPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    int pages = 0;
    double paginate = 0;
    double exported = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Report report;
        DAvedeer printer;
        Setup(printer, report);
        QElapsedTimer timer;
        timer.start();
        printer.PreparePrinting();
        printer.WaitEnd();
        paginate += double(timer.nsecsElapsed()) / 1e6;
        pages = printer.GetTotalPage();
        FolionOutput* pdf = printer.OutputGetPDF();
        pdf->SetFile(path);
        state.ResumeTiming();
        timer.restart();
        if (pdf->Execute(&printer, QStringLiteral("Prova"), 1) != 1)
            state.SkipWithError("the PDF file was not written");
        exported += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        bytes = QFile(pdf->GetFile()).size();
        QFile::remove(pdf->GetFile());
        printer.EndAvedeing();
        state.ResumeTiming();
    }
    const double iterations = std::max<double>(1, double(state.iterations()));
    state.counters["pages"] = pages;
    state.counters["paginate_ms"] = paginate / iterations;
    state.counters["pdf_ratio"] = exported / std::max(1.0, paginate);
    state.counters["pdf_bytes"] = double(bytes);
}

// The same texts at the same places, drawn straight into one picture per page.
void DrawDirect(benchmark::State& state)
{
    const QString family = Family();
    QFont font(family);
    font.setPixelSize(145 * kPpi / 720);
    const QFontMetricsF metrics(font);
    const int lineHeight
        = static_cast<int>(std::ceil(metrics.height() + std::max(0.0, metrics.leading())));
    const int top = 1134 * kPpi / 1440;
    const int bottom = 7016 - top - lineHeight;
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        qint64 bytes = 0;
        double total = 0;
        int i = 1;
        while (i <= kRows) {
            QPicture picture;
            QPainter painter(&picture);
            painter.setFont(font);
            int y = top;
            while (i <= kRows && y + lineHeight < bottom) {
                total += i * 1.25;
                painter.drawText(QPoint(top, y + int(metrics.ascent())), Description(i));
                painter.drawText(
                    QPoint(3000, y + int(metrics.ascent())), QString::number(double(i), 'f', 2));
                painter.drawText(
                    QPoint(3800, y + int(metrics.ascent())), QString::number(total, 'f', 2));
                y += lineHeight;
                ++i;
            }
            painter.drawText(QPoint(3800, bottom), QStringLiteral("Pagina %1").arg(pages + 1));
            painter.end();
            bytes += picture.size();
            ++pages;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(Paginate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PaginateFootInRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
