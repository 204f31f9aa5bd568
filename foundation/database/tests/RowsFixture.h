#pragma once

// A tree table "Nodi" (id, archive, parent, insertion order, name) and a list
// table "Righe" for the recordset tests, filled with explicit ids.

#include "TabexTestDatabase.h"

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

struct RowSpec
{
    long id;
    long parent;
    long order;
    const char* name;
};

class RowsTest : public TabexBackendTest
{
protected:
    void SetUp() override;
    void Fill(const QList<RowSpec>& rows, long archive = 1);
    // The tree P(Q(R), S) and a second top row T: ids 1 P, 2 Q, 3 S, 4 R, 5 T,
    // orders 1 and 51 among siblings.
    void FillTree();
    // Opens a tree recordset on "Nodi" of archive 1.
    void OpenTree(TabexRecordset& rs, const QString& filter = QString());
    // The ids of the rows in walk order, each row followed by its children in
    // brackets: "1(2(4) 3) 5".
    static QString Shape(TabexRecordset& rs);
    // Insertion orders of the given ids as the database has them.
    QList<long> Orders(const QList<long>& ids);
    long Parent(long id);
};

// Starts from the tree P(Q(R), S), T of FillTree.
class TreeRowsTest : public RowsTest
{
protected:
    void SetUp() override;
};

// Five rows on the top level of archive 1, named with a quote and with both
// cases: Scavi, L'Aquila, scarifica, Muri, Intonaci (ids 1 to 5).
class FlatRowsTest : public RowsTest
{
protected:
    void SetUp() override;
    // The names of the rows from the first to the last, separated by commas.
    static QString Names(TabexRecordsetBase& rs);
};
