// The drop-down list and tree of a text cell. Each is a popup window owned by
// the editor: the grid's editing is suspended while it is open and resumed when
// it goes, whatever closed it (a choice, Escape, a click outside).

#include <lattix/Lattix.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixPopup.h>

#include <kernix/DDate.h>
#include <kernix/DEdit.h>
#include <kernix/DMenu.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyle>

QRect LattixPopupPlace(const QRect& editor, const QSize& size, const QRect& screen)
{
    QRect rect(QPoint(editor.left(), editor.bottom() + 1 + 1), size);
    if (rect.bottom() + 1 >= screen.bottom() + 1)
        rect.moveBottom(editor.top() - 1 - 1);
    if (rect.right() > screen.right())
        rect.moveLeft(rect.left() - (rect.right() - screen.right()));
    if (rect.left() < screen.left())
        rect.moveLeft(screen.left());
    return rect;
}

namespace {

QRect ScreenOf(QWidget* widget)
{
    QScreen* screen = widget->screen();
    return screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
}

int ItemHeight(const QFont& font)
{
    const QFontMetrics fm(font);
    return fm.height() + fm.leading();
}

LattixCore* GridOf(DGCtrlEdit* editor)
{
    return editor ? editor->GetGrid() : nullptr;
}

// Opens the popup beside the editor at the size chosen.
void Show(QWidget* popup, DGCtrlEdit* editor, QSize size)
{
    const QRect at(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    popup->setGeometry(LattixPopupPlace(at, size, ScreenOf(editor)));
    popup->show();
    popup->setFocus();
}

} // namespace

void LattixPopupEditWatch::WatchBegin(QWidget* popup)
{
    m_bWatch = EDITBegin(popup, popup) != 0;
}

bool LattixPopupEditWatch::WatchClose()
{
    if (m_bClosing)
        return false;
    m_bClosing = true;
    if (m_bWatch && EDITEnd())
        m_bWatch = false;
    return true;
}

void LattixPopupEditWatch::WatchHidden()
{
    if (m_bWatch && EDITEnd())
        m_bWatch = false;
    m_bClosing = true;
    if (m_pEdit) {
        DGCtrlEdit* editor = m_pEdit;
        m_pEdit = nullptr;
        editor->SetDropDown(nullptr);
        if (LattixCore* grid = GridOf(editor))
            grid->SetFocusEdit();
    }
}

LattixPopupListBox::LattixPopupListBox()
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_bClosing && row >= 0 && isVisible())
            Apply(row);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_bClosing)
            Apply(row(item));
    });
}

LattixPopupListBox::~LattixPopupListBox() = default;

bool LattixPopupListBox::Create(DGCtrlEdit* editor)
{
    LattixCore* grid = GridOf(editor);
    if (!grid)
        return false;
    m_pEdit = editor;
    grid->LoseFocusEdit();
    setFont(editor->font());
    const int itemHeight = ItemHeight(font());
    grid->OnEditEvent(LattixEditEventListFill, 0, reinterpret_cast<long>(this));
    int height = 15 * itemHeight + 2;
    if (height < 3)
        height = 100;
    // The first line that begins with the editor's text is selected.
    const QString text = editor->GetText();
    blockSignals(true);
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    }
    blockSignals(false);
    editor->SetDropDown(this);
    Show(this, editor, QSize(editor->width(), height));
    WatchBegin(this);
    return true;
}

void LattixPopupListBox::SetEditText(const QString& text)
{
    if (m_pEdit)
        m_pEdit->setPlainText(text);
}

void LattixPopupListBox::Apply(int index)
{
    LattixCore* grid = GridOf(m_pEdit);
    if (index != -1 && grid) {
        if (!grid->OnEditEvent(
                LattixEditEventListChoose, unsigned(index), reinterpret_cast<long>(this)))
            SetEditText(item(index)->text());
        grid->SetEditModify(1);
    }
    Close();
}

