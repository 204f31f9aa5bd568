#include <folion/DPPTools.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPFont.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <deque>

namespace {

constexpr int roleObject = Qt::UserRole;
constexpr int roleKind = Qt::UserRole + 1;

void Message(unsigned id)
{
    DResourceLanguage::MessageBoxA(FolionLoadString(id), DMB::OK | DMB::ICONEXCLAMATION);
}

QStringList ModelFolders()
{
    return {DPPUserModelsPath(), DAvedeer::GetModelsPath()};
}

DPObject* ObjectOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<DPObject*>(item->data(0, roleObject).value<quintptr>());
}

} // namespace

// ---- model folders ---------------------------------------------------------------

QString DPPUserModelsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/FolionModels/");
}

QStringList DPPModelNames()
{
    QStringList names;
    for (const QString& folder : ModelFolders()) {
        const QStringList files = QDir(folder).entryList(
            {QStringLiteral("*.flm"), QStringLiteral("*.dpm")}, QDir::Files, QDir::NoSort);
        for (const QString& file : files) {
            const QString name = file.left(file.size() - 4);
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
    }
    return names;
}

QString DPPModelFile(const QString& name)
{
    if (!DPPIsValidModelName(name))
        return QString();
    for (const QString& folder : ModelFolders())
        for (const char* extension : {".flm", ".dpm"}) {
            const QString path = folder + name + QString::fromLatin1(extension);
            if (QFileInfo::exists(path))
                return path;
        }
    return QString();
}

bool DPPIsValidModelName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('/'))
        && !trimmed.contains(QLatin1Char('\\')) && !trimmed.contains(QStringLiteral(".."))
        && !trimmed.contains(QLatin1Char(':')) && !trimmed.contains(QChar(0));
}

// ---- DPPSelObject ----------------------------------------------------------------

DPPSelObject::DPPSelObject()
    : DPPropertyPage(QStringLiteral("Elementi"))
{
    auto* layout = new QVBoxLayout(this);
    static const char* const radios[]
        = {"Elementi utilizzati nella stampa", "Tutto", "Seleziona elementi"};
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(radios[i]), this);
        m_pRadio[i]->setObjectName(QStringLiteral("apply%1").arg(i));
        layout->addWidget(m_pRadio[i]);
        connect(m_pRadio[i], &QRadioButton::clicked, this, [this, i] { SetApplyTo(i); });
    }
    m_pDetails = new QCheckBox(QStringLiteral("Dettagli"), this);
    m_pDetails->setObjectName(QStringLiteral("details"));
    layout->addWidget(m_pDetails);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    layout->addWidget(m_pTree);
    connect(m_pDetails, &QCheckBox::clicked, this, [this](bool on) { SetDetails(on); });
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_bBuilding)
            ClickCheck(item);
    });
}

DPPSelObject::~DPPSelObject() = default;

void DPPSelObject::SetApplyTo(int applyTo)
{
    m_nApplyTo = std::clamp(applyTo, 0, 2);
    if (m_pRadio[m_nApplyTo])
        m_pRadio[m_nApplyTo]->setChecked(true);
    EnableTree();
}

void DPPSelObject::EnableTree()
{
    m_pTree->setEnabled(m_nApplyTo == 2);
    m_pDetails->setEnabled(m_nApplyTo == 2 && m_bDetailsAllowed);
}

void DPPSelObject::SetDetails(bool details)
{
    m_bDetails = details;
    m_pDetails->setChecked(details);
    if (IsInitialised())
        BuildTree();
}

void DPPSelObject::OnInitDialog()
{
    SetApplyTo(m_nApplyTo);
    BuildTree();
}

bool DPPSelObject::OnSetActive()
{
    DSetWizardButtons(GetSheet());
    return true;
}

