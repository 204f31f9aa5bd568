#include <folion/DAvedeer.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewProperty.h>
#include <folion/DPPropertyExchange.h>
#include <folion/Folion.h>

#include <kernix/DResourceLanguage.h>

#include <QAction>
#include <QLabel>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolButton>

DPPreviewProperty::DPPreviewProperty(DPPreview* preview, QWidget* parent)
    : QWidget(parent)
    , m_pPreview(preview)
    , m_pGrid(new DPPropertyGrid(this))
    , m_pTabs(new QTabBar(this))
    , m_pSave(new QToolButton(this))
    , m_pUp(new QToolButton(this))
    , m_pVerbs(new QLabel(this))
{
    QStringList links;
    for (const auto& [verb, text] :
        {std::pair {4, 6012u}, {5, 6015u}, {3, 6007u}, {2, 6004u}, {1, 15130u}})
        links << QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(verb)
                     .arg(FolionLoadString(text).toHtmlEscaped());
    m_pVerbs->setText(links.join(QStringLiteral("<br>")));
    m_pVerbs->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_pVerbs, &QLabel::linkActivated, this,
        [this](const QString& link) { RunVerb(link.toInt()); });
    m_pGrid->SetDividerPosition(0.65);
    m_pTabs->setShape(QTabBar::RoundedWest);
    m_pTabs->hide();
    m_pSave->setText(FolionLoadString(49108));
    m_pUp->setText(FolionLoadString(40003));
    connect(m_pSave, &QToolButton::clicked, this, [this] { ApplyChanges(1); });
    connect(m_pUp, &QToolButton::clicked, this, [this] { LevelUp(); });
    connect(m_pGrid, &DPPropertyGrid::itemValueChanged, this, [this] {
        if (!m_bLoading) {
            m_bDirty = true;
            UpdateButtons();
        }
    });
    connect(m_pTabs, &QTabBar::currentChanged, this, [this] {
        if (!m_bLoading)
            ShowTab();
    });
    UpdateButtons();
}

DPPreviewProperty::~DPPreviewProperty() = default;

void DPPreviewProperty::PruneSelection()
{
    const qsizetype before = m_selection.size();
    m_selection.removeIf([this](DPObject* object) { return !m_pPreview->IsLiveObject(object); });
    if (m_selection.size() != before) {
        // What the grid shows belonged to an element that went.
        m_bDirty = false;
        m_nCurrentTab = -1;
        LoadTabs();
    }
}

DPObject* DPPreviewProperty::ChainAt(int index) const
{
    if (m_selection.size() != 1 || index < 0)
        return nullptr;
    DPObject* object = m_selection.first();
    for (int i = 0; object && i < index; ++i)
        object = object->GetParentObject();
    return object;
}

int DPPreviewProperty::Select(DPObject* object)
{
    if (!ApplyChanges(0))
        return 0;
    m_selection.clear();
    if (object)
        m_selection.append(object);
    LoadTabs();
    return 1;
}

int DPPreviewProperty::AddSelection(DPObject* object)
{
    if (!ApplyChanges(0))
        return 0;
    if (m_selection.contains(object))
        m_selection.removeAll(object);
    else if (object)
        m_selection.append(object);
    LoadTabs();
    return 1;
}

void DPPreviewProperty::LoadTabs()
{
    m_bLoading = true;
    while (m_pTabs->count())
        m_pTabs->removeTab(0);
    m_selection.removeIf([this](DPObject* object) { return !m_pPreview->IsLiveObject(object); });
    if (m_selection.size() == 1) {
        for (DPObject* object = m_selection.first(); object; object = object->GetParentObject())
            m_pTabs->addTab(object->GetType());
        m_pTabs->setCurrentIndex(0);
    }
    m_bLoading = false;
    ShowTab();
}

void DPPreviewProperty::ShowTab()
{
    const int selected = m_pTabs->count() ? m_pTabs->currentIndex() : 0;
    if (!(m_selection.size() == 1 && m_pTabs->count() && selected == m_nCurrentTab)) {
        if (!ApplyChanges(0)) {
            m_bLoading = true;
            m_pTabs->setCurrentIndex(m_nCurrentTab);
            m_bLoading = false;
            return;
        }
    }
    if (m_bDirty)
        return;
    m_bLoading = true;
    m_pGrid->clear();
    DAvedeer* printer = m_pPreview->GetPrinter();
    if (m_selection.size() == 1) {
        m_nCurrentTab = selected;
        if (DPObject* object = ChainAt(m_nCurrentTab)) {
            DPPropertyExchange exchange(printer, m_pGrid, 0, 1);
            object->PropertyExchange(exchange);
        }
    } else if (!m_selection.isEmpty()) {
        DPPropertyExchange exchange(printer, m_pGrid, 0, static_cast<int>(m_selection.size()));
        for (DPObject* object : m_selection)
            object->PropertyExchange(exchange);
        m_nCurrentTab = 0;
    }
    m_pGrid->expandAll();
    m_bLoading = false;
    Layout();
    m_bDirty = false;
    UpdateButtons();
}

