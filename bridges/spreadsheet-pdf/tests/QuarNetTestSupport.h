#pragma once

// Helpers of the bridge's tests: texts in code page 1252, the independent reader of
// written workbooks (LibreOffice's headless conversion to CSV), hand-made PDF files
// and the field-data record read and written from its description alone.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace QuarNetTest {

QByteArray Ansi(const QString& text);
QString Data(const QString& name);

// The first sheet of the workbook as CSV rows (values, not as shown), converted by
// LibreOffice; fails the test with the reason when the conversion cannot run.
bool ConvertToCsv(const QString& workbook, QList<QStringList>& rows, QString& error);

// A PDF of the objects given (numbered from 1, the first the catalogue).
QByteArray BuildPdf(const QList<QByteArray>& objects);
// A stream object with the data, compressed when asked.
QByteArray StreamObject(const QByteArray& data, bool compress);

struct RecordField
{
    int kind = 0;
    QByteArray name;
    QByteArray value;
    QList<QByteArray> allowed;
    bool operator==(const RecordField&) const = default;
};
QByteArray WriteRecord(int sections, const QList<RecordField>& fields, bool withOthers = false);
bool ReadRecord(const QByteArray& bytes, QList<RecordField>& fields);

} // namespace QuarNetTest
