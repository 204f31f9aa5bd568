#include <archivi/DFilterDialog.h>

#include <archivi/Archivi.h>
#include <archivi/DFilterView.h>

#include "FilterInternal.h"

#include <kernix/DMenu.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DResourceLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QQueue>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace archivi_filters;

namespace {

void fillChoices(QComboBox* combo)
{
    combo->clear();
    combo->addItem(DFilterItem::s_lpszEmpty());
    combo->addItem(DFilterItem::s_lpszNull());
}

// The common part of the exchanges: false when saving and the text is a value
// to read (then `text` holds it).
template <typename W, typename R>
bool exchange(bool save, QComboBox* combo, int& empty, int& applied, W write, R read)
{
    if (!save) {
        fillChoices(combo);
        if (!applied)
            combo->setCurrentIndex(0);
        else if (empty)
            combo->setCurrentIndex(1);
        else {
            combo->setCurrentIndex(-1);
            combo->setEditText(write());
        }
        return true;
    }
    const int index = combo->currentIndex();
    const QString text = combo->currentText();
    const bool typed = index < 0 || combo->itemText(index) != text;
    if ((!typed && index == 0) || text.isEmpty()) {
        applied = 0;
        empty = 1;
        read(QString(), true);
        return true;
    }
    if (!typed && index == 1) {
        applied = 1;
        empty = 1;
        read(QString(), true);
        return true;
    }
    if (!read(text, false)) {
        combo->setFocus();
        return false;
    }
    applied = 1;
    empty = 0;
    return true;
}

} // namespace

bool DDX_DFilterNumber(
    bool save, QComboBox* combo, double& value, int& empty, int& applied, const QString& format)
{
    return exchange(
        save, combo, empty, applied,
        [&] {
            QString text;
            DNumberEdit(value, format, text);
            return text;
        },
        [&](const QString& text, bool reset) {
            if (reset) {
                value = 0;
                return true;
            }
            double v = 0;
            if (!DNumberEdit(text, format, v)) {
                DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
                return false;
            }
            value = v;
            return true;
        });
}

bool DDX_DFilterNumberLong(bool save, QComboBox* combo, long& value, int& empty, int& applied)
{
    return exchange(
        save, combo, empty, applied, [&] { return QString::number(value); },
        [&](const QString& text, bool reset) {
            if (reset) {
                value = 0;
                return true;
            }
            int32_t v = 0;
            if (!DNumberLong(text, v)) {
                DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
                return false;
            }
            value = v;
            return true;
        });
}

bool DDX_DFilterDate(
    bool save, QComboBox* combo, DTime& time, int& empty, int& applied, const QString& format)
{
    return exchange(
        save, combo, empty, applied,
        [&] {
            QString text;
            DDateEdit(time, format, text);
            return text;
        },
        [&](const QString& text, bool reset) {
            if (reset) {
                time = DTime();
                return true;
            }
            CDate date;
            if (!DDateEdit(text, format, date) || date.GetStatus() != CDate::valid) {
                DResourceLanguage::MessageBoxA(
                    DDateMessage(format), DMB::OK | DMB::ICONEXCLAMATION);
                return false;
            }
            time = DTime::FromLocal(date.GetYear(), date.GetMonth(), date.GetDay());
            return true;
        });
}

bool DDX_DFilterText(bool save, QComboBox* combo, QString& text, int& applied)
{
    if (!save) {
        fillChoices(combo);
        if (!applied)
            combo->setCurrentIndex(0);
        else if (text.isEmpty())
            combo->setCurrentIndex(1);
        else {
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        }
        return true;
    }
    const int index = combo->currentIndex();
    const QString typed = combo->currentText();
    const bool isChoice = index >= 0 && combo->itemText(index) == typed;
    if ((isChoice && index == 0) || typed.isEmpty()) {
        applied = 0;
        text.clear();
    } else if (isChoice && index == 1) {
        applied = 1;
        text.clear();
    } else {
        applied = 1;
        text = typed;
    }
    return true;
}

// ---- the base ----

