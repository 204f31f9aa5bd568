#pragma once

// Grid columns whose cells hold the id of a row of a shared reference table
// (a standard chapter, a payment term) and show its code and text. Each column
// keeps its choices current through its table's change notices. A typed code is
// looked up with case counting; a code no choice has empties a nullable cell and
// is refused in any other (the grid library's rule).

#include <archivi/Archivi.h>

#include <lattix/LattixDBGrid.h>
#include <lattix/LattixDbColumn.h>

#include <QColor>
#include <QString>

class DCapitoliStandardTable;
class DPagamentiTable;
class TabexDatabase;

class ARCHIVI_EXPORT LattixDbReferenceColumn3 : public LattixDbReferenceColumn
{
public:
    explicit LattixDbReferenceColumn3(const QString& field = QString(), int dataSet = 0);
    ~LattixDbReferenceColumn3() override;

    // "code - text" of a choice; the null text for 0 and for ids not among the
    // choices.
    QString GetText(long id) const override;
    // Cells of rows outside the choices read "Non appartenente" in red.
    void SetNullStyleAsNonAppartenenti();
    void SetNullText(const QString& text) { m_strNull = text; }
    const QString& GetNullText() const { return m_strNull; }
    const QColor& GetNullTextColor() const { return m_nullColor; }

private:
    QString m_strNull;
    QColor m_nullColor;
};

// The standard chapters, depth first with their tree levels, optionally only
// those of one main type.
class ARCHIVI_EXPORT DCapitoliStandardDbColumn : public LattixDbReferenceColumn3
{
public:
    explicit DCapitoliStandardDbColumn(const QString& field = QString(), int dataSet = 0);
    ~DCapitoliStandardDbColumn() override;

    // 0 lists every type.
    void SetType(unsigned char type) { m_nType = type; }
    unsigned char GetType() const { return m_nType; }
    void LoadCapitoli() { LoadEvent(0); }
    void LoadCapitoli(TabexDatabase* database);
    void LoadCapitoli(DCapitoliStandardTable* table);
    // A non-zero hint is the table that sent the notice.
    void OnLoad(TabexDatabase* database, long hint) override;

private:
    unsigned char m_nType = 0;
};

// The same choices on the grid library's database-bound reference column.
class ARCHIVI_EXPORT DCapitoliStandardDBColumn : public LattixDBReferenceColumn
{
public:
    explicit DCapitoliStandardDBColumn(const QString& field = QString(), int dataSet = 0);
    ~DCapitoliStandardDBColumn() override;

    void SetType(unsigned char type) { m_nType = type; }
    unsigned char GetType() const { return m_nType; }
    void LoadCapitoli() { LoadEvent(0); }
    void LoadCapitoli(TabexDatabase* database);
    void LoadCapitoli(DCapitoliStandardTable* table);
    void OnLoad(TabexDatabase* database, long hint) override;

private:
    unsigned char m_nType = 0;
};

// The payment terms in list order.
class ARCHIVI_EXPORT DPagamentiDBColumn : public LattixDBReferenceColumn
{
public:
    explicit DPagamentiDBColumn(const QString& field = QString(), int dataSet = 0);
    ~DPagamentiDBColumn() override;

    void LoadPagamenti() { LoadEvent(0); }
    void LoadPagamenti(TabexDatabase* database);
    void LoadPagamenti(DPagamentiTable* table);
    // Always reloads from the database: a notice's hint is not a table here.
    void OnLoad(TabexDatabase* database, long hint) override;
};
