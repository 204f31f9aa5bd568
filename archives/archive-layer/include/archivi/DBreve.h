#pragma once

// Short descriptions and summaries marked by a rule. A long rich-text description
// can carry a short description, the text between "{Breve}" and "{Fine Breve}",
// or a summary, between "{Riassunto}" and "{Fine Riassunto}". DBreve is the
// wizard that asks whether to create or remove them, for which records and by
// which rule (up to a number of characters, up to the first full stop, the first
// paragraph), and DoBreve applies that to one rich text. Texts with language
// sections ("{lingua: X}" ... "{fine lingua}") get the markers in every section;
// a language marker that no "{fine lingua}" closes is text like any other and
// stays where it is. The rules are not stored: every run starts from the
// defaults.
//
// The filter framework and the modules derive from DBreve and walk their records
// in LoopSelected and LoopAll, calling DoBreve for each.

#include <archivi/archivi_export.h>

#include <QWizard>
#include <QWizardPage>

class DByteBuffer;
class DProgress;
class QCheckBox;
class QRadioButton;
class QSpinBox;
class ScribaDocument;

class DBreve;

// "Crea/rimuovi descrizioni brevi/riassunto": the operation and the kind.
class ARCHIVI_EXPORT DBreveType : public QWizardPage
{
    Q_OBJECT
public:
    explicit DBreveType(DBreve* sheet);
    void initializePage() override;
    bool validatePage() override;
    QRadioButton* m_pCrea;
    QRadioButton* m_pRimuovi;
    QRadioButton* m_pBreve;
    QRadioButton* m_pRiassunto;

private:
    DBreve* m_pSheet;
};

// The records: all or the selected ones.
class ARCHIVI_EXPORT DBreveElement : public QWizardPage
{
    Q_OBJECT
public:
    explicit DBreveElement(DBreve* sheet);
    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    QRadioButton* m_pTutti;
    QRadioButton* m_pSelezionati;

private:
    DBreve* m_pSheet;
};

// The rule: number of characters, first paragraph, up to the full stop.
class ARCHIVI_EXPORT DBreveRule : public QWizardPage
{
    Q_OBJECT
public:
    explicit DBreveRule(DBreve* sheet);
    void initializePage() override;
    bool validatePage() override;
    QCheckBox* m_pNumero;
    QSpinBox* m_pCaratteri;
    QCheckBox* m_pPrimoParagrafo;
    QCheckBox* m_pFinoAlPunto;

private:
    DBreve* m_pSheet;
};

class ARCHIVI_EXPORT DBreve : public QWizard
{
    Q_OBJECT
public:
    enum Page : int { pageType = 0, pageElement = 1, pageRule = 2 };

    explicit DBreve(QWidget* parent = nullptr, unsigned firstPage = 0);
    ~DBreve() override;

    // Whether the caller has selected records; 0 here.
    virtual int IsElementSelected();
    // Walk the selected or all records, calling DoBreve for each; empty here.
    virtual void LoopSelected(DProgress& progress);
    virtual void LoopAll(DProgress& progress);

    // Applies the chosen operation, kind and rule to one rich text: 1 with the
    // text saved back when something changed, else 0 and the text untouched.
    int DoBreve(DByteBuffer& rich);
    // The two halves of the work on one document; 1 when it changed.
    int CreateBreve(
        ScribaDocument& document, const QString& startName, const QString& endName, int summary);
    int DestroyBreve(ScribaDocument& document, const QString& startName, const QString& endName);

    // The marker names of the chosen kind.
    QString GetStartName() const;
    QString GetEndName() const;

    // The answers, with their defaults.
    int m_nOperation = 0; // 0 "Crea", 1 "Rimuovi"
    int m_nKind = 0; // 0 "Breve", 1 "Riassunto"
    int m_nRecords = 0; // 0 "Tutti", 1 "Selezionati"
    int m_bNumero = 0;
    int m_nNumero = 80;
    int m_bPrimoParagrafo = 0;
    int m_bFinoAlPunto = 1;

    // The three pages, in order; the wizard owns them.
    DBreveType* m_pPageType;
    DBreveElement* m_pPageElement;
    DBreveRule* m_pPageRule;

    void accept() override;
};
