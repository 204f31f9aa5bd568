#pragma once

// The layout tools' wizard: the sheet (DPPToolsSheet), its first page that says
// which print objects a tool changes (DPPSelObject: those used in the print, all
// of them, or those ticked in a tree of the print structure), and the pages that
// load and save format models (DPPLoad, DPPSave) with each tool's pair.
//
// Format models are XML files with the root "FolionFormatModel"; each tool
// reads and writes only its own children of the root, so one file can hold the
// settings of several tools. New models are written with the extension ".flm";
// ".flm" and ".dpm" files are listed and read. Models the user saves by name go
// to "FolionModels" in the user's data folder; the models beside the program
// are offered too, and that folder is never written. A model name the user
// types is a plain file name: separators and ".." are refused.

#include <folion/DPPropertySheet.h>
#include <folion/folion_export.h>

#include <QHash>
#include <QString>
#include <QStringList>

class DAvedeer;
class DPBorder;
class DPHeadFoot;
class DPObject;
class DPPBorder;
class DPPFont;
class DPPFontRtf;
class DPPInterlinea;
class DPPMargin;
class DPPMultiFont;
class DPPSize;
class DXMLNodePtr;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folders of the format models: the user's (written) and the program's.
FOLION_EXPORT QString DPPUserModelsPath();
// The names of the models of both folders, the user's first, each once.
FOLION_EXPORT QStringList DPPModelNames();
// The file of a named model (the user's before the program's, ".flm" before
// ".dpm"); empty when there is none.
FOLION_EXPORT QString DPPModelFile(const QString& name);
// Whether a typed model name is a plain file name.
FOLION_EXPORT bool DPPIsValidModelName(const QString& name);

class FOLION_EXPORT DPPSelObject : public DPPropertyPage
{
    Q_OBJECT

public:
    // Object kinds of the tree items.
    enum Kind {
        kindGroup = 0,
        kindPrint,
        kindSection,
        kindRow,
        kindColumn,
        kindLine,
        kindHeadFoot
    };
    DPPSelObject();
    ~DPPSelObject() override;

    void SetPrinter(DAvedeer* printer) { m_pPrinter = printer; }
    // 0 used in the print, 1 all, 2 the ticked ones.
    int GetApplyTo() const { return m_nApplyTo; }
    void SetApplyTo(int applyTo);
    // 1 sections, 2 rows, anything else everything.
    void SetDepth(int depth) { m_nDepth = depth; }
    void SetDetailsAllowed(bool allowed) { m_bDetailsAllowed = allowed; }
    void SetDetails(bool details);
    bool IsDetails() const { return m_bDetails; }

    QTreeWidget* GetTree() const { return m_pTree; }
    // The tree item of an object (the first one), or null.
    QTreeWidgetItem* FindItem(const DPObject* object) const;
    // What a click on an item's check box does.
    void ClickCheck(QTreeWidgetItem* item);
    int GetCount(const DPHeadFoot* element) const { return m_counts.value(element); }

    void OnInitDialog() override;
    bool OnSetActive() override;

private:
    void BuildTree();
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, int image,
        DPObject* object, int kind, bool ticked);
    void SetObjectSelected(DPObject* object, int kind, bool selected, bool counting);
    void PropagateSection(class DPSection* section, bool selected, bool counting);
    void PropagateRow(class DPRow* row, bool selected, bool counting);
    void EnableTree();

    DAvedeer* m_pPrinter = nullptr;
    int m_nDepth = 2;
    bool m_bDetails = false;
    bool m_bDetailsAllowed = true;
    QHash<const DPHeadFoot*, int> m_counts;
    int m_nApplyTo = 0;
    bool m_bBuilding = false;
    QRadioButton* m_pRadio[3] = {};
    QCheckBox* m_pDetails = nullptr;
    QTreeWidget* m_pTree = nullptr;
};

class FOLION_EXPORT DPPToolsSheet : public DPPropertySheet
{
    Q_OBJECT

public:
    DPPToolsSheet(unsigned captionId, QWidget* parent = nullptr, int first = 0);
    DPPToolsSheet(const QString& caption, QWidget* parent = nullptr, int first = 0);
    ~DPPToolsSheet() override;

    void AddElementsPage(DAvedeer* printer);
    // The page's title: the sheet's caption, ": " and the title.
    void AddTitledPage(QWidget* page, const QString& title);
    int GetApplyTo() const { return m_select.GetApplyTo(); }
    void SetApplyTo(int applyTo) { m_select.SetApplyTo(applyTo); }
    void LimitToRows();
    void LimitToSections();
    DPPSelObject& GetSelectPage() { return m_select; }

private:
    DPPSelObject m_select;
    QString m_strCaption;
};

// The page that chooses and loads a format model: 0 "Nuovo", 1 "Carica modello
// da file ", 2 "Usa modello predefinito", with "Modifica" to see the loaded
// settings before they are applied.
class FOLION_EXPORT DPPLoad : public DPPropertyPage
{
    Q_OBJECT

public:
    DPPLoad();
    ~DPPLoad() override;