DFilterDialog::DFilterDialog(DFilterItem* item, QWidget* parent)
    : QWidget(parent)
    , m_pItem(item)
{
    setContentsMargins(25, 5, 0, 0);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    if (item)
        item->SetDialog(this);
}

DFilterDialog::~DFilterDialog()
{
    if (m_pItem && m_pItem->GetDialog() == this)
        m_pItem->SetDialog(nullptr);
}

QPushButton* DFilterDialog::AddButtons(QBoxLayout* layout, bool apply)
{
    if (apply) {
        m_pApply = new QPushButton(QStringLiteral("✓"), this);
        m_pApply->setObjectName(QStringLiteral("apply"));
        m_pApply->setFixedSize(21, 21);
        m_pApply->setDefault(true);
        connect(m_pApply, &QPushButton::clicked, this, &DFilterDialog::OnCmdFilterUpdate);
        layout->addWidget(m_pApply);
    }
    m_pReset = new QPushButton(QStringLiteral("✗"), this);
    m_pReset->setObjectName(QStringLiteral("reset"));
    m_pReset->setFixedSize(21, 21);
    connect(m_pReset, &QPushButton::clicked, this, &DFilterDialog::OnCmdFilterReset);
    layout->addWidget(m_pReset);
    return m_pReset;
}

bool DFilterDialog::UpdateData(bool)
{
    return true;
}

bool DFilterDialog::event(QEvent* event)
{
    if (event->type() == DMenuCommandEvent::EventType()) {
        const unsigned id = static_cast<DMenuCommandEvent*>(event)->GetId();
        if (id == DFilterView::cmdFilterChange) {
            OnCmdFilterUpdate();
            return true;
        }
        if (id == DFilterView::cmdFilterReset) {
            OnCmdFilterReset();
            return true;
        }
    }
    return QWidget::event(event);
}

void DFilterDialog::ClosePopups()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->close();
}

void DFilterDialog::OnFilterChange()
{
    if (m_pItem)
        m_pItem->OnFilterChange();
}

void DFilterDialog::OnFilterReset()
{
    ClosePopups();
    if (m_pItem)
        m_pItem->OnFilterReset();
    UpdateData(false);
    OnFilterChange();
}

void DFilterDialog::OnCmdFilterUpdate()
{
    if (!UpdateData(true))
        return;
    ClosePopups();
    OnFilterChange();
}

void DFilterDialog::OnCmdFilterReset()
{
    OnFilterReset();
}

// ---- single-value dialogs ----

DFilterDialogSingle::DFilterDialogSingle(DFilterItem* item, bool useCase, QWidget* parent)
    : DFilterDialog(item, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("value"));
    m_pCombo->setEditable(true);
    row->addWidget(m_pCombo, 1);
    AddButtons(row, true);
    layout->addLayout(row);
    if (useCase) {
        m_pCase = new QCheckBox(QStringLiteral("M&aiuscole/minuscole"), this);
        m_pCase->setObjectName(QStringLiteral("case"));
        layout->addWidget(m_pCase);
    }
}

DFilterDialogSingle::~DFilterDialogSingle() = default;

DFilterDialogNumber::DFilterDialogNumber(DFilterNumber* item, QWidget* parent)
    : DFilterDialogSingle(item, false, parent)
{
    UpdateData(false);
}

QWidget* DFilterDialogNumber::Create(DFilterNumber* item, QWidget* parent)
{
    return new DFilterDialogNumber(item, parent);
}

bool DFilterDialogNumber::UpdateData(bool save)
{
    auto* item = static_cast<DFilterNumber*>(GetItem());
    DFilterNumberData* data = item->GetFilterData();
    DFilterNumberData copy = *data;
    if (!DDX_DFilterNumber(
            save, m_pCombo, copy.m_dValue, copy.m_bNull, copy.m_bApplied, item->GetFormat()))
        return false;
    *data = copy;
    m_pReset->setEnabled(data->m_bApplied);
    if (save)
        item->LoadData();
    return true;
}

