#pragma once

// A position of a row in a recordset, kept by value to find the row again after
// moving. What it holds is the recordset's business: the row's serial number in
// the recordset's rows, or a node of rows held in memory.

#include <tabex/tabex_export.h>

#include <QVariant>

class TABEX_EXPORT TabexBookmark
{
public:
    TabexBookmark();
    TabexBookmark(const TabexBookmark& other);
    explicit TabexBookmark(const QVariant& value);
    virtual ~TabexBookmark();

    TabexBookmark& operator=(const TabexBookmark& other);

    // Empty or null.
    int IsNull() const { return m_value.isNull(); }
    void SetNull() { m_value = QVariant(); }
    const QVariant& GetValue() const { return m_value; }

private:
    QVariant m_value;
};