    // The tool's part of the model; the base reads nothing and agrees.
    virtual int OnLoadModel(const DXMLNodePtr& root);
    // Opens the file and hands its root to OnLoadModel; "File non valido" and 0
    // for a file that is not a model, the error's own message and 0 for one that
    // cannot be read.
    int LoadModelFile(const QString& path);
    // Loads the model the page names; false keeps the user on the page.
    bool CheckSource();

    void SetSource(int source);
    int GetSource() const { return m_nSource; }
    void SetFile(const QString& path);
    const QString& GetFile() const { return m_strFile; }
    void SetModel(const QString& name) { m_strModel = name; }
    const QString& GetModel() const { return m_strModel; }
    void SetEdit(bool edit);
    bool IsEdit() const { return m_bEdit; }
    QStringList GetModelNames() const { return m_models; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardNext() override;
    bool OnWizardFinish() override;

private:
    void UpdateControls();
    void UpdateButtons();

    int m_nSource = 0;
    QString m_strFile;
    QString m_strModel;
    bool m_bEdit = false;
    QStringList m_models;
    QRadioButton* m_pRadio[3] = {};
    QLabel* m_pFile = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QComboBox* m_pList = nullptr;
    QCheckBox* m_pEdit = nullptr;
};

// The last page of a tool: 0 "Non salvare", 1 "Salva modello su file ", 2
// "Salva come modello predefinito" (by name, in the user's models folder).
class FOLION_EXPORT DPPSave : public DPPropertyPage
{
    Q_OBJECT

public:
    explicit DPPSave(DPPLoad* load);
    ~DPPSave() override;

    // Writes the tool's part; when the model is not new its own elements are
    // removed first. The base writes nothing and agrees.
    virtual int OnSaveModel(const DXMLNodePtr& root, int isNew);
    // Writes the model the page names; false keeps the user on the page.
    bool SaveModelFile();

    void SetTarget(int target);
    int GetTarget() const { return m_nTarget; }
    void SetFile(const QString& path) { m_strFile = path; }
    void SetModel(const QString& name) { m_strModel = name; }
    const QString& GetModel() const { return m_strModel; }
    DPPLoad* GetLoadPage() const { return m_pLoad; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardNext() override;
    bool OnWizardFinish() override;

protected:
    // Removes every child of the root with that name.
    static void RemoveChildren(const DXMLNodePtr& root, const char* name);

private:
    void UpdateControls();
    void UpdateButtons();

    DPPLoad* m_pLoad;
    int m_nTarget = 0;
    QString m_strFile;
    QString m_strModel;
    QRadioButton* m_pRadio[3] = {};
    QLabel* m_pFile = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QComboBox* m_pName = nullptr;
};

// Each tool's pair: they read and write the pages they were given.
class FOLION_EXPORT DPPLoadFixedTextObject : public DPPLoad
{
public:
    explicit DPPLoadFixedTextObject(DPPFont* font)
        : m_pFont(font)
    {
    }
    int OnLoadModel(const DXMLNodePtr& root) override;
    DPPFont* m_pFont;
};

class FOLION_EXPORT DPPSaveFixedTextObject : public DPPSave
{
public:
    explicit DPPSaveFixedTextObject(DPPLoadFixedTextObject* load)
        : DPPSave(load)
    {
    }
    int OnSaveModel(const DXMLNodePtr& root, int isNew) override;
};

class FOLION_EXPORT DPPLoadFont : public DPPLoad
{
public:
    DPPLoadFont(DPPMultiFont* fonts, DPPFontRtf* rtf)
        : m_pFonts(fonts)
        , m_pRtf(rtf)
    {
    }
    int OnLoadModel(const DXMLNodePtr& root) override;
    DPPMultiFont* m_pFonts;
    DPPFontRtf* m_pRtf;
};

class FOLION_EXPORT DPPSaveFont : public DPPSave
{
public:
    explicit DPPSaveFont(DPPLoadFont* load)
        : DPPSave(load)
    {
    }
    int OnSaveModel(const DXMLNodePtr& root, int isNew) override;
};

class FOLION_EXPORT DPPLoadTableFormat : public DPPLoad
{
public:
    DPPLoadTableFormat(DPPBorder* const (&borders)[5], DPPInterlinea* spacing);
    int OnLoadModel(const DXMLNodePtr& root) override;
    DPPBorder* m_pBorders[5];
    DPPInterlinea* m_pSpacing;
};

class FOLION_EXPORT DPPSaveTableFormat : public DPPSave
{
public:
    explicit DPPSaveTableFormat(DPPLoadTableFormat* load)
        : DPPSave(load)
    {
    }
    int OnSaveModel(const DXMLNodePtr& root, int isNew) override;
};

class FOLION_EXPORT DPPLoadPage : public DPPLoad
{
public:
    DPPLoadPage(DPPBorder* border, DPPMargin* margin, DPPSize* size)
        : m_pBorder(border)
        , m_pMargin(margin)
        , m_pSize(size)
    {
    }
    int OnLoadModel(const DXMLNodePtr& root) override;
    DPPBorder* m_pBorder;
    DPPMargin* m_pMargin;
    DPPSize* m_pSize;
};

class FOLION_EXPORT DPPSavePage : public DPPSave
{
public:
    explicit DPPSavePage(DPPLoadPage* load)
        : DPPSave(load)
    {
    }
    int OnSaveModel(const DXMLNodePtr& root, int isNew) override;
};
