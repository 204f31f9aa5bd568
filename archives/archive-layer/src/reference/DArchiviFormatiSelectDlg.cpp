#include <archivi/DArchiviFormatiSelectDlg.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviFormat.h>

#include <kernix/DDateSelect.h>
#include <kernix/DNumberSelect.h>

#include <lattix/DGStaticData.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataRow.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rows are neither added, removed nor moved, and cells are not typed into.
constexpr unsigned noEditing = 0x400F;

DArchiviFormatiSelectGrid::Picker& picker()
{
    static DArchiviFormatiSelectGrid::Picker p;
    return p;
}

} // namespace

void DArchiviFormatiSelectGrid::SetPicker(Picker p)
{
    picker() = std::move(p);
}

DArchiviFormatiSelectGrid::DArchiviFormatiSelectGrid(QWidget* parent)
    : Lattix(parent)
{
    ColAdd(colNome, ArchiviLoadString(15113), 100);
    ColAdd(colFormato, ArchiviLoadString(15114), 105);
    ColSetAutoResize(true);
    RowResetAttrib(noEditing);
    RowResetDefaultAttrib(noEditing);
}

DArchiviFormatiSelectGrid::~DArchiviFormatiSelectGrid() = default;

void DArchiviFormatiSelectGrid::Load(const QList<int>& types, std::array<QString, 34>* formats)
{
    m_types = types;
    m_pFormats = formats;
    DataRowRemoveAll();
    LattixDataRow* last = nullptr;
    for (int i = 0; i < m_types.size(); ++i) {
        last = DataRowAdd(last, nullptr);
        last->SetId(i);
    }
    DataRowLoad(RowGetDefaultAttrib(), 0);
}

int DArchiviFormatiSelectGrid::TypeOfRow(int row) const
{
    const LattixDataRow* dataRow = RowIsNull(row) ? nullptr : DataRowGet(row);
    if (!dataRow || dataRow->IsNull())
        return -1;
    const long index = dataRow->GetId();
    return index >= 0 && index < m_types.size() ? m_types.at(int(index)) : -1;
}

void DArchiviFormatiSelectGrid::DataExchange(LattixData& data)
{
    const int type = TypeOfRow(data.GetRow());
    if (type < 0 || !m_pFormats)
        return;
    if (data.GetColumnId() == colNome) {
        DGStaticData(data, DArchiviFormat::GetFormatName(type));
    } else if (data.GetColumnId() == colFormato) {
        if (data.GetType() == LattixData::typeButtonType) {
            data.SetButtonType(1);
            return;
        }
        DGStaticData(data, (*m_pFormats)[size_t(type)]);
    }
}

bool DArchiviFormatiSelectGrid::EditFormat(int row)
{
    const int type = TypeOfRow(row);
    if (type < 0 || !m_pFormats)
        return false;
    QString format = (*m_pFormats)[size_t(type)];
    bool confirmed = false;
    if (picker())
        confirmed = picker()(this, type, format);
    else if (DArchiviFormat::IsFormatNumber(type))
        confirmed = DNumberSelect(this, format) != 0;
    else
        confirmed = DDateSelect(this, format) != 0;
    if (!confirmed || format.isEmpty() || format == (*m_pFormats)[size_t(type)])
        return false;
    (*m_pFormats)[size_t(type)] = format;
    viewport()->update();
    return true;
}

int DArchiviFormatiSelectGrid::OnCellLDblClick(int row, int col)
{
    if (col != NoIndex && ColGetId(col) == colFormato) {
        EditFormat(row);
        return 1;
    }
    return Lattix::OnCellLDblClick(row, col);
}

long DArchiviFormatiSelectGrid::OnEditEvent(unsigned code, unsigned flags, long value)
{
    const int col = ColGetPosition();
    if (col != NoIndex && ColGetId(col) == colFormato) {
        EditFormat(RowGetPosition());
        return 1;
    }
    return Lattix::OnEditEvent(code, flags, value);
}

DArchiviFormatiSelectDlg::DArchiviFormatiSelectDlg(const DExist& types, QWidget* parent)
    : QDialog(parent)
{
    for (int type = 0; type < DArchiviFormat::formatTypes; ++type)
        if (types.Get(type))
            m_types << type;
    setWindowTitle(ArchiviLoadString(15905));
    setSizeGripEnabled(true);
    m_pGrid = new DArchiviFormatiSelectGrid(this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(buttons);
    resize(540, 290);
}

DArchiviFormatiSelectDlg::~DArchiviFormatiSelectDlg() = default;

void DArchiviFormatiSelectDlg::Load()
{
    m_pGrid->Load(m_types, &m_aFormat);
}