QTreeWidgetItem* DPPSelObject::AddItem(QTreeWidgetItem* parent, const QString& text, int image,
    DPObject* object, int kind, bool ticked)
{
    Q_UNUSED(image);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
    item->setText(0, text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, roleObject, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    item->setData(0, roleKind, kind);
    item->setExpanded(true);
    return item;
}

void DPPSelObject::SetObjectSelected(DPObject* object, int kind, bool selected, bool counting)
{
    if (!object)
        return;
    if (kind == kindHeadFoot) {
        auto* element = static_cast<DPHeadFoot*>(object);
        int& count = m_counts[element];
        if (selected)
            ++count;
        else if (counting && count > 0)
            --count;
        element->SetSelected(count > 0 ? 1 : 0);
        return;
    }
    object->SetSelected(selected ? 1 : 0);
}

void DPPSelObject::PropagateRow(DPRow* row, bool selected, bool counting)
{
    row->SetSelected(selected ? 1 : 0);
    for (bool foot : {false, true}) {
        DPHeadFootList& list = foot ? row->GetFoot() : row->GetHead();
        for (int line = 0; line < list.LineCount(); ++line) {
            if (DPObject* object = list.LineObject(line))
                object->SetSelected(selected ? 1 : 0);
            for (int i = 0; i < list.HeadFootCount(line); ++i)
                SetObjectSelected(list.HeadFootGet(line, i), kindHeadFoot, selected, counting);
        }
        if (!foot)
            for (int c = 0; c < row->ColumnCount(); ++c)
                row->ColumnGet(c)->SetSelected(selected ? 1 : 0);
    }
}

void DPPSelObject::PropagateSection(DPSection* section, bool selected, bool counting)
{
    section->SetSelected(selected ? 1 : 0);
    for (int r = 0; r < section->RowCount(); ++r)
        PropagateRow(section->RowGet(r), selected, counting);
}

void DPPSelObject::BuildTree()
{
    m_bBuilding = true;
    m_pTree->clear();
    m_counts.clear();
    const bool all = m_bDetails;
    for (int p = 0; m_pPrinter && p < m_pPrinter->PrintCount(); ++p) {
        Folion* print = m_pPrinter->PrintGet(p);
        const bool printTick = print->IsProperty(DPObject::propertyUsed) != 0;
        print->SetSelected(printTick ? 1 : 0);
        QTreeWidgetItem* printItem = AddItem(
            nullptr, FolionLoadString(15057) + print->GetName(), 0, print, kindPrint, printTick);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            const bool sectionTick = (section->GetPropertyByte() & DPObject::propertyUsed) != 0;
            section->SetSelected(sectionTick ? 1 : 0);
            QTreeWidgetItem* sectionItem = AddItem(printItem,
                FolionLoadString(15193) + section->GetName(), 1, section, kindSection, sectionTick);
            if (!all && m_nDepth == 1) {
                PropagateSection(section, sectionTick, false);
                continue;
            }
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                const bool tick = (row->GetPropertyByte() & DPObject::propertyUsed) != 0;
                QTreeWidgetItem* rowItem = AddItem(
                    sectionItem, FolionLoadString(15194) + row->GetName(), 2, row, kindRow, tick);
                if (!all && m_nDepth == 2) {
                    PropagateRow(row, tick, false);
                    continue;
                }
                row->SetSelected(tick ? 1 : 0);
                for (bool foot : {false, true}) {
                    DPHeadFootList& list = foot ? row->GetFoot() : row->GetHead();
                    if (!foot && row->ColumnCount() > 0 && list.LineCount() == 0) { }
                    QTreeWidgetItem* groups[2] = {};
                    if (list.LineCount() > 0) {
                        groups[0] = AddItem(rowItem, FolionLoadString(foot ? 15069 : 15195),
                            foot ? 8 : 4, nullptr, kindGroup, tick);
                        groups[1] = AddItem(rowItem, FolionLoadString(foot ? 15201 : 15196),
                            foot ? 8 : 4, nullptr, kindGroup, tick);
                    }
                    for (int line = 0; line < list.LineCount(); ++line) {
                        QString text = FolionLoadString(15197).arg(line + 1);
                        if (foot && list.IsFillPage(line))
                            text += FolionLoadString(15202);
                        DPObject* lineObject = list.LineObject(line);
                        QTreeWidgetItem* lineItem = AddItem(groups[list.IsCommon(line) ? 0 : 1],
                            text, foot ? 10 : 9, lineObject, kindLine, tick);
                        if (lineObject)
                            lineObject->SetSelected(tick ? 1 : 0);
                        for (int i = 0; i < list.HeadFootCount(line); ++i) {
                            DPHeadFoot* element = list.HeadFootGet(line, i);
                            AddItem(lineItem,
                                FolionLoadString(foot ? 15203 : 15198) + element->GetName(),
                                foot ? 7 : 3, element, kindHeadFoot, tick);
                            if (tick)
                                SetObjectSelected(element, kindHeadFoot, true, false);
                            else if (!m_counts.contains(element))
                                element->SetSelected(0);
                        }
                    }
                    if (!foot && row->ColumnCount() > 0) {
                        QTreeWidgetItem* body
                            = AddItem(rowItem, FolionLoadString(15199), 6, row, kindGroup, tick);
                        for (int c = 0; c < row->ColumnCount(); ++c) {
                            DPColumn* column = row->ColumnGet(c);
                            AddItem(body, FolionLoadString(15200) + column->GetName(), 5, column,
                                kindColumn, tick);
                            column->SetSelected(tick ? 1 : 0);
                        }
                    }
                }
            }
        }
    }
    m_bBuilding = false;
}