DFilterDialogNumberLong::DFilterDialogNumberLong(DFilterNumberLong* item, QWidget* parent)
    : DFilterDialogSingle(item, false, parent)
{
    UpdateData(false);
}

QWidget* DFilterDialogNumberLong::Create(DFilterNumberLong* item, QWidget* parent)
{
    return new DFilterDialogNumberLong(item, parent);
}

bool DFilterDialogNumberLong::UpdateData(bool save)
{
    auto* item = static_cast<DFilterNumberLong*>(GetItem());
    DFilterNumberLongData* data = item->GetFilterData();
    DFilterNumberLongData copy = *data;
    if (!DDX_DFilterNumberLong(save, m_pCombo, copy.m_nValue, copy.m_bNull, copy.m_bApplied))
        return false;
    *data = copy;
    m_pReset->setEnabled(data->m_bApplied);
    if (save)
        item->LoadData();
    return true;
}

DFilterDialogDate::DFilterDialogDate(DFilterDate* item, QWidget* parent)
    : DFilterDialogSingle(item, false, parent)
{
    UpdateData(false);
}

QWidget* DFilterDialogDate::Create(DFilterDate* item, QWidget* parent)
{
    return new DFilterDialogDate(item, parent);
}

bool DFilterDialogDate::UpdateData(bool save)
{
    auto* item = static_cast<DFilterDate*>(GetItem());
    DFilterDateData* data = item->GetFilterData();
    DFilterDateData copy = *data;
    if (!DDX_DFilterDate(
            save, m_pCombo, copy.m_time, copy.m_bNull, copy.m_bApplied, item->GetFormat()))
        return false;
    *data = copy;
    m_pReset->setEnabled(data->m_bApplied);
    if (save)
        item->LoadData();
    return true;
}

DFilterDialogText::DFilterDialogText(DFilterText* item, QWidget* parent)
    : DFilterDialogSingle(item, item->GetUseCase() != 0, parent)
{
    UpdateData(false);
}

QWidget* DFilterDialogText::Create(DFilterText* item, QWidget* parent)
{
    return new DFilterDialogText(item, parent);
}

bool DFilterDialogText::UpdateData(bool save)
{
    auto* item = static_cast<DFilterText*>(GetItem());
    DFilterTextData* data = item->GetFilterData();
    QString text = data->GetText();
    int applied = data->m_bApplied;
    DDX_DFilterText(save, m_pCombo, text, applied);
    if (save) {
        data->m_bApplied = applied;
        data->SetText(text);
        if (m_pCase)
            data->SetCase(m_pCase->isChecked() ? 1 : 0);
        item->LoadData();
    } else if (m_pCase) {
        m_pCase->setChecked(data->GetCase() != 0);
    }
    m_pReset->setEnabled(data->m_bApplied);
    return true;
}

// ---- range dialogs ----

DFilterDialogNumberRange::DFilterDialogNumberRange(DFilterNumberRange* item, QWidget* parent)
    : DFilterDialog(item, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pRange = new QCheckBox(ArchiviLoadString(strIntervallo), this);
    m_pRange->setObjectName(QStringLiteral("range"));
    top->addWidget(m_pRange, 1);
    AddButtons(top, true);
    layout->addLayout(top);
    auto* from = new QHBoxLayout;
    m_pFromLabel = new QLabel(QStringLiteral("Da:"), this);
    m_pFrom = new QComboBox(this);
    m_pFrom->setObjectName(QStringLiteral("from"));
    m_pFrom->setEditable(true);
    from->addWidget(m_pFromLabel);
    from->addWidget(m_pFrom, 1);
    layout->addLayout(from);
    auto* to = new QHBoxLayout;
    m_pToLabel = new QLabel(QStringLiteral("A:"), this);
    m_pTo = new QComboBox(this);
    m_pTo->setObjectName(QStringLiteral("to"));
    m_pTo->setEditable(true);
    to->addWidget(m_pToLabel);
    to->addWidget(m_pTo, 1);
    layout->addLayout(to);
    connect(m_pRange, &QCheckBox::clicked, this, &DFilterDialogNumberRange::OnRange);
    if (auto* data = dynamic_cast<DFilterNumberRangeData*>(item->GetFilterDataInternal()))
        m_pRange->setChecked(data->m_bRange != 0);
    if (!dynamic_cast<DFilterNumberLongRange*>(item)) {
        UpdateData(false);
        OnRange();
    }
}

