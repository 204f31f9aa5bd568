#pragma once

// The row data pane ("Dati Griglia"): one process-wide pane that shows the data
// of one grid row, each column as its title in capitals followed by a colon and
// the value. The grid fills it through the row-data requests of its cells; the
// pane keeps the text as rich text (HTML) over a plain-text twin for readers that
// want only the words.

#include <lattix/lattix_export.h>

#include <QString>

class LATTIX_EXPORT LattixRowDataView
{
public:
    LattixRowDataView();
    virtual ~LattixRowDataView();

    virtual void Empty();
    // The column's title, bold and underlined in capitals, and a colon.
    virtual void AddHead(const QString& title);
    virtual void AddText(const QString& text);
    virtual void AddNewParagraph();

    const QString& GetHtml() const { return m_strHtml; }
    const QString& GetPlainText() const { return m_strText; }

private:
    QString m_strHtml;
    QString m_strText;
};
