#include <archivi/FolionWizard.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DResourceLanguage.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The rows of the sources: window background, the selected row in the
// selection colours, the picture at 5 pixels from the left and the text at 25,
// both centred in the height.
class SourceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            const QRect box(option.rect.left() + 5, option.rect.center().y() - 8, 16, 16);
            icon.paint(painter, box);
        }
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        const QRect text = option.rect.adjusted(25, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 20));
        size.setWidth(size.width() + 25);
        return size;
    }
};

QPixmap glyph(const QColor& colour, int shape)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    switch (shape) {
    case 0: // an open folder
        painter.drawRect(1, 5, 13, 9);
        painter.drawLine(1, 5, 4, 2);
        painter.drawLine(4, 2, 8, 2);
        break;
    case 1: // a closed folder
        painter.drawRect(1, 4, 13, 10);
        break;
    case 2: // a page
        painter.drawRect(3, 1, 10, 14);
        break;
    default: // a dot
        painter.drawEllipse(QPoint(8, 8), 5, 5);
        break;
    }
    return pixmap;
}

} // namespace

FolionWizard::FolionWizard(DArchivi* archive, bool valuesOnly, QWidget* parent)
    : QDialog(parent)
    , m_pArchivio(archive)
    , m_bValuesOnly(valuesOnly)
    , m_pCombo(new QComboBox(this))
    , m_pTree(new QTreeWidget(this))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("FolionWizard"));
    setWindowTitle(ArchiviLoadString(15709));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pCombo->setObjectName(QStringLiteral("Programma"));
    m_pCombo->setItemDelegate(new SourceDelegate(m_pCombo));
    form->addRow(new QLabel(ArchiviLoadString(15710), this), m_pCombo);
    layout->addLayout(form);
    // The tree grows with the dialog; the buttons keep to the right edge.
    m_pTree->setObjectName(QStringLiteral("Comandi"));
    m_pTree->setHeaderHidden(true);
    layout->addWidget(m_pTree, 1);
    DResourceLanguage::SetPropertySheetText(m_pButtons);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &FolionWizard::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_pCombo->addItem(SourceImage(sourceStampa), ArchiviLoadString(15380), int(sourceStampa));
    m_pCombo->addItem(
        SourceImage(sourceDatiGenerali), ArchiviLoadString(15443), int(sourceDatiGenerali));
    int current = -1;
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        DArchiviPrintCommands_t scratch;
        create->PrintCommand(archive, scratch, create->GetPrint());
        if (scratch.isEmpty())
            continue;
        m_pCombo->addItem(SourceImage(create->GetType()), create->GetName(), create->GetType());
        if (archive && archive->GetType() == create->GetType())
            current = m_pCombo->count() - 1;
    }
    m_pCombo->setCurrentIndex(current);
    if (current >= 0)
        Fill(m_pCombo->itemData(current).toInt());
    else
        OnSelChangedTree();

    connect(m_pCombo, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeCombo(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedTree(); });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { OnDblClickTree(item); });
    connect(m_pTree, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { OnExpanded(item, true); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { OnExpanded(item, false); });
    resize(360, 420);
}

FolionWizard::~FolionWizard() = default;

QIcon FolionWizard::KindImage(int image)
{
    static const QColor colours[] = {QColor(230, 190, 80), QColor(230, 190, 80), QColor(0, 128, 0),
        QColor(0, 128, 0), QColor(0, 0, 128), QColor(0, 0, 128), QColor(90, 90, 90)};
    static const int shapes[] = {0, 1, 2, 2, 3, 3, 3};
    if (image < 0 || image >= int(std::size(shapes)))
        return QIcon();
    return QIcon(glyph(colours[image], shapes[image]));
}

