#include <archivi/ScribaChange.h>

#include <archivi/Archivi.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <tabex/TabexColumn.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <functional>

namespace {

QString text(unsigned id)
{
    return ArchiviLoadString(id);
}

// ---- the pages of the sheet ----

class ApplyPage : public QWizardPage
{
public:
    explicit ApplyPage(ScribaChange& change)
        : m_change(change)
    {
        setObjectName(QStringLiteral("ScribaChangeApply"));
        setTitle(text(15746));
        auto* layout = new QVBoxLayout(this);
        m_pAll = new QRadioButton(text(15747), this);
        m_pSelected = new QRadioButton(text(15748), this);
        m_pFiltered = new QRadioButton(text(15749), this);
        m_pAll->setObjectName(QStringLiteral("Tutti"));
        m_pSelected->setObjectName(QStringLiteral("Selezionati"));
        m_pFiltered->setObjectName(QStringLiteral("Filtrati"));
        layout->addWidget(m_pAll);
        layout->addWidget(m_pSelected);
        layout->addWidget(m_pFiltered);
        layout->addStretch(1);
        m_pSelected->setEnabled(change.m_nSelectAvailable != 0);
        m_pFiltered->setEnabled(change.m_nFilterAvailable != 0);
        // A preset that is not available falls back to all records.
        QRadioButton* preset = m_pAll;
        if (change.m_nApplyTo == ScribaChange::applySelected && change.m_nSelectAvailable)
            preset = m_pSelected;
        else if (change.m_nApplyTo == ScribaChange::applyFiltered && change.m_nFilterAvailable)
            preset = m_pFiltered;
        preset->setChecked(true);
        m_change.m_nApplyChoice = Choice();
    }
    bool validatePage() override
    {
        m_change.m_nApplyChoice = Choice();
        return true;
    }
    int nextId() const override
    {
        return m_change.GetElements().isEmpty() ? int(ScribaChange::pageKind)
                                                : int(ScribaChange::pageElements);
    }

private:
    int Choice() const
    {
        return m_pSelected->isChecked() ? ScribaChange::applySelected
            : m_pFiltered->isChecked()  ? ScribaChange::applyFiltered
                                        : ScribaChange::applyAll;
    }

    ScribaChange& m_change;
    QRadioButton* m_pAll;
    QRadioButton* m_pSelected;
    QRadioButton* m_pFiltered;
};

class ElementsPage : public QWizardPage
{
public:
    explicit ElementsPage(ScribaChange& change)
        : m_change(change)
        , m_pTree(new QTreeWidget(this))
    {
        setObjectName(QStringLiteral("ScribaChangeElements"));
        setTitle(text(15750));
        auto* layout = new QVBoxLayout(this);
        m_pTree->setHeaderHidden(true);
        layout->addWidget(m_pTree);
        bool nested = false;
        QList<QTreeWidgetItem*> last;
        for (int i = 0; i < change.GetElements().size(); ++i) {
            const ScribaChange::Element_t& element = change.GetElements()[i];
            int depth = 0;
            while (depth < element.strText.size() && element.strText[depth] == u'\t')
                ++depth;
            depth = std::min(depth, int(last.size()));
            nested = nested || depth > 0;
            auto* item
                = depth == 0 ? new QTreeWidgetItem(m_pTree) : new QTreeWidgetItem(last[depth - 1]);
            item->setText(0, element.strText.mid(depth));
            item->setData(0, Qt::UserRole, i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, element.bSelected ? Qt::Checked : Qt::Unchecked);
            last.resize(depth);
            last.append(item);
        }
        m_pTree->setRootIsDecorated(nested);
        m_pTree->expandAll();
        // A click on a check box gives the item's new state to all that is
        // under it.
        connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
            if (m_bSpreading)
                return;
            m_bSpreading = true;
            Spread(item, item->checkState(0));
            m_bSpreading = false;
        });
    }
    bool validatePage() override
    {
        WriteBack();
        return true;
    }
    void cleanupPage() override { WriteBack(); }
    QTreeWidget* Tree() const { return m_pTree; }