QTreeWidgetItem* DPPSelObject::FindItem(const DPObject* object) const
{
    QList<QTreeWidgetItem*> stack;
    for (int i = m_pTree->topLevelItemCount() - 1; i >= 0; --i)
        stack.append(m_pTree->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (ObjectOf(item) == object && item->data(0, roleKind).toInt() != kindGroup)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    return nullptr;
}

void DPPSelObject::ClickCheck(QTreeWidgetItem* clicked)
{
    if (!clicked)
        return;
    const bool selected = clicked->checkState(0) == Qt::Checked;
    m_bBuilding = true;
    std::deque<QTreeWidgetItem*> queue {clicked};
    while (!queue.empty()) {
        QTreeWidgetItem* item = queue.front();
        queue.pop_front();
        item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
        const int kind = item->data(0, roleKind).toInt();
        DPObject* object = ObjectOf(item);
        if (kind != kindGroup)
            SetObjectSelected(object, kind, selected, true);
        // Below the depth the tree shows, the hidden parts take the state.
        if (!m_bDetails && kind == kindSection && m_nDepth == 1)
            PropagateSection(static_cast<DPSection*>(object), selected, true);
        if (!m_bDetails && kind == kindRow && m_nDepth == 2)
            PropagateRow(static_cast<DPRow*>(object), selected, true);
        for (int i = 0; i < item->childCount(); ++i)
            queue.push_back(item->child(i));
    }
    m_bBuilding = false;
}

// ---- DPPToolsSheet ---------------------------------------------------------------

DPPToolsSheet::DPPToolsSheet(unsigned captionId, QWidget* parent, int first)
    : DPPToolsSheet(FolionLoadString(captionId), parent, first)
{
}

DPPToolsSheet::DPPToolsSheet(const QString& caption, QWidget* parent, int first)
    : DPPropertySheet(caption, parent, first)
    , m_strCaption(caption)
{
    SetWizardMode();
}

DPPToolsSheet::~DPPToolsSheet()
{
    m_select.hide();
    m_select.setParent(nullptr);
}

void DPPToolsSheet::AddElementsPage(DAvedeer* printer)
{
    m_select.SetPrinter(printer);
    AddTitledPage(&m_select, FolionLoadString(15212));
}

void DPPToolsSheet::AddTitledPage(QWidget* page, const QString& title)
{
    const QString text = m_strCaption + QStringLiteral(": ") + title;
    if (auto* own = qobject_cast<DPPropertyPage*>(page))
        own->SetCaption(text);
    AddPage(page, text);
}

void DPPToolsSheet::LimitToRows()
{
    m_select.SetDepth(2);
    m_select.SetDetailsAllowed(false);
}

void DPPToolsSheet::LimitToSections()
{
    m_select.SetDepth(1);
    m_select.SetDetailsAllowed(false);
}

// ---- DPPLoad ---------------------------------------------------------------------

DPPLoad::DPPLoad()
    : DPPropertyPage(QStringLiteral("Carica modello"))
{
}

DPPLoad::~DPPLoad() = default;

int DPPLoad::OnLoadModel(const DXMLNodePtr&)
{
    return 1;
}

int DPPLoad::LoadModelFile(const QString& path)
{
    try {
        const DXMLDocumentPtr document = DXMLOpen(path);
        const DXMLNodePtr root
            = document ? DXMLSelectSingle(document, "FolionFormatModel") : DXMLNodePtr();
        if (!root) {
            Message(15109);
            return 0;
        }
        return OnLoadModel(root) ? 1 : 0;
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONERROR);
        return 0;
    }
}

