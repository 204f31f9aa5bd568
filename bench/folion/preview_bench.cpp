// Painting a stored page in the print preview: loading it from the page file,
// positioning the slot and playing its picture, as every page turn and every
// page arriving while the pagination runs does.
//   build/bin/folion_preview_bench --benchmark_min_time=1

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPPreview.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>

#include <memory>

namespace {

QString Family()
{
    // The application lives to the end of the process.
    static QApplication* app = nullptr;
    static QString family;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "folion_preview_bench";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        family = QFontDatabase::applicationFontFamilies(id).value(0, QStringLiteral("DejaVu Sans"));
    }
    return family;
}

class Report : public Folion
{
public:
    Report()
        : Folion(1, QStringLiteral("Elenco"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        m_section.RowAdd(m_row, 100, QStringLiteral("Voce"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_text, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_row.ColumnAdd(m_amount, 2, QStringLiteral("Importo"), DPSize(1800));
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        for (int i = 0; i < 600; ++i) {
            m_text.SetData(QStringLiteral("Voce di prova numero %1").arg(i));
            m_amount.SetData(i * 1.5, QStringLiteral("#,##0.00"));
            RowPrint();
        }
    }
    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    DPColumnDouble m_amount;
};

void PaintPage(benchmark::State& state)
{
    const QString family = Family();
    Report report;
    DAvedeer printer;
    printer.SetResolution(600);
    printer.SetHeadFont(DPFont(100, family, DPFont::styleBold));
    printer.SetDefaultFont(DPFont(100, family));
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    printer.WaitEnd();
    QMainWindow frame;
    frame.resize(1000, 800);
    frame.show();
    auto* preview = new DPPreview(&printer, &frame);
    preview->Open(false);
    preview->SetZoom(static_cast<int>(state.range(0)));
    QCoreApplication::processEvents();
    unsigned page = 1;
    for (auto _ : state) {
        preview->SetCurrentPage(page);
        preview->viewport()->grab();
        page = page % preview->GetPagesReady() + 1;
    }
    preview->Close();
    QCoreApplication::processEvents();
}

} // namespace

BENCHMARK(PaintPage)->Arg(DPPreview::zoomOnePage)->Arg(100)->Unit(benchmark::kMillisecond);