private:
    static void Spread(QTreeWidgetItem* item, Qt::CheckState state)
    {
        for (int i = 0; i < item->childCount(); ++i) {
            item->child(i)->setCheckState(0, state);
            Spread(item->child(i), state);
        }
    }
    void WriteBack()
    {
        QTreeWidgetItemIterator it(m_pTree);
        for (; *it; ++it) {
            const int index = (*it)->data(0, Qt::UserRole).toInt();
            if (index >= 0 && index < m_change.Elements().size())
                m_change.Elements()[index].bSelected = (*it)->checkState(0) == Qt::Checked;
        }
    }

    ScribaChange& m_change;
    QTreeWidget* m_pTree;
    bool m_bSpreading = false;
};

class KindPage : public QWizardPage
{
public:
    explicit KindPage(ScribaChange& change)
        : m_change(change)
    {
        setObjectName(QStringLiteral("ScribaChangeKind"));
        setTitle(text(15751));
        auto* layout = new QVBoxLayout(this);
        m_pFormat = new QRadioButton(text(15752), this);
        m_pMonofont = new QRadioButton(text(15753), this);
        m_pCompact = new QRadioButton(text(15754), this);
        m_pFormat->setObjectName(QStringLiteral("Formatta"));
        m_pMonofont->setObjectName(QStringLiteral("Monofont"));
        m_pCompact->setObjectName(QStringLiteral("Compatta"));
        for (QRadioButton* radio : {m_pFormat, m_pMonofont, m_pCompact}) {
            layout->addWidget(radio);
            connect(radio, &QRadioButton::toggled, this, [this](bool on) {
                if (!on)
                    return;
                m_change.m_nKind = Kind();
                // The sheet reads the page's end only when told so.
                setFinalPage(m_change.m_nKind == ScribaChange::kindMonofont);
            });
        }
        layout->addStretch(1);
    }
    void initializePage() override
    {
        m_pFormat->setChecked(true);
        m_change.m_nKind = ScribaChange::kindFormat;
    }
    int nextId() const override
    {
        switch (Kind()) {
        case ScribaChange::kindMonofont:
            return -1;
        case ScribaChange::kindCompact:
            return ScribaChange::pageCompact;
        default:
            return ScribaChange::pageFont;
        }
    }

private:
    int Kind() const
    {
        return m_pMonofont->isChecked() ? ScribaChange::kindMonofont
            : m_pCompact->isChecked()   ? ScribaChange::kindCompact
                                        : ScribaChange::kindFormat;
    }

    ScribaChange& m_change;
    QRadioButton* m_pFormat;
    QRadioButton* m_pMonofont;
    QRadioButton* m_pCompact;
};

// The font or the paragraph page: a "complete" check that enables the list of
// the mask's groups and the button of the library's dialog.
class MaskPage : public QWizardPage
{
public:
    struct Group
    {
        unsigned caption;
        int bit;
    };

    MaskPage(const QString& name, unsigned title, unsigned check, unsigned button,
        QList<Group> groups, int& mask, std::function<bool(QWidget*)> ask, int next)
        : m_groups(std::move(groups))
        , m_mask(mask)
        , m_ask(std::move(ask))
        , m_nNext(next)
    {
        setObjectName(name);
        setTitle(text(title));
        auto* layout = new QVBoxLayout(this);
        m_pComplete = new QCheckBox(text(check), this);
        m_pComplete->setObjectName(QStringLiteral("Completo"));
        m_pList = new QListWidget(this);
        m_pButton = new QPushButton(text(button), this);
        layout->addWidget(m_pComplete);
        layout->addWidget(m_pList);
        layout->addWidget(m_pButton, 0, Qt::AlignRight);
        for (const Group& group : m_groups) {
            auto* row = new QListWidgetItem(text(group.caption), m_pList);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setData(Qt::UserRole, group.bit);
        }
        connect(m_pComplete, &QCheckBox::toggled, this, [this] { Enable(); });
        connect(m_pButton, &QPushButton::clicked, this, [this] {
            if (m_ask(this))
                Show(m_mask);
        });
    }
    void initializePage() override
    {
        m_pComplete->setChecked(m_mask != 0);
        Show(m_mask);
        Enable();
    }
    bool validatePage() override
    {
        int mask = 0;
        if (m_pComplete->isChecked())
            for (int i = 0; i < m_pList->count(); ++i)
                if (m_pList->item(i)->checkState() == Qt::Checked)
                    mask |= m_pList->item(i)->data(Qt::UserRole).toInt();
        m_mask = mask;
        return true;
    }
    int nextId() const override { return m_nNext; }

private:
    void Show(int mask)
    {
        for (int i = 0; i < m_pList->count(); ++i)
            m_pList->item(i)->setCheckState(
                mask & m_pList->item(i)->data(Qt::UserRole).toInt() ? Qt::Checked : Qt::Unchecked);
    }
    void Enable()
    {
        m_pList->setEnabled(m_pComplete->isChecked());
        m_pButton->setEnabled(m_pComplete->isChecked());
    }