bool DPPLoad::CheckSource()
{
    QString path;
    switch (m_nSource) {
    case 0:
        return true;
    case 1:
        if (m_strFile.isEmpty()) {
            Message(15107);
            return false;
        }
        path = m_strFile;
        break;
    default:
        path = DPPModelFile(m_strModel);
        if (m_strModel.isEmpty() || path.isEmpty()) {
            Message(15108);
            return false;
        }
        break;
    }
    return LoadModelFile(path) != 0;
}

void DPPLoad::SetSource(int source)
{
    m_nSource = std::clamp(source, 0, 2);
    UpdateControls();
}

void DPPLoad::SetFile(const QString& path)
{
    m_strFile = path;
    if (m_pFile)
        m_pFile->setText(path);
    UpdateButtons();
}

void DPPLoad::SetEdit(bool edit)
{
    m_bEdit = edit;
    if (m_pEdit)
        m_pEdit->setChecked(edit);
    UpdateButtons();
}

void DPPLoad::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    static const char* const radios[]
        = {"Nuovo", "Carica modello da file ", "Usa modello predefinito"};
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(radios[i]), this);
        m_pRadio[i]->setObjectName(QStringLiteral("source%1").arg(i));
        connect(m_pRadio[i], &QRadioButton::clicked, this, [this, i] { SetSource(i); });
        layout->addWidget(m_pRadio[i]);
        if (i == 1) {
            auto* row = new QHBoxLayout;
            m_pFile = new QLabel(QStringLiteral("<specificare il nome del file>"), this);
            m_pBrowse = new QPushButton(QStringLiteral("Sfoglia..."), this);
            row->addWidget(m_pFile, 1);
            row->addWidget(m_pBrowse);
            layout->addLayout(row);
            connect(m_pBrowse, &QPushButton::clicked, this, [this] {
                const QString path = QFileDialog::getOpenFileName(
                    this, QString(), QString(), FolionLoadString(15106));
                if (!path.isEmpty())
                    SetFile(path);
                UpdateButtons();
            });
        }
    }
    m_pList = new QComboBox(this);
    m_pList->setObjectName(QStringLiteral("models"));
    layout->addWidget(m_pList);
    m_pEdit = new QCheckBox(QStringLiteral("Modifica"), this);
    layout->addWidget(m_pEdit);
    layout->addStretch();
    m_models = DPPModelNames();
    m_pList->addItems(m_models);
    if (!m_models.isEmpty())
        m_strModel = m_models.first();
    connect(m_pList, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_strModel = text;
        UpdateButtons();
    });
    connect(m_pEdit, &QCheckBox::clicked, this, [this](bool on) { SetEdit(on); });
    UpdateControls();
}

void DPPLoad::UpdateControls()
{
    if (!m_pList)
        return;
    m_pRadio[m_nSource]->setChecked(true);
    m_pRadio[2]->setEnabled(!m_models.isEmpty());
    m_pBrowse->setEnabled(m_nSource == 1);
    m_pList->setEnabled(m_nSource == 2 && !m_models.isEmpty());
    m_pEdit->setEnabled(m_nSource != 0);
    UpdateButtons();
}

void DPPLoad::UpdateButtons()
{
    DPPropertySheet* sheet = GetSheet();
    if (!sheet || !sheet->IsWizardMode() || sheet->GetActivePage() != this)
        return;
    int flags = DPPropertySheet::wizardBack;
    const bool noFile = m_nSource == 1 && m_strFile.isEmpty();
    if (!noFile) {
        if (m_nSource != 0 && !m_bEdit)
            flags |= DPPropertySheet::wizardFinish;
        else
            flags |= DPPropertySheet::wizardNext;
    }
    sheet->SetWizardButtons(flags);
}

bool DPPLoad::OnSetActive()
{
    UpdateButtons();
    return true;
}

bool DPPLoad::OnWizardNext()
{
    return CheckSource();
}

bool DPPLoad::OnWizardFinish()
{
    return CheckSource();
}

// ---- DPPSave ---------------------------------------------------------------------

DPPSave::DPPSave(DPPLoad* load)
    : DPPropertyPage(QStringLiteral("Salva"))
    , m_pLoad(load)
{
}

DPPSave::~DPPSave() = default;

int DPPSave::OnSaveModel(const DXMLNodePtr&, int)
{
    return 1;
}

