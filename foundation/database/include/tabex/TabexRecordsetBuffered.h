#pragma once

// A table read whole into memory and walked as a tree: moves go depth first
// (each row before its children), and the values of the current row are read
// through the buffered fields or the field accessors. Finding, filtering and
// ordering are not offered (code 18): the rows keep the tree's order.

#include <tabex/TabexRecordset.h>

class TABEX_EXPORT TabexRecordsetBuffered : public TabexRecordset
{
public:
    explicit TabexRecordsetBuffered(TabexDatabase* database = nullptr);
    ~TabexRecordsetBuffered() override;

    using TabexRecordset::Open;
    void Open() override;

    // Field names without case; -1 for a name no field has.
    long GetFieldIndex(const QString& name) const override;
    int IsEOF() const override;
    int IsBOF() const override;
    void MoveFirst() override;
    void MoveLast() override;
    // Code 19 without a current row.
    void MoveNext() override;
    void MovePrevious() override;
    void MoveBookmark(const TabexBookmark& bookmark) override;
    void MoveRelative(long n) override;
    int FindFirst(const QString& criteria, const QVariantList& parameters = {}) override;
    int FindLast(const QString& criteria, const QVariantList& parameters = {}) override;
    int FindNext(const QString& criteria, const QVariantList& parameters = {}) override;
    int FindPrevious(const QString& criteria, const QVariantList& parameters = {}) override;
    void SetFilterV(const QString& filter, const QVariantList& parameters = {}) override;
    void SetOrder(const QString& sort) override;

private:
    void MoveNode(const TabexBookmark& bookmark);

    TabexBookmark m_current;
    bool m_bStarted = false;
};
