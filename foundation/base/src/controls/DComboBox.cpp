// The library's own drop-down control and the file combo.

#include <kernix/DComboBox.h>

#include <kernix/DRegistry.h>
#include <kernix/DTextUtil.h>

#include "library/KernixStrings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The text as the control and the list show it: one line, no leading tabs.
QString shownText(QString text, bool skipTabs)
{
    DLimitString(text, 0x7FFFFFFF, 0);
    if (skipTabs) {
        qsizetype tabs = 0;
        while (tabs < text.size() && text.at(tabs) == QLatin1Char('\t'))
            ++tabs;
        text.remove(0, tabs);
    }
    return text;
}

int levelOf(const QString& text)
{
    int level = 0;
    while (level < text.size() && text.at(level) == QLatin1Char('\t'))
        ++level;
    return level;
}

} // namespace

DComboBox::DComboBox(QWidget* parent)
    : QWidget(parent)
    , m_backColor(palette().color(QPalette::Base))
    , m_foreColor(palette().color(QPalette::Text))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        setFont(parent->font());
    MeasureFont();
}

DComboBox::~DComboBox()
{
    // The list goes first, with nothing left that its events could reach.
    if (QWidget* list = m_pList) {
        m_pList = nullptr;
        m_pListBox = nullptr;
        m_pTree = nullptr;
        list->removeEventFilter(this);
        delete list;
    }
}

void DComboBox::MeasureFont()
{
    const QFontMetrics metrics(font());
    m_nItemHeight = metrics.height() + metrics.leading();
}

void DComboBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        MeasureFont();
    if (event->type() == QEvent::EnabledChange)
        update();
}

QSize DComboBox::sizeHint() const
{
    return QSize(120, m_nItemHeight + 8);
}

int DComboBox::AddString(const QString& text)
{
    m_items.append(Item_t {text, 0});
    return int(m_items.size()) - 1;
}

int DComboBox::InsertString(int index, const QString& text)
{
    if (index < 0 || index > m_items.size())
        return -1;
    m_items.insert(index, Item_t {text, 0});
    return index;
}

int DComboBox::DeleteString(int index)
{
    if (index < 0 || index >= m_items.size())
        return -1;
    m_items.removeAt(index);
    return int(m_items.size());
}

void DComboBox::ResetContent()
{
    m_items.clear();
    update();
}

int DComboBox::SetCurSel(int index)
{
    m_nCurSel = (index >= 0 && index < m_items.size()) ? index : -1;
    update();
    return m_nCurSel;
}

QString DComboBox::GetText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).m_strText : QString();
}

int DComboBox::GetLBText(int index, QString& text) const
{
    if (index < 0 || index >= m_items.size())
        return -1;
    text = m_items.at(index).m_strText;
    return int(text.size());
}

int DComboBox::GetLBTextLen(int index) const
{
    return index >= 0 && index < m_items.size() ? int(m_items.at(index).m_strText.size()) : -1;
}

void DComboBox::SetItemData(int index, long data)
{
    if (index >= 0 && index < m_items.size())
        m_items[index].m_nData = data;
}

long DComboBox::GetItemData(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).m_nData : 0;
}

void DComboBox::SetStringList(const QStringList& texts)
{
    m_items.clear();
    for (const QString& text : texts)
        m_items.append(Item_t {text, 0});
    update();
}

void DComboBox::AutosaveListSize(const QString& section, const QString& entry)
{
    m_strSection = section;
    m_strEntry = entry;
}

bool DComboBox::GetListSize(QSize& size)
{
    if (m_strSection.isEmpty() || m_strEntry.isEmpty())
        return false;
    DRegistryManager(m_strSection).GetProfileSize(m_strEntry, size);
    return true;
}

void DComboBox::SetListSize(const QSize& size)
{
    if (m_strSection.isEmpty() || m_strEntry.isEmpty())
        return;
    DRegistryManager(m_strSection).WriteProfileSize(m_strEntry, size);
}

bool DComboBox::MessageKey(QEvent::Type type, int key)
{
    const bool ours = key == Qt::Key_Escape || key == Qt::Key_Space;
    if (type == QEvent::KeyPress && ours && m_pList)
        Cancel();
    return ours;
}

QString DComboBox::ShownText(int index) const
{
    return shownText(GetText(index), true);
}

QWidget* DComboBox::GetList() const
{
    if (!m_pList)
        return nullptr;
    return m_pTree ? static_cast<QWidget*>(m_pTree) : static_cast<QWidget*>(m_pListBox);
}

