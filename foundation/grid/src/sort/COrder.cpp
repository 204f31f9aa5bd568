#include <lattix/COrder.h>
#include <lattix/LattixDb.h>

#include <kernix/DResourceLanguage.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/LattixStrings.h"

COrder::COrder(const QString& choices, const QString& order, QWidget* parent)
    : QDialog(parent)
    , m_strChoices(choices)
    , m_strOrder(order)
{
    setWindowTitle(LattixLoadString(LattixString::OrderComposeTitle));
    m_pColumns = new QListWidget(this);
    m_pColumns->setObjectName(QStringLiteral("5005"));
    m_pOrdered = new QListWidget(this);
    m_pOrdered->setObjectName(QStringLiteral("5006"));
    m_pAdd = new QPushButton(QStringLiteral(">"), this);
    m_pRemove = new QPushButton(QStringLiteral("<"), this);
    m_pClear = new QPushButton(QStringLiteral("<<"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_pAdd);
    middle->addWidget(m_pRemove);
    middle->addWidget(m_pClear);
    middle->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(LattixLoadString(LattixString::OrderComposeColumns), this), 0, 0);
    grid->addWidget(new QLabel(LattixLoadString(LattixString::OrderComposeOrder), this), 0, 2);
    grid->addWidget(m_pColumns, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_pOrdered, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);

    connect(m_pAdd, &QPushButton::clicked, this, &COrder::OnAdd);
    connect(m_pRemove, &QPushButton::clicked, this, &COrder::OnRemove);
    connect(m_pClear, &QPushButton::clicked, this, &COrder::OnClear);
    connect(m_pColumns, &QListWidget::itemSelectionChanged, this,
        [this] { m_pAdd->setEnabled(m_pColumns->currentItem() != nullptr); });
    connect(m_pOrdered, &QListWidget::itemSelectionChanged, this,
        [this] { m_pRemove->setEnabled(m_pOrdered->currentItem() != nullptr); });
    connect(buttons, &QDialogButtonBox::accepted, this, &COrder::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrder::reject);

    for (QStringView text(m_strChoices); !text.isEmpty();) {
        Element_t element;
        element.title = LattixDb::OrderParser(text);
        element.queryName = LattixDb::OrderParser(text);
        m_elements.push_back(element);
    }
    for (QStringView text(m_strOrder); !text.isEmpty();) {
        const QString name = LattixDb::OrderParser(text);
        const QString direction = LattixDb::OrderParser(text);
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i].used
                || m_elements[i].queryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            m_elements[i].used = 1;
            AddOrdered(int(i), LattixDb::OrderIsDescent(direction) != 0);
            break;
        }
    }
    m_pAdd->setEnabled(false);
    m_pRemove->setEnabled(false);
    m_pClear->setEnabled(m_pOrdered->count() > 0);
    Refill();
}

COrder::~COrder() = default;

QListWidgetItem* COrder::AddOrdered(int index, bool descent)
{
    auto* item = new QListWidgetItem(m_elements[size_t(index)].title, m_pOrdered);
    item->setData(Qt::UserRole, index);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(descent ? Qt::Checked : Qt::Unchecked);
    return item;
}

void COrder::Refill()
{
    const QSignalBlocker block(m_pColumns);
    m_pColumns->clear();
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].used)
            continue;
        auto* item = new QListWidgetItem(m_elements[i].title, m_pColumns);
        item->setData(Qt::UserRole, int(i));
    }
}

void COrder::OnAdd()
{
    QListWidgetItem* item = m_pColumns->currentItem();
    if (!item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    m_elements[size_t(index)].used = 1;
    AddOrdered(index, false);
    delete item;
    m_pAdd->setEnabled(false);
    m_pClear->setEnabled(true);
}

void COrder::OnRemove()
{
    QListWidgetItem* item = m_pOrdered->currentItem();
    if (!item)
        return;
    m_elements[size_t(item->data(Qt::UserRole).toInt())].used = 0;
    delete item;
    Refill();
    m_pAdd->setEnabled(false);
    m_pRemove->setEnabled(false);
    m_pClear->setEnabled(m_pOrdered->count() > 0);
}

void COrder::OnClear()
{
    for (Element_t& element : m_elements)
        element.used = 0;
    m_pOrdered->clear();
    Refill();
    m_pClear->setEnabled(false);
    m_pRemove->setEnabled(false);
    m_pAdd->setEnabled(false);
}

void COrder::accept()
{
    QString order;
    for (int i = 0; i < m_pOrdered->count(); ++i) {
        const QListWidgetItem* item = m_pOrdered->item(i);
        if (i)
            order += u'|';
        order += m_elements[size_t(item->data(Qt::UserRole).toInt())].queryName;
        order += item->checkState() == Qt::Checked ? QStringLiteral("|descent")
                                                   : QStringLiteral("|ascent");
    }
    m_strOrder = order;
    QDialog::accept();
}