    QList<Group> m_groups;
    int& m_mask;
    std::function<bool(QWidget*)> m_ask;
    int m_nNext;
    QCheckBox* m_pComplete;
    QListWidget* m_pList;
    QPushButton* m_pButton;
};

class OtherPage : public QWizardPage
{
public:
    explicit OtherPage(ScribaChange& change)
        : m_change(change)
    {
        setObjectName(QStringLiteral("ScribaChangeOther"));
        setTitle(text(15755));
        auto* layout = new QGridLayout(this);
        m_pHighlight = new QCheckBox(text(15756), this);
        m_pHighlight->setObjectName(QStringLiteral("Evidenzia"));
        m_pHighlightColor = new QPushButton(this);
        m_pBackground = new QCheckBox(text(15757), this);
        m_pBackground->setObjectName(QStringLiteral("ColoreSfondo"));
        m_pBackgroundColor = new QPushButton(text(15758), this);
        layout->addWidget(m_pHighlight, 0, 0);
        layout->addWidget(m_pHighlightColor, 0, 1);
        layout->addWidget(m_pBackground, 1, 0);
        layout->addWidget(m_pBackgroundColor, 1, 1);
        layout->setRowStretch(2, 1);
        connect(m_pHighlight, &QCheckBox::toggled, this, [this] { Enable(); });
        connect(m_pBackground, &QCheckBox::toggled, this, [this] { Enable(); });
        connect(
            m_pHighlightColor, &QPushButton::clicked, this, [this] { Pick(m_change.m_highlight); });
        connect(m_pBackgroundColor, &QPushButton::clicked, this,
            [this] { Pick(m_change.m_background); });
    }
    void initializePage() override
    {
        m_pHighlight->setChecked(m_change.m_bHighlight);
        m_pBackground->setChecked(m_change.m_bBackground);
        Enable();
    }
    bool validatePage() override
    {
        m_change.m_bHighlight = m_pHighlight->isChecked() ? 1 : 0;
        m_change.m_bBackground = m_pBackground->isChecked() ? 1 : 0;
        return true;
    }
    int nextId() const override { return -1; }

private:
    void Pick(QColor& colour)
    {
        const QColor chosen = QColorDialog::getColor(colour, this);
        if (chosen.isValid())
            colour = chosen;
    }
    void Enable()
    {
        m_pHighlightColor->setEnabled(m_pHighlight->isChecked());
        m_pBackgroundColor->setEnabled(m_pBackground->isChecked());
    }

    ScribaChange& m_change;
    QCheckBox* m_pHighlight;
    QPushButton* m_pHighlightColor;
    QCheckBox* m_pBackground;
    QPushButton* m_pBackgroundColor;
};

class CompactPage : public QWizardPage
{
public:
    explicit CompactPage(ScribaChange& change)
        : m_change(change)
    {
        setObjectName(QStringLiteral("ScribaChangeCompact"));
        setTitle(text(15759));
        auto* layout = new QVBoxLayout(this);
        const struct
        {
            unsigned caption;
            int* flag;
            const char* name;
        } checks[] = {{15760, &change.m_bMultipleBlanks, "Multipli"},
            {15761, &change.m_bBlanksAtEnd, "SpaziFine"},
            {15762, &change.m_bBlanksAtStart, "SpaziInizio"},
            {15763, &change.m_bPointAtEnd, "Punto"}, {15764, &change.m_bTabsAtEnd, "Tabulatori"},
            {15765, &change.m_bLineEndsAtEnd, "RitornoACapo"}};
        for (const auto& c : checks) {
            auto* box = new QCheckBox(text(c.caption), this);
            box->setObjectName(QString::fromLatin1(c.name));
            layout->addWidget(box);
            m_checks.append({box, c.flag});
        }
        layout->addStretch(1);
    }
    void initializePage() override
    {
        for (const auto& [box, flag] : std::as_const(m_checks))
            box->setChecked(*flag);
    }
    bool validatePage() override
    {
        bool any = false;
        for (const auto& [box, flag] : std::as_const(m_checks))
            any = any || box->isChecked();
        if (!any) {
            DResourceLanguage::MessageBoxA(text(15368), DMB::OK);
            return false;
        }
        for (const auto& [box, flag] : std::as_const(m_checks))
            *flag = box->isChecked() ? 1 : 0;
        return true;
    }
    int nextId() const override { return -1; }

private:
    ScribaChange& m_change;
    QList<std::pair<QCheckBox*, int*>> m_checks;
};

} // namespace