void DComboBox::ViewList()
{
    if (m_pList) {
        SetListPos();
        GetList()->setFocus();
        return;
    }
    Notify(CBN_DROPDOWN);
    auto* popup = new QFrame(nullptr, Qt::Popup);
    popup->setFrameShape(QFrame::Box);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The list takes the height it is given, however few items it shows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_pListBox = nullptr;
    m_pTree = nullptr;
    if (m_nFlags & FlagTree) {
        m_pTree = new QTreeWidget(popup);
        m_pTree->setHeaderHidden(true);
        m_pTree->setMinimumSize(0, 0);
        m_pTree->setFont(font());
        // A table of parents by level; an item may go at most one level deeper
        // than the one before it (deeper ones are put one level deeper).
        QList<QTreeWidgetItem*> parents {m_pTree->invisibleRootItem()};
        for (int i = 0; i < m_items.size(); ++i) {
            const QString& text = m_items.at(i).m_strText;
            const int level = qMin(levelOf(text), int(parents.size()) - 1);
            auto* item = new QTreeWidgetItem(parents.at(level), {shownText(text, true)});
            item->setData(0, Qt::UserRole, i);
            item->setToolTip(0, text.trimmed());
            parents.resize(level + 1);
            parents.append(item);
            if (i == m_nCurSel) {
                m_pTree->setCurrentItem(item);
                m_pTree->scrollToItem(item);
            }
        }
        m_pTree->expandAll();
        m_pTree->installEventFilter(this);
        m_pTree->viewport()->installEventFilter(this);
        layout->addWidget(m_pTree);
    } else {
        m_pListBox = new QListWidget(popup);
        m_pListBox->setFont(font());
        m_pListBox->setMinimumSize(0, 0);
        for (const Item_t& item : std::as_const(m_items)) {
            auto* entry = new QListWidgetItem(shownText(item.m_strText, false), m_pListBox);
            // The whole text, without the blanks and line breaks at its end.
            QString tip = item.m_strText;
            while (!tip.isEmpty() && tip.back().isSpace())
                tip.chop(1);
            entry->setToolTip(tip);
        }
        m_pListBox->setCurrentRow(m_nCurSel);
        m_pListBox->installEventFilter(this);
        m_pListBox->viewport()->installEventFilter(this);
        layout->addWidget(m_pListBox);
    }
    QSize saved;
    if (GetListSize(saved))
        layout->addWidget(new QSizeGrip(popup), 0, Qt::AlignBottom | Qt::AlignRight);
    popup->installEventFilter(this);
    m_pList = popup;
    SetListPos();
    popup->show();
    GetList()->setFocus();
    update();
}

void DComboBox::SetListPos()
{
    if (!m_pList)
        return;
    int height = m_nMinVisible * m_nItemHeight + 2;
    if (height <= 2)
        height = 100;
    QRect rect(mapToGlobal(QPoint(0, 0)), size());
    QSize saved;
    if (GetListSize(saved)) {
        if (saved.width() > rect.width())
            rect.setWidth(saved.width());
        const int frame = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (saved.height() > m_nMinVisible + 2 * frame)
            height = saved.height();
    }
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->geometry()
        : QRect(0, 0, 1024, 768);
    QRect list = rect;
    if (rect.bottom() + 1 + height + 1 < screen.bottom()) {
        list.setTop(rect.bottom() + 2);
        list.setHeight(height);
    } else {
        list.setBottom(rect.top() - 2);
        list.setTop(list.bottom() - height + 1);
    }
    if (list.right() > screen.width()) {
        list.moveRight(screen.width());
        if (list.left() < 0)
            list.moveLeft(0);
    }
    m_pList->setGeometry(list);
}

void DComboBox::HideList()
{
    if (!m_pList)
        return;
    QWidget* list = m_pList;
    m_pList = nullptr;
    if (list->findChild<QSizeGrip*>())
        SetListSize(list->size());
    list->removeEventFilter(this);
    if (m_pListBox) {
        m_pListBox->removeEventFilter(this);
        m_pListBox->viewport()->removeEventFilter(this);
    }
    if (m_pTree) {
        m_pTree->removeEventFilter(this);
        m_pTree->viewport()->removeEventFilter(this);
    }
    m_pListBox = nullptr;
    m_pTree = nullptr;
    list->hide();
    list->deleteLater();
    update();
}

void DComboBox::Apply(int index)
{
    m_nCurSel = index;
    Notify(CBN_SELCHANGE);
    update();
    HideList();
    setFocus();
}

void DComboBox::Cancel()
{
    HideList();
    setFocus();
}

void DComboBox::Notify(int code)
{
    Q_EMIT Notified(code);
}

bool DComboBox::GetDroppedControlRect(QRect& rect) const
{
    if (!m_pList)
        return false;
    rect = m_pList->geometry();
    return true;
}

