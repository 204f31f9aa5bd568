#include <folion/DPPStruct.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPFixedTextGrid.h>
#include <folion/DPFixedTextImport.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPFont.h>
#include <folion/DPSection.h>
#include <folion/DPSpreadsheetBridge.h>
#include <folion/Folion.h>

#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>

#include <scriba/ScribaDocument.h>

#include <QAction>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>

#include <deque>

namespace {

constexpr int roleObject = Qt::UserRole;
constexpr int roleTool = Qt::UserRole + 1;

QTreeWidgetItem* NewItem(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text,
    DPObject* object, bool checks, bool ticked)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, roleObject, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    if (checks) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    item->setExpanded(true);
    return item;
}

void MarkUsed(QTreeWidgetItem* item, const DPObject* object)
{
    if (!(object->GetPropertyByte() & DPObject::propertyUsed))
        return;
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setForeground(0, QColor(255, 0, 0));
}

bool Custom(const DPObject* object)
{
    return (object->GetPropertyByte() & DPObject::propertyCustom) != 0;
}

} // namespace

DPPStruct::DPPStruct(QWidget* parent)
    : QDialog(parent)
    , m_pTree(new QTreeWidget(this))
    , m_pGrid(new DPFixedTextGrid(this))
    , m_pProperty(new QPushButton(FolionLoadString(15206), this))
{
    setWindowTitle(FolionLoadString(15233));
    m_pTree->setHeaderHidden(true);
    m_pProperty->setObjectName(QStringLiteral("property"));
    auto* toolbar = new QToolBar(this);
    for (int id : {int(cmdStructure), int(cmdFixedTexts), int(cmdFonts), int(cmdTools), 0,
             int(cmdGrouped), int(cmdFlat)}) {
        if (!id) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = toolbar->addAction(FolionLoadString(unsigned(id)));
        action->setData(id);
        action->setCheckable(true);
        m_actions.append(action);
        connect(action, &QAction::triggered, this, [this, id] {
            switch (id) {
            case cmdStructure:
                SetMode(modeStructure);
                break;
            case cmdFixedTexts:
                SetMode(modeFixedTexts);
                break;
            case cmdFonts:
                SetMode(modeFonts);
                break;
            case cmdTools:
                SetMode(modeTools);
                break;
            case cmdGrouped:
                SetGrouped(true);
                break;
            default:
                SetGrouped(false);
                break;
            }
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DPPStruct::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DPPStruct::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(toolbar, 0, 0, 1, 2);
    layout->addWidget(m_pTree, 1, 0);
    layout->addWidget(m_pGrid, 2, 0);
    layout->addWidget(m_pProperty, 1, 1, Qt::AlignTop);
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(640, 480);
    connect(m_pProperty, &QPushButton::clicked, this, [this] {
        if (m_nMode == modeFixedTexts)
            ShowTextMenu();
        else
            RunAction(m_pTree->currentItem());
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { RunAction(item); });
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_bBuilding)
            ClickCheck(item);
    });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

DPPStruct::~DPPStruct()
{
    m_pGrid->RemoveAll();
}

QAction* DPPStruct::GetAction(int id) const
{
    for (QAction* action : m_actions)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

void DPPStruct::SetPrinter(DAvedeer* printer)
{
    m_pPrinter = printer;
    m_pGrid->m_pPrinter = printer;
    // One language column for the printer's languages, unless they are only
    // the standard ones.
    const QStringList languages = printer ? printer->GetLanguage() : QStringList();
    if (languages.size() > 1
        || (languages.size() == 1
            && languages.first().compare(QStringLiteral("Standard"), Qt::CaseInsensitive) != 0))
        m_pGrid->LanguageAdd(languages);
}

void DPPStruct::SetMode(int mode)
{
    if (m_bShown && mode == m_nMode)
        return;
    m_nMode = std::clamp(mode, 0, 3);
    ShowMode();
}

void DPPStruct::SetGrouped(bool grouped)
{
    m_bGrouped = grouped;
    if (m_nMode == modeFixedTexts && m_bShown) {
        m_pGrid->LoseFocusEdit();
        m_pGrid->Load(m_bGrouped ? 1 : 0);
        m_pGrid->SetFocusEdit();
    }
    UpdateButtons();
}

void DPPStruct::EndGrid()
{
    m_pGrid->MoveFocus(0x7FFFFFFF, 0x7FFFFFFF, 1, 1, 0);
    m_pGrid->RemoveAll();
}

void DPPStruct::ShowMode()
{
    m_bShown = true;
    EndGrid();
    m_bBuilding = true;
    m_pTree->clear();
    m_bBuilding = false;
    m_pGrid->setVisible(m_nMode == modeFixedTexts);
    m_pTree->setVisible(m_nMode != modeFixedTexts);
    switch (m_nMode) {
    case modeStructure:
        m_pProperty->setText(FolionLoadString(15206));
        BuildStructure();
        break;
    case modeFixedTexts:
        m_pProperty->setText(FolionLoadString(15206));
        m_pGrid->Load(m_bGrouped ? 1 : 0);
        break;
    case modeFonts:
        m_pProperty->setText(FolionLoadString(15207));
        BuildFonts();
        break;
    default:
        m_pProperty->setText(FolionLoadString(15208));
        BuildTools();
        break;
    }
    UpdateButtons();
}

void DPPStruct::UpdateButtons()
{
    static const int modes[] = {cmdStructure, cmdFixedTexts, cmdFonts, cmdTools};
    for (int i = 0; i < 4; ++i)
        GetAction(modes[i])->setChecked(m_nMode == i);
    GetAction(cmdGrouped)->setEnabled(m_nMode == modeFixedTexts);
    GetAction(cmdFlat)->setEnabled(m_nMode == modeFixedTexts);
    GetAction(cmdGrouped)->setChecked(m_bGrouped);
    GetAction(cmdFlat)->setChecked(!m_bGrouped);
    m_pProperty->setEnabled(m_nMode == modeFixedTexts || m_pTree->currentItem());
}

DPObject* DPPStruct::ItemObject(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<DPObject*>(item->data(0, roleObject).value<quintptr>())
                : nullptr;
}

QTreeWidgetItem* DPPStruct::FindItem(const DPObject* object) const
{
    QList<QTreeWidgetItem*> stack;
    for (int i = m_pTree->topLevelItemCount() - 1; i >= 0; --i)
        stack.append(m_pTree->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (ItemObject(item) == object)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    return nullptr;
}

void DPPStruct::BuildStructure()
{
    m_bBuilding = true;
    for (int p = 0; m_pPrinter && p < m_pPrinter->PrintCount(); ++p) {
        Folion* print = m_pPrinter->PrintGet(p);
        QTreeWidgetItem* printItem = NewItem(m_pTree, nullptr,
            FolionLoadString(15057) + print->GetName(), print, true, Custom(print));
        MarkUsed(printItem, print);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            QTreeWidgetItem* sectionItem = NewItem(m_pTree, printItem,
                FolionLoadString(15193) + section->GetName(), section, true, Custom(section));
            MarkUsed(sectionItem, section);
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                QTreeWidgetItem* rowItem = NewItem(m_pTree, sectionItem,
                    FolionLoadString(15194) + row->GetName(), row, true, Custom(row));
                MarkUsed(rowItem, row);
                for (bool foot : {false, true}) {
                    DPHeadFootList& list = foot ? row->GetFoot() : row->GetHead();
                    const bool groupTick = foot ? row->IsPropertyFoot(1) : row->IsPropertyHead(1);
                    QTreeWidgetItem* groups[2] = {};
                    if (list.LineCount() > 0) {
                        groups[0] = NewItem(m_pTree, rowItem,
                            FolionLoadString(foot ? 15069 : 15205), nullptr, true, groupTick);
                        groups[1] = NewItem(m_pTree, rowItem,
                            FolionLoadString(foot ? 15201 : 15196), nullptr, true, groupTick);
                    }
                    for (int line = 0; line < list.LineCount(); ++line) {
                        QString text = FolionLoadString(15197).arg(line + 1);
                        if (foot && list.IsFillPage(line))
                            text += FolionLoadString(15202);
                        DPObject* lineObject = list.LineObject(line);
                        const bool lineTick = lineObject
                            && (lineObject->GetPropertyByte()
                                & (DPObject::propertyCustom | DPObject::propertyChanged));
                        QTreeWidgetItem* lineItem = NewItem(m_pTree,
                            groups[list.IsCommon(line) ? 0 : 1], text, lineObject, true, lineTick);
                        for (int e = 0; e < list.HeadFootCount(line); ++e) {
                            DPHeadFoot* element = list.HeadFootGet(line, e);
                            NewItem(m_pTree, lineItem,
                                FolionLoadString(foot ? 15203 : 15198) + element->GetName(),
                                element, true, Custom(element));
                        }
                    }
                    if (!foot && row->ColumnCount() > 0) {
                        bool any = false;
                        for (int c = 0; c < row->ColumnCount(); ++c)
                            any = any || Custom(row->ColumnGet(c));
                        QTreeWidgetItem* body
                            = NewItem(m_pTree, rowItem, FolionLoadString(15199), row, true, any);
                        for (int c = 0; c < row->ColumnCount(); ++c) {
                            DPColumn* column = row->ColumnGet(c);
                            NewItem(m_pTree, body, FolionLoadString(15200) + column->GetName(),
                                column, true, Custom(column));
                        }
                    }
                }
            }
        }
    }
    m_bBuilding = false;
}

void DPPStruct::BuildFonts()
{
    m_bBuilding = true;
    NewItem(m_pTree, nullptr, FolionLoadString(15062), nullptr, false, false)
        ->setData(0, roleTool, 0);
    NewItem(m_pTree, nullptr, FolionLoadString(15061), nullptr, false, false)
        ->setData(0, roleTool, 1);
    m_bBuilding = false;
}

void DPPStruct::BuildTools()
{
    m_bBuilding = true;
    const struct
    {
        unsigned group;
        QList<int> tools;
    } groups[] = {{6013, {6004, 6005, 6007}}, {6014, {6012}}, {6016, {6015}}};
    for (const auto& group : groups) {
        QTreeWidgetItem* item
            = NewItem(m_pTree, nullptr, FolionLoadString(group.group), nullptr, false, false);
        item->setData(0, roleTool, 0);
        for (int tool : group.tools)
            NewItem(m_pTree, item, FolionLoadString(unsigned(tool)), nullptr, false, false)
                ->setData(0, roleTool, tool);
    }
    m_bBuilding = false;
}

void DPPStruct::RunAction(QTreeWidgetItem* item)
{
    if (m_nMode == modeFixedTexts) {
        ShowTextMenu();
        return;
    }
    if (!item || !m_pPrinter)
        return;
    DUseResourceLanguage use(FolionResource());
    if (m_nMode == modeStructure) {
        DPObject* object = ItemObject(item);
        if (!object)
            return;
        DPObjectProperty dialog(this);
        dialog.SetObject(object);
        dialog.SetPrinter(m_pPrinter);
        if (dialog.exec() == QDialog::Accepted && dialog.IsModified()) {
            m_bBuilding = true;
            item->setCheckState(0, Qt::Checked);
            m_bBuilding = false;
            m_bModified = true;
        }
        return;
    }
    if (m_nMode == modeFonts) {
        const bool head = item->data(0, roleTool).toInt() == 1;
        DPFont font = head ? m_pPrinter->GetDefaultHeadFont() : m_pPrinter->GetDefaultFont();
        if (!DPPFont::FontDialog()(font, nullptr))
            return;
        if (head)
            m_pPrinter->SetHeadFont(font);
        else
            m_pPrinter->SetDefaultFont(font);
        m_pPrinter->SetProperty(3);
        m_bModified = true;
        return;
    }
    int result = 0;
    switch (item->data(0, roleTool).toInt()) {
    case 6004:
        result = m_pPrinter->ToolFontFixedText(this);
        break;
    case 6005:
        result = m_pPrinter->ToolFontDefault(this);
        break;
    case 6007:
        result = m_pPrinter->ToolFont(this);
        break;
    case 6012:
        result = m_pPrinter->ToolTableFormat(this);
        break;
    case 6015:
        result = m_pPrinter->ToolPageSetup(this);
        break;
    default:
        DResourceLanguage::MessageBoxA(FolionLoadString(15211), DMB::OK | DMB::ICONINFORMATION);
        return;
    }
    if (result)
        m_bModified = true;
}

void DPPStruct::ClickCheck(QTreeWidgetItem* clicked)
{
    if (!clicked || m_nMode != modeStructure)
        return;
    m_bBuilding = true;
    // The box was ticked before the click: only then, and only for an item
    // with an object, are the settings dropped; otherwise the click undoes
    // itself.
    const bool wasTicked = clicked->checkState(0) == Qt::Unchecked;
    if (!wasTicked || !ItemObject(clicked)) {
        clicked->setCheckState(0, wasTicked ? Qt::Checked : Qt::Unchecked);
        m_bBuilding = false;
        return;
    }
    std::deque<QTreeWidgetItem*> queue {clicked};
    while (!queue.empty()) {
        QTreeWidgetItem* item = queue.front();
        queue.pop_front();
        if (DPObject* object = ItemObject(item)) {
            object->ResetProperty(DPObject::propertyCustom);
            object->SetProperty(DPObject::propertyChanged);
            item->setCheckState(0, Qt::Unchecked);
        }
        for (int i = 0; i < item->childCount(); ++i)
            queue.push_back(item->child(i));
    }
    clicked->setCheckState(0, Qt::Unchecked);
    m_bModified = true;
    m_bBuilding = false;
}

void DPPStruct::ShowTextMenu()
{
    QMenu menu(this);
    const struct
    {
        int id;
        std::function<void()> run;
    } items[] = {
        {cmdLanguages, [this] { DefineLanguages(); }},
        {cmdStandard, [this] { SetTextsAsStandard(); }},
        {cmdExport,
            [this] {
                const QString path = QFileDialog::getSaveFileName(this, FolionLoadString(15210),
                    FolionLoadString(15019), FolionLoadString(15020));
                if (!path.isEmpty())
                    ExportWorkbook(path);
            }},
        {cmdImport,
            [this] {
                const QString path = QFileDialog::getOpenFileName(
                    this, FolionLoadString(15210), QString(), FolionLoadString(15020));
                if (!path.isEmpty())
                    ImportWorkbook(path);
            }},
    };
    QList<QAction*> actions;
    for (const auto& item : items)
        actions << menu.addAction(FolionLoadString(unsigned(item.id)));
    QAction* chosen = menu.exec(QCursor::pos());
    for (int i = 0; i < actions.size(); ++i)
        if (chosen == actions[i])
            items[i].run();
}

void DPPStruct::DefineLanguages()
{
    DPFixedTextGridColumnsDlg dialog(this);
    for (auto it = m_pGrid->m_languages.cbegin(); it != m_pGrid->m_languages.cend(); ++it)
        dialog.m_columns.append({it.key(), it.value()});
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pGrid->LoseFocusEdit();
    EndGrid();
    m_pGrid->LanguageRemoveAll();
    for (const DPFixedTextGridColumnsDlg::Column_t& column : dialog.m_columns)
        m_pGrid->LanguageAdd(column.languages);
    m_pGrid->Load(m_bGrouped ? 1 : 0);
    m_pGrid->SetFocusEdit();
}

bool DPPStruct::SetTextsAsStandard()
{
    if (m_pGrid->m_languages.isEmpty())
        return false;
    // The column in the second place: the first language column unless the
    // user moved the columns.
    const int id = m_pGrid->ColCount() > 1 ? m_pGrid->ColGetId(1) : 0;
    if (!m_pGrid->m_languages.contains(id))
        return false;
    const QStringList languages = m_pGrid->m_languages.value(id);
    const QString question = FolionLoadString(15209).arg(languages.join(QStringLiteral("; ")));
    if (DResourceLanguage::MessageBoxA(question, DMB::YESNO | DMB::ICONQUESTION | DMB::DEFBUTTON2)
        != DID::YES)
        return false;
    for (DPFixedTextGrid::PrintFixedText& list : m_pGrid->m_texts)
        for (DPFixedTextGrid::FixedText& text : list)
            for (const DPFixedTextGrid::FixedTextObject& object : text.objects) {
                QString value;
                if (text.kind == 0) {
                    ScribaDocument document;
                    if (!object.object->FTGetDocument(object.index, document, &languages))
                        continue;
                    object.object->FTSetDocument(object.index, document, nullptr);
                } else {
                    if (!object.object->FTGet(object.index, value, &languages))
                        continue;
                    object.object->FTSet(object.index, value, nullptr);
                }
                object.object->SetProperty(3);
            }
    m_pGrid->m_bModified = 1;
    m_pGrid->Reload();
    return true;
}

int DPPStruct::ExportWorkbook(const QString& path)
{
    DPSpreadsheetBridge& bridge = DPSpreadsheetBridge::Process();
    if (!bridge.Bind() || !bridge.XLSCreateNew() || !bridge.XLSCreateNewWorkbook(1))
        return 0;
    const bool grouped = m_pGrid->m_bPerDocument != 0;
    const int standard = grouped ? 1 : 0;
    const auto cell = [&](int column, int row, const QString& text, bool bold) {
        bridge.XLSSetText2(0, DPColumnLetters(column) + QString::number(row), text, -1, -1, -1,
            bold ? 1 : 0, 0, -1, false);
    };
    if (grouped)
        cell(0, 1, FolionLoadString(15000), true);
    cell(standard, 1, QStringLiteral("Standard"), true);
    int column = standard + 1;
    for (const QStringList& languages : m_pGrid->m_languages)
        cell(column++, 1, languages.join(QStringLiteral("; ")), true);
    int row = 2;
    for (int d = 0; d < m_pGrid->m_texts.size(); ++d) {
        if (grouped && m_pPrinter)
            cell(0, row, m_pPrinter->PrintGet(d)->GetName(), false);
        for (const DPFixedTextGrid::FixedText& text : m_pGrid->m_texts[d]) {
            cell(standard, row, text.text, false);
            int languageColumn = standard + 1;
            for (const QStringList& languages : m_pGrid->m_languages) {
                for (const DPFixedTextGrid::FixedTextObject& object : text.objects) {
                    QString value;
                    int exact = 0;
                    if (text.kind == 0) {
                        ScribaDocument document;
                        exact = object.object->FTGetDocument(object.index, document, &languages);
                        document.WriteText(value);
                    } else {
                        exact = object.object->FTGet(object.index, value, &languages);
                    }
                    if (exact) {
                        cell(languageColumn, row, value, false);
                        break;
                    }
                }
                ++languageColumn;
            }
            ++row;
        }
    }
    if (!bridge.XLSSave(path)) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15017).arg(path), DMB::OK | DMB::ICONERROR);
        return 0;
    }
    return 1;
}