// ---- ScribaChange ----

ScribaChange::ScribaChange(QWidget* parent)
    : m_pParent(parent)
{
    // Nothing changes until the user asks for it.
    m_font.m_nMask = 0;
    m_paragraph.m_nMask = 0;
}

ScribaChange::~ScribaChange() = default;

ScribaCore& ScribaChange::GetEditor()
{
    if (!m_pCore)
        m_pCore = std::make_unique<ScribaCore>();
    return *m_pCore;
}

void ScribaChange::Reindex()
{
    m_index.clear();
    for (int i = 0; i < m_aElements.size(); ++i)
        if (m_aElements[i].nId != 0xFFFFFFFFu)
            m_index.insert(m_aElements[i].nId, i);
}

void ScribaChange::LoadElements(unsigned menuId, int position)
{
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(menuId));
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    if (position < 0 || position >= actions.size() || !actions[position]->menu())
        return;
    std::function<void(QMenu*, int)> walk = [&](QMenu* sub, int depth) {
        for (QAction* action : sub->actions()) {
            if (action->isSeparator())
                continue;
            const QString caption = QString(depth, u'\t') + action->text().left(1024);
            if (QMenu* child = action->menu()) {
                m_aElements.append({0xFFFFFFFFu, caption, 1});
                walk(child, depth + 1);
            } else {
                m_aElements.append({DMenu::GetId(action), caption, 1});
            }
        }
    };
    walk(actions[position]->menu(), 0);
    Reindex();
}

void ScribaChange::AddElement(unsigned id, const QString& caption)
{
    m_aElements.append({id, caption, 1});
    m_index.insert(id, int(m_aElements.size() - 1));
}

void ScribaChange::RemoveElement(unsigned id)
{
    const auto found = m_index.constFind(id);
    if (found == m_index.constEnd())
        return;
    m_aElements.removeAt(found.value());
    Reindex();
}

int ScribaChange::GetElement(unsigned id) const
{
    if (m_aElements.isEmpty())
        return 1;
    const auto found = m_index.constFind(id);
    return found == m_index.constEnd() ? 0 : m_aElements[found.value()].bSelected;
}

int ScribaChange::IsElementSelected() const
{
    for (const Element_t& element : m_aElements)
        if (element.bSelected)
            return 1;
    return 0;
}

void ScribaChange::SetSelect(int available, int choose)
{
    m_nSelectAvailable = available;
    if (choose)
        m_nApplyTo = applySelected;
}

void ScribaChange::SetFilter(int available, int choose)
{
    m_nFilterAvailable = available;
    if (choose)
        m_nApplyTo = applyFiltered;
}

int ScribaChange::IsSelect() const
{
    return m_nSelectAvailable && (m_nApplyTo & 1) ? 1 : 0;
}

int ScribaChange::IsFilter() const
{
    return m_nFilterAvailable && (m_nApplyTo & 2) ? 1 : 0;
}

