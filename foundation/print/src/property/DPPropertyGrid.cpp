#include <folion/DPPropertyExchange.h>

#include <kernix/DUnit.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include <cmath>

DPPropertyItem::DPPropertyItem(Kind kind, const QString& caption)
    : m_kind(kind)
{
    setText(0, caption);
    if (kind == kindCategory) {
        QFont bold = font(0);
        bold.setBold(true);
        setFont(0, bold);
        setFirstColumnSpanned(true);
        setFlags(Qt::ItemIsEnabled);
    }
    SetReadOnly(false);
}

DPPropertyItem::~DPPropertyItem() = default;

void DPPropertyItem::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    if (m_kind == kindCategory)
        return;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly) {
        if (m_kind == kindBool)
            flags |= Qt::ItemIsUserCheckable;
        else
            flags |= Qt::ItemIsEditable;
    }
    setFlags(flags);
    setForeground(1, readOnly ? QBrush(Qt::gray) : QBrush());
}

void DPPropertyItem::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
}

void DPPropertyItem::SetEntries(const QStringList& entries)
{
    m_entries = entries;
    Refresh();
}

void DPPropertyItem::SetValue(const QVariant& value)
{
    if (m_value != value || !m_value.isValid()) {
        m_value = value;
        Refresh();
    }
}

void DPPropertyItem::EditValue(const QVariant& value)
{
    if (m_value == value)
        return;
    m_value = value;
    m_bChanged = true;
    Refresh();
    if (auto* grid = qobject_cast<DPPropertyGrid*>(treeWidget()))
        Q_EMIT grid->itemValueChanged(this);
}

void DPPropertyItem::OnValueChanged(const QString& text)
{
    EditValue(text);
}

QString DPPropertyItem::GetValueText() const
{
    switch (m_kind) {
    case kindCategory:
    case kindBool:
        return QString();
    case kindTwips:
        // In the user's unit (a centimetre is 568 twips).
        return DUnit::PrintTwips(m_value.toInt(), 2);
    case kindList:
        return m_entries.value(m_value.toInt());
    case kindMultiLine:
        return m_value.toString().replace(QLatin1Char('\n'), QChar(0x00B6));
    default:
        return m_value.toString();
    }
}

void DPPropertyItem::Refresh()
{
    if (m_kind == kindCategory)
        return;
    if (m_kind == kindBool)
        setCheckState(1, m_value.toInt() ? Qt::Checked : Qt::Unchecked);
    else
        setText(1, GetValueText());
}