int DPPStruct::ImportWorkbook(const QString& path)
{
    DPFixedTextImport import;
    import.m_bModuleColumnAllowed = m_pGrid->m_bPerDocument;
    int position = 0;
    for (auto it = m_pGrid->m_languages.cbegin(); it != m_pGrid->m_languages.cend(); ++it) {
        DPFixedTextImport::LanguageItem_t item;
        item.languages = it.value();
        item.caption = it.value().join(QStringLiteral("; "));
        item.column = position + 2;
        item.columnId = it.key();
        import.m_items.push_back(item);
        ++position;
    }
    if (!import.Open(path, this))
        return 0;
    m_pGrid->LoseFocusEdit();
    import.ImportInto(*m_pGrid);
    m_pGrid->SetFocusEdit();
    return 1;
}

int DPPStruct::exec()
{
    if (!m_bShown)
        ShowMode();
    // The dialog comes back where the user left it.
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("PrintStruct/Geometry")).toByteArray());
    const int result = QDialog::exec();
    settings.setValue(QStringLiteral("PrintStruct/Geometry"), saveGeometry());
    return result;
}

void DPPStruct::accept()
{
    EndGrid();
    if (m_pGrid->m_bModified)
        m_bModified = true;
    QDialog::accept();
}

void DPPStruct::reject()
{
    EndGrid();
    if (m_pGrid->m_bModified)
        m_bModified = true;
    // The changes are already in the objects.
    if (m_bModified)
        QDialog::accept();
    else
        QDialog::reject();
}