void DComboBox::ChooseFromList()
{
    if (m_pTree) {
        if (QTreeWidgetItem* item = m_pTree->currentItem())
            Apply(item->data(0, Qt::UserRole).toInt());
        else
            Cancel();
    } else if (m_pListBox) {
        Apply(m_pListBox->currentRow());
    }
}

bool DComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_pList)
        return false;
    if (watched == m_pList && event->type() == QEvent::Hide) {
        // A popup closes itself when the user clicks elsewhere.
        QMetaObject::invokeMethod(
            this, [this] { HideList(); }, Qt::QueuedConnection);
        return false;
    }
    QWidget* list = GetList();
    if (watched == list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F4
            || (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))) {
            ChooseFromList();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        return MessageKey(event->type(), key->key());
    }
    if (list && watched == (m_pTree ? m_pTree->viewport() : m_pListBox->viewport())) {
        if (event->type() == QEvent::MouseButtonRelease && m_pListBox) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_pListBox->viewport()->rect().contains(mouse->position().toPoint())
                && m_pListBox->itemAt(mouse->position().toPoint()))
                ChooseFromList();
            else
                Cancel();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && m_pTree) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            QTreeWidgetItem* item = m_pTree->itemAt(at);
            if (!item) {
                Cancel();
                return true;
            }
            // On the label the item is chosen; left of it lies the expand button.
            const QRect label = m_pTree->visualItemRect(item);
            if (at.x() >= label.left()) {
                m_pTree->setCurrentItem(item);
                ChooseFromList();
                return true;
            }
            return false;
        }
    }
    return false;
}

void DComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.fillRect(rect(), palette().color(enabled ? QPalette::Base : QPalette::Button));
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QRect buttonRect(width() - button, 0, button, height());
    QRect textRect(0, 0, width() - button - 1, height());
    if (m_nFlags & FlagBorder) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        buttonRect.adjust(-2, 2, -2, -2);
        textRect.adjust(4, 3, -2, -3);
    } else {
        textRect.adjust(2, 1, -1, -1);
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = buttonRect;
    if (m_pList)
        arrow.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &arrow, &painter, this);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);

    QColor background;
    QColor text;
    if (!enabled) {
        background = palette().color(QPalette::Button);
        text = palette().color(QPalette::Disabled, QPalette::Text);
    } else if (hasFocus() && !m_pList) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    } else {
        background = palette().color(QPalette::Base);
        text = palette().color(QPalette::ButtonText);
    }
    painter.fillRect(textRect, background);
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText(m_nCurSel));
}

void DComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        if (m_pList)
            HideList();
        else
            ViewList();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        ViewList();
        return;
    }
    if (event->key() == Qt::Key_F4
        || ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down)) {
        ViewList();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DComboBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Notify(CBN_SETFOCUS);
    update();
}

void DComboBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Notify(CBN_KILLFOCUS);
    update();
}

void DComboBox::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    SetListPos();
}

void DComboBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetListPos();
}

// ---- DComboFile ----------------------------------------------------------------

DComboFile::DComboFile(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) { OnSelchange(index); });
}

DComboFile::~DComboFile() = default;

void DComboFile::Fill()
{
    const QSignalBlocker block(this);
    clear();
    if (m_bWithNone)
        addItem(KernixLoadString(KernixString::ComboNone), QStringLiteral("none"));
    const QDir folder(m_strFolder);
    const QStringList files = folder.entryList(
        {QStringLiteral("*.") + m_strExt}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& file : files)
        addItem(QFileInfo(file).completeBaseName(), QStringLiteral("file"));
    if (m_bWithOther)
        addItem(KernixLoadString(KernixString::ComboOther), QStringLiteral("other"));
    setCurrentIndex(0);
}

QString DComboFile::ChooseOther()
{
    QString filter;
    if (!m_strDescription.isEmpty())
        filter = m_strDescription + QStringLiteral(" (*.") + m_strExt + QStringLiteral(");;");
    filter += KernixLoadString(KernixString::ComboAllFiles) + QStringLiteral(" (*)");
    QFileDialog dialog(nullptr, QString(), m_strFolder, filter);
    dialog.setDefaultSuffix(m_strExt);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void DComboFile::OnSelchange(int index)
{
    const QString kind = itemData(index).toString();
    if (kind == QLatin1String("none")) {
        m_strFile.clear();
    } else if (kind == QLatin1String("other")) {
        m_strFile = ChooseOther();
        if (m_strFile.isEmpty())
            setCurrentIndex(0);
    } else {
        m_strFile = QDir(m_strFolder).filePath(itemText(index) + QLatin1Char('.') + m_strExt);
    }
}