// Editors chosen by the kind of the item; they write through EditValue so that a
// change is marked only when the value really differs.
class DPPropertyDelegate : public QStyledItemDelegate
{
public:
    explicit DPPropertyDelegate(DPPropertyGrid* grid)
        : QStyledItemDelegate(grid)
        , m_pGrid(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        DPPropertyItem* item = m_pGrid->ItemAt(index);
        if (!item || index.column() != 1 || item->IsReadOnly())
            return nullptr;
        switch (item->GetKind()) {
        case DPPropertyItem::kindCustom: {
            if (item->GetEditFlags() == 2) {
                auto* button = new QPushButton(QStringLiteral("..."), parent);
                connect(
                    button, &QPushButton::clicked, button, [item] { item->OnInplaceButtonDown(); });
                return button;
            }
            if (!item->GetEntries().isEmpty()) {
                auto* combo = new QComboBox(parent);
                combo->setEditable(item->GetEditFlags() == 5);
                combo->addItems(item->GetEntries());
                return combo;
            }
            return new QLineEdit(parent);
        }
        case DPPropertyItem::kindText:
            return new QLineEdit(parent);
        case DPPropertyItem::kindMultiLine:
            return new QPlainTextEdit(parent);
        case DPPropertyItem::kindInteger: {
            auto* spin = new QSpinBox(parent);
            spin->setRange(item->GetMinimum(), item->GetMaximum());
            return spin;
        }
        case DPPropertyItem::kindTwips: {
            // A length typed in the user's unit, or with another unit's symbol.
            auto* line = new QLineEdit(parent);
            line->setProperty("twips", true);
            return line;
        }
        case DPPropertyItem::kindList: {
            auto* combo = new QComboBox(parent);
            combo->addItems(item->GetEntries());
            return combo;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        DPPropertyItem* item = m_pGrid->ItemAt(index);
        if (!item)
            return;
        if (item->GetKind() == DPPropertyItem::kindCustom) {
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setText(item->GetValueText());
            else if (auto* combo = qobject_cast<QComboBox*>(editor))
                combo->setCurrentText(item->GetValueText());
            return;
        }
        const QVariant value = item->GetValue();
        if (item->GetKind() == DPPropertyItem::kindTwips) {
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setText(item->GetValueText());
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(value.toString());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
            text->setPlainText(value.toString());
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(value.toInt());
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(value.toInt());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        DPPropertyItem* item = m_pGrid->ItemAt(index);
        if (!item)
            return;
        if (item->GetKind() == DPPropertyItem::kindCustom) {
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                if (line->text() != item->GetValueText())
                    item->OnValueChanged(line->text());
            } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                if (combo->currentText() != item->GetValueText())
                    item->OnValueChanged(combo->currentText());
            }
            return;
        }
        if (item->GetKind() == DPPropertyItem::kindTwips) {
            long twips = 0;
            auto* line = qobject_cast<QLineEdit*>(editor);
            // A text that is not a measurement is refused: the value stays.
            if (line && DUnit::ParseMeasurement(line->text(), twips))
                item->EditValue(static_cast<int>(
                    std::clamp(twips, long(item->GetMinimum()), long(item->GetMaximum()))));
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            item->EditValue(line->text());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
            item->EditValue(text->toPlainText());
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            item->EditValue(spin->value());
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            item->EditValue(combo->currentIndex());
    }

    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QRect rect = option.rect;
        if (qobject_cast<QPlainTextEdit*>(editor))
            rect.setHeight(rect.height() * 4);
        editor->setGeometry(rect);
    }

private:
    DPPropertyGrid* m_pGrid;
};

DPPropertyGrid::DPPropertyGrid(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    header()->hide();
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegate(new DPPropertyDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &DPPropertyGrid::OnItemChanged);
}

DPPropertyGrid::~DPPropertyGrid() = default;

DPPropertyItem* DPPropertyGrid::FindCategory(const QString& caption) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* item = static_cast<DPPropertyItem*>(topLevelItem(i));
        if (item->GetCaption() == caption)
            return item;
    }
    return nullptr;
}

DPPropertyItem* DPPropertyGrid::FindItem(DPPropertyItem* category, const QString& caption) const
{
    if (!category)
        return nullptr;
    for (int i = 0; i < category->childCount(); ++i) {
        auto* item = static_cast<DPPropertyItem*>(category->child(i));
        if (item->GetCaption() == caption)
            return item;
    }
    return nullptr;
}

DPPropertyItem* DPPropertyGrid::FindItem(const QString& category, const QString& caption) const
{
    return FindItem(FindCategory(category), caption);
}

DPPropertyItem* DPPropertyGrid::ItemAt(const QModelIndex& index) const
{
    return static_cast<DPPropertyItem*>(itemFromIndex(index));
}

void DPPropertyGrid::SetDividerPosition(double share)
{
    m_dDivider = share;
    setColumnWidth(0, static_cast<int>(viewport()->width() * m_dDivider));
}

bool DPPropertyGrid::IsChanged() const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j)
            if (static_cast<DPPropertyItem*>(category->child(j))->IsChanged())
                return true;
    }
    return false;
}

void DPPropertyGrid::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    setColumnWidth(0, static_cast<int>(viewport()->width() * m_dDivider));
}

void DPPropertyGrid::OnItemChanged(QTreeWidgetItem* changed, int column)
{
    auto* item = static_cast<DPPropertyItem*>(changed);
    if (column != 1 || item->GetKind() != DPPropertyItem::kindBool)
        return;
    // Refresh sets the check state from the value, so only a click differs here.
    const int checked = item->checkState(1) == Qt::Checked ? 1 : 0;
    if (checked != item->GetValue().toInt())
        item->EditValue(checked);
}