void DPPSave::RemoveChildren(const DXMLNodePtr& root, const char* name)
{
    for (const DXMLNodePtr& child : DXMLSelect(root, name))
        DXMLRemove(child);
}

bool DPPSave::SaveModelFile()
{
    QString path;
    switch (m_nTarget) {
    case 0:
        return true;
    case 1:
        if (m_strFile.isEmpty()) {
            Message(15107);
            return false;
        }
        path = m_strFile;
        break;
    default:
        if (m_strModel.trimmed().isEmpty()) {
            Message(15108);
            return false;
        }
        // The name is a file name of the user's models folder, nothing more.
        if (!DPPIsValidModelName(m_strModel)) {
            Message(15231);
            return false;
        }
        path = DPPUserModelsPath() + m_strModel.trimmed() + QStringLiteral(".flm");
        try {
            DPathCreate(DPPUserModelsPath());
        } catch (const DException& e) {
            DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONERROR);
        }
        break;
    }
    DXMLDocumentPtr document;
    try {
        if (QFileInfo::exists(path))
            document = DXMLOpen(path);
    } catch (const DException&) {
        // A file that cannot be read is replaced by a new model.
    }
    int isNew = 0;
    try {
        if (!document) {
            document = DXMLCreate();
            isNew = 1;
        }
        if (!document) {
            Message(15192);
            return false;
        }
        DXMLNodePtr root;
        if (isNew) {
            DXMLCreateEncodingHeader(document);
            root = DXMLCreate(document, "FolionFormatModel");
        } else {
            root = DXMLSelectSingle(document, "FolionFormatModel");
            if (!root) {
                Message(15109);
                return false;
            }
        }
        if (!OnSaveModel(root, isNew))
            return false;
        DXMLSave(document, path, QString());
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONERROR);
    }
    return true;
}

void DPPSave::SetTarget(int target)
{
    m_nTarget = std::clamp(target, 0, 2);
    UpdateControls();
}

void DPPSave::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    static const char* const radios[]
        = {"Non salvare", "Salva modello su file ", "Salva come modello predefinito"};
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(radios[i]), this);
        m_pRadio[i]->setObjectName(QStringLiteral("target%1").arg(i));
        connect(m_pRadio[i], &QRadioButton::clicked, this, [this, i] { SetTarget(i); });
        layout->addWidget(m_pRadio[i]);
        if (i == 1) {
            auto* row = new QHBoxLayout;
            m_pFile = new QLabel(QStringLiteral("<specificare il nome del file>"), this);
            m_pBrowse = new QPushButton(QStringLiteral("Sfoglia..."), this);
            row->addWidget(m_pFile, 1);
            row->addWidget(m_pBrowse);
            layout->addLayout(row);
            connect(m_pBrowse, &QPushButton::clicked, this, [this] {
                QString path = QFileDialog::getSaveFileName(
                    this, QString(), QString(), FolionLoadString(15106));
                if (!path.isEmpty()) {
                    if (QFileInfo(path).suffix().isEmpty())
                        path += QStringLiteral(".flm");
                    m_strFile = path;
                    m_pFile->setText(path);
                }
                UpdateButtons();
            });
        }
    }
    m_pName = new QComboBox(this);
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->setEditable(true);
    layout->addWidget(m_pName);
    layout->addStretch();
    const QStringList names = DPPModelNames();
    m_pName->addItems(names);
    if (!names.isEmpty() && m_pLoad)
        m_strModel = m_pLoad->GetModel();
    m_pName->setEditText(m_strModel);
    connect(m_pName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_strModel = text;
        UpdateButtons();
    });
    UpdateControls();
}

void DPPSave::UpdateControls()
{
    if (!m_pName)
        return;
    m_pRadio[m_nTarget]->setChecked(true);
    m_pBrowse->setEnabled(m_nTarget == 1);
    m_pName->setEnabled(m_nTarget == 2);
    UpdateButtons();
}

void DPPSave::UpdateButtons()
{
    DPPropertySheet* sheet = GetSheet();
    if (!sheet || !sheet->IsWizardMode() || sheet->GetActivePage() != this)
        return;
    const bool ready = m_nTarget == 0 || (m_nTarget == 1 && !m_strFile.isEmpty())
        || (m_nTarget == 2 && !m_strModel.trimmed().isEmpty());
    sheet->SetWizardButtons(
        DPPropertySheet::wizardBack | (ready ? int(DPPropertySheet::wizardFinish) : 0));
}