QWidget* DFilterDialogNumberRange::Create(DFilterNumberRange* item, QWidget* parent)
{
    return new DFilterDialogNumberRange(item, parent);
}

void DFilterDialogNumberRange::OnRange()
{
    const bool range = m_pRange->isChecked();
    DFilterItemData* data = GetItem()->GetFilterDataInternal();
    if (auto* d = dynamic_cast<DFilterNumberRangeData*>(data))
        d->m_bRange = range;
    else if (auto* l = dynamic_cast<DFilterNumberLongRangeData*>(data))
        l->m_bRange = range;
    m_pTo->setEnabled(range);
    if (!range)
        m_pTo->setCurrentIndex(0);
    m_pFromLabel->setVisible(range);
    m_pTo->setVisible(range);
    m_pToLabel->setVisible(range);
    GetItem()->LoadData();
}

bool DFilterDialogNumberRange::UpdateData(bool save)
{
    auto* item = static_cast<DFilterNumberRange*>(GetItem());
    DFilterNumberRangeData* data = item->GetFilterData();
    DFilterNumberRangeData copy = *data;
    int applied1 = copy.m_bApplied;
    int applied2 = copy.m_bApplied;
    if (!DDX_DFilterNumber(
            save, m_pFrom, copy.m_dFrom, copy.m_bFromNull, applied1, item->GetFormat()))
        return false;
    if (copy.m_bRange) {
        if (!DDX_DFilterNumber(
                save, m_pTo, copy.m_dTo, copy.m_bToNull, applied2, item->GetFormat()))
            return false;
    } else {
        double none = 0;
        int empty = 1;
        int notApplied = 0;
        DDX_DFilterNumber(false, m_pTo, none, empty, notApplied, item->GetFormat());
    }
    if (save) {
        if (!copy.m_bRange) {
            copy.m_dTo = copy.m_dFrom;
            copy.m_bToNull = copy.m_bFromNull;
            applied2 = 0;
        }
        copy.m_bApplied = applied1 || applied2;
        *data = copy;
        item->LoadData();
    }
    m_pReset->setEnabled(data->m_bApplied);
    return true;
}

DFilterDialogNumberLongRange::DFilterDialogNumberLongRange(
    DFilterNumberLongRange* item, QWidget* parent)
    : DFilterDialogNumberRange(item, parent)
{
    UpdateData(false);
    OnRange();
}

QWidget* DFilterDialogNumberLongRange::Create(DFilterNumberLongRange* item, QWidget* parent)
{
    return new DFilterDialogNumberLongRange(item, parent);
}

bool DFilterDialogNumberLongRange::UpdateData(bool save)
{
    auto* item = static_cast<DFilterNumberLongRange*>(GetItem());
    DFilterNumberLongRangeData* data = item->GetFilterData();
    DFilterNumberLongRangeData copy = *data;
    int applied1 = copy.m_bApplied;
    int applied2 = copy.m_bApplied;
    if (!DDX_DFilterNumberLong(save, m_pFrom, copy.m_nFrom, copy.m_bFromNull, applied1))
        return false;
    if (copy.m_bRange) {
        if (!DDX_DFilterNumberLong(save, m_pTo, copy.m_nTo, copy.m_bToNull, applied2))
            return false;
    } else {
        long none = 0;
        int empty = 1;
        int notApplied = 0;
        DDX_DFilterNumberLong(false, m_pTo, none, empty, notApplied);
    }
    if (save) {
        if (!copy.m_bRange) {
            copy.m_nTo = copy.m_nFrom;
            copy.m_bToNull = copy.m_bFromNull;
            applied2 = 0;
        }
        copy.m_bApplied = applied1 || applied2;
        *data = copy;
        item->LoadData();
    }
    m_pReset->setEnabled(data->m_bApplied);
    return true;
}