void LattixPopupListBox::Close()
{
    if (WatchClose())
        close();
}

bool LattixPopupListBox::event(QEvent* event)
{
    // The edit watch asks before the focus leaves: the popup closes and lets
    // the move go on, the editor keeping the text it had.
    if (event->type() == DEditValidateEvent::EventType()) {
        Close();
        return true;
    }
    return QListWidget::event(event);
}

void LattixPopupListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void LattixPopupListBox::hideEvent(QHideEvent* event)
{
    QListWidget::hideEvent(event);
    WatchHidden();
}

LattixPopupTreeBox::LattixPopupTreeBox()
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    connect(
        this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { Apply(item); });
}

LattixPopupTreeBox::~LattixPopupTreeBox() = default;

bool LattixPopupTreeBox::Create(DGCtrlEdit* editor)
{
    LattixCore* grid = GridOf(editor);
    if (!grid)
        return false;
    m_pEdit = editor;
    grid->LoseFocusEdit();
    setFont(editor->font());
    const int itemHeight = ItemHeight(font());
    grid->OnEditEvent(LattixEditEventTreeFill, 0, reinterpret_cast<long>(this));
    int height = m_nVisibleRows * itemHeight + 2;
    if (height < 3)
        height = 100;
    QSize size(editor->width(), height);
    QSize saved;
    if (LoadSizeState(saved)) {
        if (saved.width() > size.width())
            size.setWidth(saved.width());
        if (saved.height() > m_nVisibleRows + 2 * 4)
            size.setHeight(saved.height());
    }
    editor->SetDropDown(this);
    Show(this, editor, size);
    WatchBegin(this);
    return true;
}

bool LattixPopupTreeBox::Load(const QStringList& items, int selected)
{
    std::vector<QTreeWidgetItem*> last; // last item inserted at each level
    QTreeWidgetItem* choose = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const QString& line = items[i];
        int level = 0;
        while (level < line.size() && line[level] == QLatin1Char('\t'))
            ++level;
        if (level > int(last.size()))
            return false;
        QString label = line.mid(level);
        const qsizetype cut = label.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (cut >= 0)
            label.truncate(cut);
        QTreeWidgetItem* item
            = level == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(last[level - 1]);
        item->setText(0, label);
        item->setData(0, Qt::UserRole, i);
        last.resize(level + 1);
        last[level] = item;
        if (i == selected)
            choose = item;
    }
    if (choose)
        setCurrentItem(choose);
    return true;
}

void LattixPopupTreeBox::SetEditText(const QString& text)
{
    if (m_pEdit)
        m_pEdit->setPlainText(text);
}

void LattixPopupTreeBox::AutosaveSizeState(const QString& key, const QString& value)
{
    m_strSizeKey = key;
    m_strSizeValue = value;
}

bool LattixPopupTreeBox::LoadSizeState(QSize& size)
{
    if (m_strSizeKey.isEmpty() || m_strSizeValue.isEmpty())
        return false;
    size = QSettings().value(m_strSizeKey + QLatin1Char('/') + m_strSizeValue).toSize();
    return true;
}

void LattixPopupTreeBox::SaveSizeState(const QSize& size)
{
    if (!m_strSizeKey.isEmpty() && !m_strSizeValue.isEmpty())
        QSettings().setValue(m_strSizeKey + QLatin1Char('/') + m_strSizeValue, size);
}

void LattixPopupTreeBox::Apply(QTreeWidgetItem* item)
{
    LattixCore* grid = GridOf(m_pEdit);
    // The column finds the item among the tree's: its index rides with it.
    if (item && grid
        && grid->OnEditEvent(LattixEditEventTreeChoose, item->data(0, Qt::UserRole).toUInt(),
            reinterpret_cast<long>(this)))
        grid->SetEditModify(1);
    Close();
}

void LattixPopupTreeBox::Close()
{
    if (WatchClose())
        close();
}

