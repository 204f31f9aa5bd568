#pragma once

// Bulk change of rich texts. Articles, clauses, phases and the other records of
// the modules keep long descriptions twice: the rich text in a long-binary column
// and its plain text, cut to the column's length, in a text column. ScribaChange
// asks once what to change (a wizard of up to seven pages: the records, the
// fields, the kind of change, font, paragraph, colours, compaction), keeps the
// answers and applies them to one value at a time while the module walks its
// records and counts progress. The module decides which records and which of its
// rich-text fields (the "elements") take part; ScribaChange only offers the
// choices and reports them back. It also serves the modules' find and replace
// over rich texts.
//
// Modules call it in this order: construct, LoadElements or AddElement,
// SetSelect and SetFilter, Ask; when Ask gives 1, BeginChange(number of records),
// then for each record the apply-to choice covers and each element whose
// GetElement is 1, Change on the element's columns, then StepIt (stopping when it
// gives 0), and finally EndChange.

#include <archivi/archivi_export.h>

#include <kernix/DProgress.h>

#include <scriba/ScribaDialogs.h>

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class DByteBuffer;
class QWizard;
class QWidget;
class ScribaCore;
class TabexLongBinaryColumn;
class TabexTextColumn;

class ARCHIVI_EXPORT ScribaChange
{
public:
    enum Kind : int { kindFormat = 0, kindMonofont = 1, kindCompact = 2 };
    enum ApplyTo : int { applyAll = 0, applySelected = 1, applyFiltered = 2 };
    // Page ids of the sheet.
    enum Page : int {
        pageApply = 0,
        pageElements = 1,
        pageKind = 2,
        pageFont = 3,
        pageParagraph = 4,
        pageOther = 5,
        pageCompact = 6,
    };

    struct Element_t
    {
        unsigned nId = 0xFFFFFFFFu; // the menu command; all ones for a sub-menu
        QString strText; // leading tabs give the depth
        int bSelected = 1;
    };

    explicit ScribaChange(QWidget* parent = nullptr);
    ScribaChange(const ScribaChange&) = delete;
    ScribaChange& operator=(const ScribaChange&) = delete;
    virtual ~ScribaChange();

    // ---- the fields ----
    // The items of the sub-menu at the position of a menu of the caller's,
    // depth first; a sub-menu is an element too (id all ones).
    void LoadElements(unsigned menuId, int position);
    void AddElement(unsigned id, const QString& text);
    void RemoveElement(unsigned id);
    // 1 when no element was loaded at all; else the element's choice, 0 for an
    // id that is not in the list.
    int GetElement(unsigned id) const;
    const QList<Element_t>& GetElements() const { return m_aElements; }
    QList<Element_t>& Elements() { return m_aElements; }
    int IsElementSelected() const;

    // ---- the records ----
    void SetSelect(int available, int choose);
    void SetFilter(int available, int choose);
    int IsSelect() const;
    int IsFilter() const;

    // ---- asking ----
    // Runs the sheet: 1 when the user finished it and there is something to do.
    int Ask();
    // The sheet with the pages the state calls for; the caller owns it.
    QWizard* CreateSheet();
    // What finishing the sheet gives: 1 when there is something to do.
    int HasSomethingToDo() const;

    // ---- applying ----
    int BeginChange(int count);
    int StepIt();
    int EndChange();
    void EnableEditorRedraw(int enable);
    // The pair of a record's columns, in place: both are set to null when the
    // rich text comes out empty.
    void Change(TabexLongBinaryColumn& rich, TabexTextColumn& text, int flag);
    void Change(DByteBuffer& rich);
    // The common step; only a compaction changes the plain text (cut to the
    // maximum length when that is above 0).
    void Change(DByteBuffer& rich, QString& text, long maximum, int flag);
    // Find and replace over one rich text; 0 (replace) or -1 (find) when the user
    // cancelled.
    int ReplaceTextA(DByteBuffer& rich, const QString& find, const QString& replace, QString& text,
        int matchCase, int wholeWords);
    int FindTextA(DByteBuffer& rich, const QString& find, int matchCase, int wholeWords);

    ScribaCore& GetEditor();
    DProgress& GetProgress() { return m_progress; }
    int IsProgressInUse() const { return m_bProgress; }

    // ---- the answers ----
    int m_nKind = kindFormat;
    ScribaFontInfo m_font;
    ScribaParagraphInfo m_paragraph;
    int m_bHighlight = 0;
    QColor m_highlight = Qt::white;
    int m_bBackground = 0;
    QColor m_background = Qt::white;
    int m_bMultipleBlanks = 1;
    int m_bLineEndsAtEnd = 1;
    int m_bPointAtEnd = 1;
    int m_bBlanksAtEnd = 1;
    int m_bTabsAtEnd = 1;
    int m_bBlanksAtStart = 1;
    int m_nSelectAvailable = 0;
    int m_nFilterAvailable = 0;
    int m_nApplyTo = applyAll;
    // The radio chosen on the records page.
    int m_nApplyChoice = applyAll;

private:
    void Reindex();
    void Compact(DByteBuffer& rich, QString& text, long maximum, int flag);

    std::unique_ptr<ScribaCore> m_pCore;
    DProgress m_progress;
    int m_bProgress = 0;
    QList<Element_t> m_aElements;
    QHash<unsigned, int> m_index;
    QWidget* m_pParent;
};