// ---- tree dialog ----

DFilterDialogTree::DFilterDialogTree(DFilterTree* item, QWidget* parent)
    : DFilterDialog(item, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("tree"));
    m_pTree->setHeaderHidden(true);
    layout->addWidget(m_pTree, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    AddButtons(row, false);
    layout->addLayout(row);
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* copy, int) {
        if (!m_bLoading)
            OnClick(copy);
    });
    UpdateData(false);
}

QWidget* DFilterDialogTree::Create(DFilterTree* item, QWidget* parent)
{
    return new DFilterDialogTree(item, parent);
}

bool DFilterDialogTree::UpdateData(bool save)
{
    if (save)
        return true;
    auto* item = static_cast<DFilterTree*>(GetItem());
    DFilterView* view = item->GetView();
    m_bLoading = true;
    m_pTree->clear();
    if (view && item->GetRootItem()) {
        // Breadth first, level by level, keeping the parents.
        QQueue<QPair<QTreeWidgetItem*, QTreeWidgetItem*>> queue;
        queue.enqueue({item->GetRootItem(), nullptr});
        while (!queue.isEmpty()) {
            const auto [paneItem, copyParent] = queue.dequeue();
            for (int c = 0; c < paneItem->childCount(); ++c) {
                QTreeWidgetItem* child = paneItem->child(c);
                auto* copy
                    = copyParent ? new QTreeWidgetItem(copyParent) : new QTreeWidgetItem(m_pTree);
                copy->setText(0, child->text(0));
                copy->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(child)));
                copy->setFlags(copy->flags() | Qt::ItemIsUserCheckable);
                copy->setCheckState(0,
                    item->GetFilterData()->Get(DFilterView::GetItemData(child)) ? Qt::Checked
                                                                                : Qt::Unchecked);
                queue.enqueue({child, copy});
            }
        }
        m_pTree->expandAll();
    }
    m_bLoading = false;
    SetTreeItemColor();
    return true;
}

void DFilterDialogTree::OnClick(QTreeWidgetItem* copy)
{
    auto* item = static_cast<DFilterTree*>(GetItem());
    DFilterView* view = item->GetView();
    const bool checked = copy->checkState(0) == Qt::Checked;
    m_bLoading = true;
    QList<QTreeWidgetItem*> stack {copy};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* c = stack.takeLast();
        auto* paneItem = static_cast<QTreeWidgetItem*>(c->data(0, Qt::UserRole).value<void*>());
        const long id = DFilterView::GetItemData(paneItem);
        if (item->OnCheckSelect(paneItem, id)) {
            if (checked)
                item->GetFilterData()->Set(id);
            else
                item->GetFilterData()->Remove(id);
            c->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            if (view)
                view->SetCheck(paneItem, checked);
        } else {
            c->setCheckState(0, Qt::Unchecked);
            if (view)
                view->SetCheck(paneItem, 0);
        }
        for (int i = c->childCount() - 1; i >= 0; --i)
            stack << c->child(i);
    }
    m_bLoading = false;
    SetTreeItemColor();
    item->SetTreeItemColor();
    item->OnFilterChange();
}

void DFilterDialogTree::SetTreeItemColor()
{
    bool any = false;
    m_bLoading = true;
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        stack << m_pTree->topLevelItem(i);
    QList<QTreeWidgetItem*> checked;
    while (!stack.isEmpty()) {
        QTreeWidgetItem* c = stack.takeLast();
        c->setForeground(0, palette().color(QPalette::WindowText));
        if (c->checkState(0) == Qt::Checked)
            checked << c;
        for (int i = 0; i < c->childCount(); ++i)
            stack << c->child(i);
    }
    for (QTreeWidgetItem* c : checked) {
        any = true;
        for (QTreeWidgetItem* i = c; i; i = i->parent())
            i->setForeground(0, QColor(255, 0, 0));
    }
    m_pReset->setEnabled(any);
    m_bLoading = false;
}