QIcon FolionWizard::SourceImage(int source) const
{
    if (source == sourceStampa)
        return QIcon(glyph(QColor(0, 128, 0), 2));
    if (source == sourceDatiGenerali)
        return QIcon(glyph(QColor(0, 0, 128), 2));
    if (DArchiviCreate* create = DArchiviCreate::Find(source)) {
        QPixmap image;
        create->ImageSmall(image);
        if (!image.isNull())
            return QIcon(image);
    }
    return QIcon(glyph(QColor(128, 128, 128), 1));
}

void FolionWizard::Fill(int source)
{
    m_pTree->clear();
    m_commands.clear();
    if (source == sourceStampa)
        DArchiviPrintCommandsDocument(m_commands);
    else if (source == sourceDatiGenerali) {
        if (m_pArchivio)
            m_pArchivio->OnPrintCommandPraedia(m_commands);
    } else if (DArchiviCreate* create = DArchiviCreate::Find(source))
        create->PrintCommand(m_pArchivio, m_commands, create->GetPrint());

    // The last item inserted at each depth: an entry goes under the one of the
    // depth above it.
    QList<QTreeWidgetItem*> last;
    for (int i = 0; i < m_commands.size(); ++i) {
        const DArchiviPrintCommand_t& entry = m_commands[i];
        if (m_bValuesOnly && entry.nKind != DArchiviPrintCommand_t::kindGroup
            && entry.nKind != DArchiviPrintCommand_t::kindValue)
            continue;
        const int depth
            = std::min(int(DArchiviPrintCommands_t::Depth(entry.strText)), int(last.size()));
        QTreeWidgetItem* item
            = depth == 0 ? new QTreeWidgetItem(m_pTree) : new QTreeWidgetItem(last[depth - 1]);
        item->setText(0, DArchiviPrintCommands_t::Untabbed(entry.strText));
        item->setIcon(0, KindImage(entry.nKind + 1));
        item->setData(0, Qt::UserRole, i);
        last.resize(depth);
        last.append(item);
    }
    if (m_pTree->topLevelItemCount() > 0)
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
    OnSelChangedTree();
}

int FolionWizard::KindOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return DArchiviPrintCommand_t::kindGroup;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < m_commands.size() ? m_commands[index].nKind
                                                   : int(DArchiviPrintCommand_t::kindGroup);
}

void FolionWizard::OnSelChangeCombo()
{
    const int index = m_pCombo->currentIndex();
    if (index < 0) {
        m_pTree->clear();
        m_commands.clear();
        OnSelChangedTree();
        return;
    }
    Fill(m_pCombo->itemData(index).toInt());
}

void FolionWizard::OnSelChangedTree()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    m_pButtons->button(QDialogButtonBox::Ok)
        ->setEnabled(item && KindOf(item) != DArchiviPrintCommand_t::kindGroup);
}

void FolionWizard::OnDblClickTree(QTreeWidgetItem* item)
{
    if (!item || KindOf(item) == DArchiviPrintCommand_t::kindGroup)
        return;
    m_pTree->setCurrentItem(item);
    accept();
}

void FolionWizard::OnExpanded(QTreeWidgetItem* item, bool expanded)
{
    if (!item || KindOf(item) != DArchiviPrintCommand_t::kindGroup)
        return;
    item->setIcon(0, KindImage(expanded ? 0 : 1));
}

void FolionWizard::accept()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item || KindOf(item) == DArchiviPrintCommand_t::kindGroup)
        return;
    m_nChosen = item->data(0, Qt::UserRole).toInt();
    QDialog::accept();
}

int ArchiviPrintCommand(
    DArchivi& archive, QString& key, int& kind, bool valuesOnly, QWidget* parent)
{
    FolionWizard picker(&archive, valuesOnly, parent);
    if (picker.exec() != QDialog::Accepted)
        return 0;
    const int chosen = picker.GetChosen();
    if (chosen < 0 || chosen >= picker.GetCommands().size())
        return 0;
    const DArchiviPrintCommand_t& entry = picker.GetCommands()[chosen];
    key = u'{' + DArchiviPrintCommands_t::Untabbed(entry.strText) + u'}';
    kind = entry.nKind;
    return 1;
}