bool LattixPopupTreeBox::event(QEvent* event)
{
    // The edit watch asks before the focus leaves: the popup closes and lets
    // the move go on, the editor keeping the text it had.
    if (event->type() == DEditValidateEvent::EventType()) {
        Close();
        return true;
    }
    // Any command reaching the tree (a menu's or a command bar's) closes it
    // first: the popup never stays open under a command's work.
    if (event->type() == DMenuCommandEvent::EventType()
        || event->type() == DCreateControlEvent::EventType()) {
        Close();
        return true;
    }
    return QTreeWidget::event(event);
}

void LattixPopupTreeBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        Apply(currentItem());
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

// A click on no item (below the last one) closes the tree; items and their
// expand buttons keep the tree's own handling.
void LattixPopupTreeBox::mousePressEvent(QMouseEvent* event)
{
    // The viewport's events arrive here in the viewport's coordinates.
    const QPoint point = event->position().toPoint();
    if (viewport()->rect().contains(point) && !itemAt(point)) {
        Close();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void LattixPopupTreeBox::hideEvent(QHideEvent* event)
{
    QTreeWidget::hideEvent(event);
    SaveSizeState(size());
    WatchHidden();
}

// ---- The month calendar of date cells -------------------------------------------------------

QRect LattixMonthCalPlace(const QRect& editor, const QSize& size, const QRect& screen, int thumb)
{
    QRect rect(QPoint(editor.left(), editor.bottom() + 1 + 1), size);
    if (rect.bottom() + 1 >= screen.bottom() + 1)
        rect.moveBottom(editor.top() - 1 - 1);
    if (rect.right() + 1 >= screen.right() + 1)
        rect.moveLeft(editor.right() + 1 - size.width() + thumb);
    return rect;
}

LattixMonthCal::LattixMonthCal()
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setGridVisible(false);
    connect(this, &QCalendarWidget::clicked, this, &LattixMonthCal::Select);
    connect(this, &QCalendarWidget::activated, this, &LattixMonthCal::Select);
}

LattixMonthCal::~LattixMonthCal() = default;

int LattixMonthCal::Popup(DGCtrlEdit* editor)
{
    LattixCore* grid = GridOf(editor);
    if (!grid)
        return 0;
    m_pEdit = editor;
    grid->LoseFocusEdit();
    CDate current;
    const QString text = editor->GetText().trimmed();
    if (!text.isEmpty() && DDateEdit(text, editor->GetFormat(), current) && current.IsValid())
        setSelectedDate(current.ToQDate());
    const QSize size = sizeHint();
    if (size.isEmpty()) {
        // A calendar with no size cannot be placed: editing goes on without it.
        m_pEdit = nullptr;
        grid->SetFocusEdit();
        return 0;
    }
    const QRect at(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    const int thumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setGeometry(LattixMonthCalPlace(at, size, ScreenOf(editor), thumb));
    editor->SetDropDown(this);
    show();
    setFocus();
    WatchBegin(this);
    return 1;
}

void LattixMonthCal::Select(const QDate& date)
{
    if (m_bClosing || !m_pEdit)
        return;
    QString text;
    if (DDateEdit(CDate::FromQDate(date), m_pEdit->GetFormat(), text)) {
        m_pEdit->setPlainText(text);
        m_pEdit->selectAll();
        if (LattixCore* grid = GridOf(m_pEdit))
            grid->SetEditModify(1);
    }
    Close();
}

void LattixMonthCal::Close()
{
    if (WatchClose())
        close();
}

bool LattixMonthCal::event(QEvent* event)
{
    if (event->type() == DEditValidateEvent::EventType()) {
        Close();
        return true;
    }
    return QCalendarWidget::event(event);
}

void LattixMonthCal::hideEvent(QHideEvent* event)
{
    QCalendarWidget::hideEvent(event);
    WatchHidden();
}
