#pragma once

// A check of a grid's index of shown rows against its row store, for the tests
// that edit trees: every shown row must be a live row of the store, shown once,
// and the shown rows must be what a walk of the store gives: each root row the
// load let in (the root rows that are shown), followed by the rows shown under
// it as their expanded marks (and, in select mode, their selected marks) say.
// Rows without a data row (the append row, new rows) are left out of both.

#include <lattix/LattixCore.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_set>
#include <vector>

inline ::testing::AssertionResult IndexMatchesStore(const LattixCore& grid)
{
    std::unordered_set<const LattixDataRow*> live;
    std::function<void(LattixDataRow*)> collect = [&](LattixDataRow* row) {
        for (; row; row = row->GetNext()) {
            live.insert(row);
            collect(row->GetFirstChildren());
        }
    };
    collect(grid.DataRowGetFirst());

    std::vector<const LattixDataRow*> shown;
    std::unordered_set<const LattixDataRow*> seen;
    for (int row = grid.RowFirst(); row <= grid.RowLast(); ++row) {
        const LattixDataRow* data = grid.DataRowGet(row);
        if (!data)
            continue;
        if (!live.count(data))
            return ::testing::AssertionFailure() << "row " << row << " is no live row";
        if (!seen.insert(data).second)
            return ::testing::AssertionFailure()
                << "row " << row << " (id " << data->GetId() << ") is shown twice";
        shown.push_back(data);
    }
    if (grid.DataRowVisibleCount() > grid.RowLast() - grid.RowFirst() + 1)
        return ::testing::AssertionFailure()
            << grid.DataRowVisibleCount() << " index entries for rows " << grid.RowFirst() << ".."
            << grid.RowLast();

    std::vector<const LattixDataRow*> walk;
    std::function<void(const LattixDataRow*)> emit = [&](const LattixDataRow* row) {
        walk.push_back(row);
        if (!row->IsExpanded())
            return;
        for (const LattixDataRow* child = row->GetFirstChildren(); child; child = child->GetNext())
            if (!grid.DataRowIsUseSelected() || child->IsSelected())
                emit(child);
    };
    for (const LattixDataRow* root = grid.DataRowGetFirst(); root; root = root->GetNext())
        if (seen.count(root))
            emit(root);
    if (walk != shown) {
        auto ids = [](const std::vector<const LattixDataRow*>& rows) {
            QStringList out;
            for (const LattixDataRow* row : rows)
                out << QString::number(row->GetId());
            return out.join(u' ').toStdString();
        };
        return ::testing::AssertionFailure()
            << "shown ids [" << ids(shown) << "], the store gives [" << ids(walk) << "]";
    }
    return ::testing::AssertionSuccess();
}
