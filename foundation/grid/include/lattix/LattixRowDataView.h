#pragma once

// The row data pane ("Dati Griglia"): one process-wide pane that shows the data
// of one grid row as rich text, each column as its title in capitals, bold and
// underlined, followed by a colon and the value. The grid fills it through the
// row-data requests of its cells; the user reads it but does not edit it.

#include <lattix/lattix_export.h>

#include <scriba/ScribaCore.h>

#include <QByteArray>
#include <QString>

class CDate;
class DByteBuffer;
class ScribaDocument;

class LATTIX_EXPORT LattixRowDataView : public ScribaCore
{
public:
    explicit LattixRowDataView(QWidget* parent = nullptr);
    ~LattixRowDataView() override;

    virtual void Empty();
    // The column's title, bold and underlined, and a colon.
    virtual void AddHead(const QString& title);
    virtual void AddText(const QString& text);
    // A rich text of a cell, as its RTF bytes; bytes that are no RTF add nothing.
    virtual void AddRtf(const QByteArray& rtf);
    virtual void AddNewParagraph();
    // At the end: a text, a rich text (a document, or stored RTF compressed or
    // not), a number or a date in its format (nothing when it cannot be
    // formatted).
    void Add(const QString& text) { AddText(text); }
    void Add(const ScribaDocument& document);
    void Add(const DByteBuffer& rtf);
    void Add(double value, const QString& format);
    void Add(const CDate& date, const QString& format);

    QString GetHtml() const { return toHtml(); }
    QString GetPlainText() const { return toPlainText(); }

private:
    QTextCursor End();
};
