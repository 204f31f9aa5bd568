#pragma once

// PDF forms: their fields read into and filled from the field-data file that the
// callers load and save, and the XFA form description read from the document's own
// objects (the PDF library does not give it).

#include <QByteArray>
#include <QList>
#include <QString>

namespace DPDFForm {

struct Field
{
    int kind = 108;
    QByteArray fullName; // code page 1252, as every text of the file
    QByteArray value;
    QList<QByteArray> allowed;
};

// The field-data file: version 1, the section bits, then the sections (only the
// fields section is written; properties and text are read past).
bool WriteRecord(const QString& path, const QList<Field>& fields);
bool ReadRecord(const QString& path, QList<Field>& fields);

bool ExportFields(const QString& pdf, const QString& dataFile);
bool FillTemplate(const QString& templatePdf, const QString& target, const QString& dataFile);
// True when the document was read; xfa is empty when it has no XFA description.
bool ReadXFA(const QString& pdf, QString& xfa);
// The XFA packets of a document's bytes joined, as UTF-8; empty when there are none.
QByteArray ExtractXFA(const QByteArray& pdf);

} // namespace DPDFForm
