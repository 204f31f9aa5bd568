#include <praedia/DDatiPrint.h>

#include <praedia/DDatiTable.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>

#include <folion/DAvedeer.h>
#include <folion/DPHeadFootList.h>

#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <deque>

namespace {

const DPBorder kLine(5, DPBorder::solid);

} // namespace

CDatiPrint::CDatiPrint()
    : Folion(1, QStringLiteral("Dati"))
{
}

CDatiPrint::~CDatiPrint() = default;

CDatiPrint::Dati::Dati()
    : DPSection(1, QStringLiteral("Dati"))
{
}

CDatiPrint::Dati::~Dati() = default;

CDatiPrint::Dati::Table::Table()
    : DPRow(1, QStringLiteral("Tabella"))
{
}

CDatiPrint::Dati::Table::~Table() = default;

void CDatiPrint::Define()
{
    Folion::Define();
    SectionAdd(m_Dati, 1, QStringLiteral("Dati"));
    m_Dati.SetOrientation(2);
    m_Dati.SetMargin(QRect(QPoint(568, 568), QPoint(568, 568)));
    Dati::Table& row = m_Dati.m_Table;
    m_Dati.RowAdd(row, 1, QStringLiteral("Tabella"));
    row.RemoveAll();
    row.ColumnAdd(row.m_Nome, 1, QStringLiteral("Nome"), DPSize(4544));
    row.m_Nome.SetLeftBorder(kLine);
    row.m_Nome.SetRightBorder(kLine);
    row.m_Nome.SetAlign(0);
    row.ColumnAdd(row.m_Prescrizione, 2, QStringLiteral("Prescrizione"), DPSize(-1));
    row.m_Prescrizione.SetLeftBorder(kLine);
    row.m_Prescrizione.SetRightBorder(kLine);
    for (DPHeadFoot* head : {&row.m_HeadNome, &row.m_HeadPrescrizione}) {
        head->SetLeftBorder(kLine);
        head->SetRightBorder(kLine);
        head->SetTopBorder(kLine);
        head->SetBottomBorder(kLine);
    }
    row.HeadLineAdd(DPHeadFootList::kindPage | DPHeadFootList::kindRowUse);
    row.HeadAdd(row.m_HeadNome, 1, QStringLiteral("Nome"), DPSize(1, 1, 1, 1));
    row.m_HeadNome.SetText(QStringLiteral("NOME"));
    row.HeadAdd(row.m_HeadPrescrizione, 2, QStringLiteral("Prescrizione"), DPSize(1, 1, 2, 2));
    row.m_HeadPrescrizione.SetText(QStringLiteral("DESCRIZIONE"));
    row.m_Chiusura.SetTopBorder(kLine);
    row.FootLineAdd(DPHeadFootList::kindPage | DPHeadFootList::kindRowUse);
    row.FootAdd(row.m_Chiusura, 6, QStringLiteral("Chiusura"), DPSize(-1));
    row.SetLeftBorder(kLine);
    row.SetRightBorder(kLine);
}

DDatiPrint::DDatiPrint(DPraedia* praedia)
    : m_pPraedia(praedia)
{
}

DDatiPrint::~DDatiPrint()
{
    DArchivi* archive = m_pPraedia ? m_pPraedia->GetArchive() : nullptr;
    if (DAvedeer* printer = archive ? archive->GetPrinter(0) : nullptr)
        if (printer->IsProperty(2))
            m_pPraedia->m_bModified = 1;
}

void DDatiPrint::OnProcessInit()
{
}

void DDatiPrint::OnProcess()
{
    DDatiTable* tree = m_pPraedia ? m_pPraedia->GetTable() : nullptr;
    if (!tree)
        return;
    SectionUse(&m_Dati);
    RowUse(&m_Dati.m_Table);
    std::deque<long> queue;
    long total = 0;
    if (m_lStart) {
        DDatiTable::Item_t* start = tree->Get(m_lStart);
        if (!start)
            return;
        total = 1 + tree->CountAllChildren(start->GetBookmark());
        queue.push_back(m_lStart);
    } else {
        for (DDatiTable::Item_t* root = tree->GetFirst(); root; root = root->GetNext()) {
            total += 1 + tree->CountAllChildren(root->GetBookmark());
            queue.push_back(root->GetId());
        }
    }
    DProgress progress;
    progress.SetTitle(PraediaLoadString(PraediaString::ElaborazioneStampa));
    progress.SetRange(0, int(total));
    progress.SetPos(0);
    auto cancel = [&] {
        if (progress.CheckCancel() && GetPrinter())
            GetPrinter()->ProcessCancel();
    };
    cancel();
    Dati::Table& row = m_Dati.m_Table;
    while (!queue.empty()) {
        const long id = queue.front();
        queue.pop_front();
        DDatiTable::Item_t* item = tree->Get(id);
        if (!item)
            continue;
        if (item->m_nValueType == DDatiTable::typeRow) {
            // The rows and cells of a table are printed with the table item.
            progress.OffsetPos(int(1 + tree->CountAllChildren(item->GetBookmark())));
            cancel();
            continue;
        }
        try {
            tree->MoveItem(item);
            progress.StepIt();
            cancel();
            row.m_Nome.SetData(tree->NameString(id));
            row.m_Prescrizione.SetData(tree->GetDescription());
            RowPrint();
        } catch (const DPCancelException&) {
            throw;
        } catch (const DException& e) {
            DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONERROR);
        }
        std::vector<long> children;
        for (DDatiTable::Item_t* c = item->GetFirstChild(); c; c = c->GetNext())
            children.push_back(c->GetId());
        queue.insert(queue.begin(), children.begin(), children.end());
    }
    progress.SetPos(int(total));
}