QWizard* ScribaChange::CreateSheet()
{
    auto* sheet = new QWizard(m_pParent);
    sheet->setObjectName(QStringLiteral("ScribaChangeSheet"));
    sheet->setWindowTitle(text(15366));
    sheet->setOption(QWizard::NoBackButtonOnStartPage);
    DResourceLanguage::InitPropertySheet(sheet);
    if (m_nSelectAvailable || m_nFilterAvailable)
        sheet->setPage(pageApply, new ApplyPage(*this));
    if (!m_aElements.isEmpty())
        sheet->setPage(pageElements, new ElementsPage(*this));
    sheet->setPage(pageKind, new KindPage(*this));
    sheet->setPage(pageFont,
        new MaskPage(
            QStringLiteral("ScribaChangeFont"), 15766, 15767, 15768,
            {{15769, ScribaFontInfo::MaskFace}, {15770, ScribaFontInfo::MaskStyle},
                {15771, ScribaFontInfo::MaskSize}, {15772, ScribaFontInfo::MaskSpacing},
                {15773, ScribaFontInfo::MaskColor}},
            m_font.m_nMask, [this](QWidget* parent) { return m_font.Ask(parent); }, pageParagraph));
    sheet->setPage(pageParagraph,
        new MaskPage(
            QStringLiteral("ScribaChangeParagraph"), 15774, 15775, 15776,
            {{15777, ScribaParagraphInfo::MaskAlignment}, {15778, ScribaParagraphInfo::MaskIndents},
                {15772, ScribaParagraphInfo::MaskSpacing}},
            m_paragraph.m_nMask, [this](QWidget* parent) { return m_paragraph.Ask(parent); },
            pageOther));
    sheet->setPage(pageOther, new OtherPage(*this));
    sheet->setPage(pageCompact, new CompactPage(*this));
    sheet->setStartId(m_nSelectAvailable || m_nFilterAvailable ? pageApply
            : m_aElements.isEmpty()                            ? pageKind
                                                               : pageElements);
    return sheet;
}

int ScribaChange::HasSomethingToDo() const
{
    const bool something = m_nKind != kindFormat || m_font.m_nMask || m_paragraph.m_nMask
        || m_bHighlight || m_bBackground;
    return something && (m_aElements.isEmpty() || IsElementSelected()) ? 1 : 0;
}

int ScribaChange::Ask()
{
    std::unique_ptr<QWizard> sheet(CreateSheet());
    if (sheet->exec() != QDialog::Accepted || !HasSomethingToDo())
        return 0;
    if (m_nSelectAvailable || m_nFilterAvailable)
        m_nApplyTo = m_nApplyChoice;
    return 1;
}

// ---- applying ----

int ScribaChange::BeginChange(int count)
{
    if (count > 0) {
        m_progress.SetTitle(text(15367));
        m_progress.SetRange(0, count);
        m_progress.SetStep(1);
        m_bProgress = 1;
    }
    return 1;
}

int ScribaChange::StepIt()
{
    if (!m_bProgress)
        return 1;
    m_progress.StepIt();
    return m_progress.CheckCancel() ? 0 : 1;
}

int ScribaChange::EndChange()
{
    return 1;
}

void ScribaChange::EnableEditorRedraw(int enable)
{
    GetEditor().EnableRefresh(enable);
}

void ScribaChange::Change(TabexLongBinaryColumn& rich, TabexTextColumn& text, int flag)
{
    DByteBuffer value = rich.GetValue();
    QString plain = text.GetValue();
    Change(value, plain, text.GetMaxTextSize(), flag);
    if (value.IsEmpty()) {
        rich.SetNull();
        text.SetNull();
        return;
    }
    rich.SetValue(value);
    text.SetValue(plain.isNull() ? QStringLiteral("") : plain);
    rich.SetDirty();
    text.SetDirty();
}

void ScribaChange::Change(DByteBuffer& rich)
{
    QString ignored;
    Change(rich, ignored, 0, 0);
}

void ScribaChange::Change(DByteBuffer& rich, QString& plain, long maximum, int flag)
{
    switch (m_nKind) {
    case kindFormat: {
        ScribaCore& core = GetEditor();
        core.SetData(rich);
        QTextCursor all(core.document());
        all.select(QTextCursor::Document);
        core.setTextCursor(all);
        m_font.Set(&core);
        m_paragraph.Set(&core);
        if (m_bHighlight)
            core.SetFontHilightColor(m_highlight);
        if (m_bBackground) {
            core.SetParagraphBackgroundColor(m_background);
            core.SetCellBackgroundColor(m_background);
        }
        if (core.IsEmpty()) {
            rich.RemoveAll();
            return;
        }
        core.GetDataRTF(rich);
        rich.Compress();
        return;
    }
    case kindMonofont: {
        ScribaDocument document;
        document.Load(ScribaRtfToText(rich, 0xFFFFFFFF, 1), -1);
        if (document.IsEmpty()) {
            rich.RemoveAll();
            return;
        }
        document.Save(rich);
        return;
    }
    default:
        Compact(rich, plain, maximum, flag);
        return;
    }
}

