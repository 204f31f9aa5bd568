#include <lattix/DGCtrlCombo.h>
#include <lattix/LattixCore.h>

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <functional>

namespace {

QString ShownText(const QString& item)
{
    qsizetype start = 0;
    while (start < item.size() && item.at(start) == QLatin1Char('\t'))
        ++start;
    QString text = item.mid(start);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end >= 0 ? text.left(end) : text;
}

} // namespace

DGCtrlCombo::LattixEditCreateDGCtrlCombo DGCtrlCombo::s_create;

LattixEdit* DGCtrlCombo::LattixEditCreateDGCtrlCombo::Create(LattixCore* grid)
{
    auto* combo = new DGCtrlCombo;
    combo->EditCreate(grid, GetNumber());
    return combo;
}

DGCtrlCombo::DGCtrlCombo()
{
    setMaxVisibleItems(std::max(10, maxVisibleItems()));
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_bLoading || !m_pGrid || m_pGrid->GetCurrentEdit() != this)
            return;
        // The column may refuse the choice: the last accepted one comes back.
        if (m_pGrid->OnEditEvent(1, static_cast<unsigned>(index), 0) != 0) {
            m_bLoading = true;
            setCurrentIndex(m_nLastSelection);
            m_bLoading = false;
            return;
        }
        m_nLastSelection = index;
        m_pGrid->SetEditModify(1);
    });
}

DGCtrlCombo::~DGCtrlCombo() = default;

DGCtrlCombo* DGCtrlCombo::Get(LattixCore* grid)
{
    return static_cast<DGCtrlCombo*>(grid->GetEdit(s_create));
}

void DGCtrlCombo::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
    setFont(grid->GetGridFont());
}

void DGCtrlCombo::EditShow(QRect cell)
{
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlCombo::EditHide()
{
    hidePopup();
    hide();
}

QWidget* DGCtrlCombo::EditWindow()
{
    return this;
}

void DGCtrlCombo::SetItems(const QStringList& items, bool tree)
{
    m_bLoading = true;
    m_items = items;
    clear();
    for (const QString& item : items) {
        if (!tree) {
            addItem(ShownText(item));
            continue;
        }
        int level = 0;
        while (level < item.size() && item.at(level) == QLatin1Char('\t'))
            ++level;
        addItem(QString(level * 3, QLatin1Char(' ')) + ShownText(item));
    }
    m_bLoading = false;
}

void DGCtrlCombo::SetCurSel(int index)
{
    m_bLoading = true;
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    m_nLastSelection = currentIndex();
    m_bLoading = false;
}

QString DGCtrlCombo::GetLBText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : QString();
}

void DGCtrlCombo::ComboPaint(LattixData& data, const QString& text)
{
    QPainter* dc = data.GetDrawDC();
    const QRect rect = *data.GetDrawRect();
    dc->fillRect(rect, QColor::fromRgb(data.GetBackColor()));
    dc->setPen(QColor::fromRgb(data.GetForeColor()));
    dc->setFont(data.GetGrid()->GetGridFont());
    dc->drawText(rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ShownText(text));
    data.SetDrawDone();
}

// ---- Cell handlers -----------------------------------------------------------------------------

void DGComboList(LattixData& data, const QStringList& items, bool tree)
{
    if (data.GetType() == LattixData::typeEditBegin)
        DGCtrlCombo::Get(data.GetGrid())->SetItems(items, tree);
}

namespace {

// The common part; count is the number of items the index may choose from and
// text the chosen item's.
void ComboData(LattixData& data, int& index, int count, const QString& text, bool textForm,
    const std::function<void()>& loadItems)
{
    const bool valid = !data.IsNull() && index >= 0 && index < count;
    const QString shown = valid || textForm ? text : QString();
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        if (data.GetDrawDC())
            DGCtrlCombo::ComboPaint(data, shown);
        break;
    case LattixData::typeCursor:
        data.SetCursor(Qt::ArrowCursor);
        break;
    case LattixData::typeEditBegin: {
        DGCtrlCombo* combo = DGCtrlCombo::Get(data.GetGrid());
        if (loadItems)
            loadItems();
        combo->SetCurSel(valid ? index : -1);
        data.SetEdit(combo);
        break;
    }
    case LattixData::typeEditSave: {
        const int chosen = DGCtrlCombo::Get(data.GetGrid())->GetCurSel();
        if (chosen != index || data.IsNull() != (chosen < 0)) {
            index = chosen;
            data.SetModify(1);
        }
        data.SetNull(index < 0);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(static_cast<long>(valid ? index : -1));
        break;
    case LattixData::typeClipboardRead: {
        long pasted = -1;
        if (!data.ClipboardRead(pasted))
            break;
        // Outside data: an index that is no item of the list is no choice.
        if (data.IsNull() || pasted < 0 || pasted >= count)
            pasted = -1;
        index = static_cast<int>(pasted);
        data.SetNull(index < 0);
        data.SetModify(1);
        break;
    }
    case LattixData::typeTooltipHitTest:
        if (!shown.isEmpty() && data.GetTooltipRect()) {
            const bool lines
                = shown.contains(QLatin1Char('\r')) || shown.contains(QLatin1Char('\n'));
            const int width
                = QFontMetrics(data.GetGrid()->GetGridFont()).horizontalAdvance(shown.trimmed());
            if (lines || width > data.GetTooltipRect()->width() - 2)
                data.ShowTooltip();
        }
        break;
    case LattixData::typeTooltipText:
        if (!shown.isEmpty())
            data.SetTooltipText(shown.trimmed());
        break;
    case LattixData::typeOrderValue:
        if (textForm)
            data.SetOrderValue(text);
        else if (valid)
            data.SetOrderValue(static_cast<long>(index));
        break;
    default:
        break;
    }
}

} // namespace

void DGComboData(LattixData& data, const QStringList& items, int& index, bool tree)
{
    const QString text = index >= 0 && index < items.size() ? items.at(index) : QString();
    ComboData(data, index, static_cast<int>(items.size()), text, false,
        [&] { DGCtrlCombo::Get(data.GetGrid())->SetItems(items, tree); });
}

void DGComboData(LattixData& data, int& index)
{
    DGCtrlCombo* combo = DGCtrlCombo::Get(data.GetGrid());
    ComboData(data, index, combo->count(), combo->GetLBText(index), false, nullptr);
}

void DGComboData(LattixData& data, int& index, const QString& text)
{
    DGCtrlCombo* combo = DGCtrlCombo::Get(data.GetGrid());
    ComboData(data, index, combo->count(), text, true, nullptr);
}