int DPPreviewProperty::ApplyChanges(int noAsk)
{
    if (!m_bDirty || m_nCurrentTab < 0)
        return 1;
    if (!noAsk) {
        const int answer = DResourceLanguage::MessageBoxA(
            FolionLoadString(15131), DMB::YESNOCANCEL | DMB::ICONQUESTION);
        if (answer == DID::CANCEL)
            return 0;
        if (answer == DID::NO)
            return 1;
    }
    m_selection.removeIf([this](DPObject* object) { return !m_pPreview->IsLiveObject(object); });
    DAvedeer* printer = m_pPreview->GetPrinter();
    if (m_selection.size() == 1) {
        if (DPObject* object = ChainAt(m_nCurrentTab)) {
            {
                DPPropertyExchange exchange(printer, m_pGrid, 1, 1);
                object->PropertyExchange(exchange);
            }
            object->SetProperty(3);
        }
    } else if (!m_selection.isEmpty()) {
        {
            DPPropertyExchange exchange(printer, m_pGrid, 1, static_cast<int>(m_selection.size()));
            for (DPObject* object : m_selection)
                object->PropertyExchange(exchange);
        }
        for (DPObject* object : m_selection)
            object->SetProperty(3);
    }
    m_bDirty = false;
    // The items keep what was applied as their own value from now on.
    for (QTreeWidgetItemIterator it(m_pGrid); *it; ++it)
        static_cast<DPPropertyItem*>(*it)->ResetChanged();
    UpdateButtons();
    m_pPreview->RestartPaginate(0);
    return 1;
}

bool DPPreviewProperty::CanLevelUp() const
{
    for (DPObject* object : m_selection)
        if (m_pPreview->IsLiveObject(object) && object->GetParentObject())
            return true;
    return false;
}

void DPPreviewProperty::LevelUp()
{
    if (!ApplyChanges(0))
        return;
    QList<DPObject*> parents;
    for (DPObject* object : m_selection) {
        if (!m_pPreview->IsLiveObject(object))
            continue;
        DPObject* parent = object->GetParentObject();
        if (parent && !parents.contains(parent))
            parents.append(parent);
    }
    m_selection = parents;
    m_pPreview->UpdateAllSelectionRects();
    m_pPreview->viewport()->update();
    LoadTabs();
}

void DPPreviewProperty::UpdateButtons()
{
    m_pSave->setEnabled(m_bDirty);
    m_pUp->setEnabled(CanLevelUp());
    if (QAction* save = m_pPreview->GetAction(DPPreview::cmdSave))
        save->setEnabled(m_bDirty);
}

void DPPreviewProperty::Layout()
{
    const QRect area = rect();
    const int buttons = m_pSave->sizeHint().height();
    m_pSave->setGeometry(area.left(), area.top(), m_pSave->sizeHint().width(), buttons);
    m_pUp->setGeometry(
        m_pSave->geometry().right() + 1, area.top(), m_pUp->sizeHint().width(), buttons);
    const int verbs = m_pVerbs->sizeHint().height();
    m_pVerbs->setGeometry(area.left() + 2, area.bottom() - verbs, area.width() - 4, verbs);
    const QRect below = area.adjusted(0, buttons, 0, -verbs - 2);
    if (!m_pTabs->count()) {
        m_pTabs->hide();
        m_pGrid->setGeometry(below);
    } else {
        const int width = m_pTabs->sizeHint().width();
        m_pTabs->setGeometry(below.left(), below.top(), width, below.height());
        m_pTabs->show();
        m_pGrid->setGeometry(below.adjusted(width, 0, 0, 0));
    }
    m_pGrid->viewport()->update();
}

int DPPreviewProperty::RunVerb(int verb)
{
    DAvedeer* printer = m_pPreview ? m_pPreview->GetPrinter() : nullptr;
    if (!printer)
        return 0;
    int result = 0;
    switch (verb) {
    case 1:
        printer->Tools(this);
        return 0;
    case 2:
        result = printer->ToolFontFixedText(this);
        break;
    case 3:
        result = printer->ToolFont(this);
        break;
    case 4:
        result = printer->ToolTableFormat(this);
        break;
    case 5:
        result = printer->ToolPageSetup(this);
        break;
    default:
        return 0;
    }
    if (result)
        m_pPreview->RestartPaginate(1);
    return result;
}

void DPPreviewProperty::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}