void ScribaChange::Compact(DByteBuffer& rich, QString& plain, long maximum, int flag)
{
    ScribaDocument document;
    document.Load(rich);
    ScribaListParagraph& list = document.GetListParagraph();
    for (int i = 0; i < list.GetCount(); ++i) {
        ScribaParagraph* paragraph = list.GetParagraph(i);
        if (!paragraph || paragraph->IsRow())
            continue;
        if (m_bMultipleBlanks) {
            // From the end, so that the places still to come do not move.
            const QString line = paragraph->GetTextString();
            int last = int(line.size()) - 1;
            while (last >= 0) {
                if (line[last] != u' ') {
                    --last;
                    continue;
                }
                int first = last;
                while (first > 0 && line[first - 1] == u' ')
                    --first;
                if (last > first)
                    paragraph->ReplaceTextA(first, last - first + 1, QStringLiteral(" "));
                last = first - 1;
            }
        }
        if (m_bBlanksAtStart) {
            const QString line = paragraph->GetTextString();
            int count = 0;
            while (count < line.size() && line[count] == u' ')
                ++count;
            if (count)
                paragraph->ReplaceTextA(0, count, QString());
        }
        auto trimEnd = [paragraph](QChar c) {
            const QString line = paragraph->GetTextString();
            int start = int(line.size());
            while (start > 0 && line[start - 1] == c)
                --start;
            if (start < line.size())
                paragraph->ReplaceTextA(start, int(line.size()) - start, QString());
        };
        if (m_bBlanksAtEnd)
            trimEnd(u' ');
        if (m_bTabsAtEnd)
            trimEnd(u'\t');
    }
    auto emptyText = [&list](int index) {
        ScribaParagraph* paragraph = list.GetParagraph(index);
        return paragraph && !paragraph->IsRow() && paragraph->GetLength() == 0;
    };
    if (m_bLineEndsAtEnd && list.GetCount() > 1) {
        bool allEmpty = true;
        for (int i = 0; i < list.GetCount() && allEmpty; ++i)
            allEmpty = emptyText(i);
        // A text made only of empty paragraphs keeps them.
        while (!allEmpty && list.GetCount() > 1 && emptyText(list.GetCount() - 1))
            list.RemoveParagraph(list.GetCount() - 1);
    }
    if (m_bPointAtEnd && list.GetCount() > 0) {
        ScribaParagraph* last = list.GetParagraph(list.GetCount() - 1);
        if (last && !last->IsRow()) {
            const QString line = last->GetTextString();
            if (line.endsWith(u'.'))
                last->ReplaceTextA(int(line.size()) - 1, 1, QString());
        }
    }
    if (document.IsEmpty())
        rich.RemoveAll();
    else
        document.Save(rich);
    if (maximum > 0) {
        plain.clear();
        document.WriteText(plain);
        DLimitString(plain, unsigned(maximum), flag);
    }
}

int ScribaChange::ReplaceTextA(DByteBuffer& rich, const QString& find, const QString& replace,
    QString& plain, int matchCase, int wholeWords)
{
    ScribaCore& core = GetEditor();
    core.SetData(rich);
    core.ReplaceAllText(find, replace, matchCase, wholeWords);
    core.GetDataRTF(rich);
    rich.Compress();
    core.GetDataText(plain, 255, 1);
    if (m_bProgress) {
        m_progress.StepIt();
        if (m_progress.CheckCancel())
            return 0;
    }
    return 1;
}

int ScribaChange::FindTextA(DByteBuffer& rich, const QString& find, int matchCase, int wholeWords)
{
    ScribaCore& core = GetEditor();
    core.SetData(rich);
    core.SetCursorBegin();
    int count = 0;
    while (!find.isEmpty() && core.FindTextA(find, matchCase, wholeWords))
        ++count;
    if (m_bProgress) {
        m_progress.StepIt();
        if (m_progress.CheckCancel())
            return -1;
    }
    return count;
}