bool DPPSave::OnSetActive()
{
    UpdateButtons();
    return true;
}

bool DPPSave::OnWizardNext()
{
    return SaveModelFile();
}

bool DPPSave::OnWizardFinish()
{
    return SaveModelFile();
}

// ---- the tools' pairs ------------------------------------------------------------

int DPPLoadFixedTextObject::OnLoadModel(const DXMLNodePtr& root)
{
    m_pFont->XMLLoad(root, "ColumnFont");
    return 1;
}

int DPPSaveFixedTextObject::OnSaveModel(const DXMLNodePtr& root, int isNew)
{
    if (!isNew)
        RemoveChildren(root, "ColumnFont");
    static_cast<DPPLoadFixedTextObject*>(GetLoadPage())->m_pFont->XMLWrite(root, "ColumnFont");
    return 1;
}

int DPPLoadFont::OnLoadModel(const DXMLNodePtr& root)
{
    m_pFonts->XMLLoad(root);
    int flag = 0;
    const DXMLNodePtr column = DXMLSelectSingle(root, "ColumnFont");
    if (!column || !DXMLGetAttrib(column, "UseInRTF", flag))
        flag = 0;
    m_pRtf->m_nFlag = flag ? 1 : 0;
    m_pRtf->OnInitDialog();
    return 1;
}

int DPPSaveFont::OnSaveModel(const DXMLNodePtr& root, int isNew)
{
    if (!isNew) {
        RemoveChildren(root, "ColumnFont");
        RemoveChildren(root, "HeadFootFont");
    }
    auto* load = static_cast<DPPLoadFont*>(GetLoadPage());
    load->m_pFonts->XMLWrite(root);
    if (const DXMLNodePtr column = DXMLSelectSingle(root, "ColumnFont"))
        DXMLSetAttrib(column, "UseInRTF", load->m_pRtf->m_nFlag);
    return 1;
}

namespace {
constexpr const char* tableParts[] = {"Head", "TableHead", "Table", "TableFoot", "Foot"};
}

DPPLoadTableFormat::DPPLoadTableFormat(DPPBorder* const (&borders)[5], DPPInterlinea* spacing)
    : m_pSpacing(spacing)
{
    for (int i = 0; i < 5; ++i)
        m_pBorders[i] = borders[i];
}

int DPPLoadTableFormat::OnLoadModel(const DXMLNodePtr& root)
{
    for (int i = 0; i < 5; ++i)
        m_pBorders[i]->XMLLoad(root, tableParts[i]);
    int spacing = 0;
    if (DXMLSelectSingle(root, "Interlinea") && DXMLGetValue(root, "Interlinea", spacing))
        m_pSpacing->m_nValue = spacing;
    m_pSpacing->OnInitDialog();
    return 1;
}

int DPPSaveTableFormat::OnSaveModel(const DXMLNodePtr& root, int isNew)
{
    if (!isNew) {
        for (const char* part : tableParts)
            RemoveChildren(root, part);
        RemoveChildren(root, "Interlinea");
    }
    auto* load = static_cast<DPPLoadTableFormat*>(GetLoadPage());
    for (int i = 0; i < 5; ++i)
        load->m_pBorders[i]->XMLWrite(root, tableParts[i]);
    DXMLSetValue(root, "Interlinea", load->m_pSpacing->m_nValue);
    return 1;
}

int DPPLoadPage::OnLoadModel(const DXMLNodePtr& root)
{
    const DXMLNodePtr page = DXMLSelectSingle(root, "Page");
    if (!page)
        return 1;
    m_pBorder->XMLLoad(page);
    m_pMargin->XMLLoad(page, "Margin");
    m_pSize->XMLLoad(page, "Orientation");
    return 1;
}

int DPPSavePage::OnSaveModel(const DXMLNodePtr& root, int isNew)
{
    if (!isNew)
        RemoveChildren(root, "Page");
    auto* load = static_cast<DPPLoadPage*>(GetLoadPage());
    const DXMLNodePtr page = DXMLCreate(root, "Page");
    load->m_pBorder->XMLWrite(page);
    load->m_pMargin->XMLWrite(page, "Margin");
    load->m_pSize->XMLWrite(page, "Orientation");
    return 1;
}
