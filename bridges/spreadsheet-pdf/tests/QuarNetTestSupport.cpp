#include "QuarNetTestSupport.h"

#include <kernix/DCodePage.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

namespace QuarNetTest {

QByteArray Ansi(const QString& text)
{
    return DToAnsi(text);
}

QString Data(const QString& name)
{
    return QStringLiteral(QUARNET_TEST_DATA "/") + name;
}

namespace {

// Splits one CSV line (comma, double quotes) into its fields.
QStringList SplitCsv(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    fields.append(field);
    return fields;
}

} // namespace

bool ConvertToCsv(const QString& workbook, QList<QStringList>& rows, QString& error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        error = QStringLiteral("soffice (LibreOffice Calc) is not installed: scripts/install-deps "
                               "installs libreoffice-calc-nogui");
        return false;
    }
    QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("profile"));
    const QString out = folder.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Comma, double quotes, UTF-8, from the first line; values rather than as shown.
    process.start(soffice,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false"),
            QStringLiteral("--outdir"), out, workbook});
    if (!process.waitForFinished(120000)) {
        process.kill();
        error = QStringLiteral("soffice did not finish");
        return false;
    }
    QFile csv(QDir(out).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("soffice wrote no CSV: ") + QString::fromUtf8(process.readAll());
        return false;
    }
    rows.clear();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.append(SplitCsv(line));
    }
    while (!rows.isEmpty() && rows.last() == QStringList({QString()}))
        rows.removeLast();
    return true;
}

QByteArray BuildPdf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray StreamObject(const QByteArray& data, bool compress)
{
    // qCompress puts the length before a zlib stream.
    const QByteArray body = compress ? qCompress(data).mid(4) : data;
    return "<< /Length " + QByteArray::number(body.size())
        + (compress ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + body + "\nendstream";
}

namespace {

void PutInt(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

void PutString(QByteArray& out, const QByteArray& text)
{
    PutInt(out, qint32(text.size()));
    out += text;
}

} // namespace

QByteArray WriteRecord(int sections, const QList<RecordField>& fields, bool withOthers)
{
    QByteArray out;
    PutInt(out, 1);
    PutInt(out, sections);
    if (withOthers && (sections & 1)) {
        PutInt(out, 1);
        PutString(out, "Chiave");
        PutString(out, "Valore");
    }
    if (withOthers && (sections & 2))
        PutString(out, "Testo libero");
    PutInt(out, qint32(fields.size()));
    for (const RecordField& f : fields) {
        PutInt(out, f.kind);
        PutString(out, f.name);
        PutString(out, f.value);
        PutInt(out, qint32(f.allowed.size()));
        for (const QByteArray& a : f.allowed)
            PutString(out, a);
    }
    return out;
}

bool ReadRecord(const QByteArray& bytes, QList<RecordField>& fields)
{
    qsizetype pos = 0;
    auto getInt = [&](qint32& v) {
        if (pos + 4 > bytes.size())
            return false;
        v = qFromLittleEndian<qint32>(bytes.constData() + pos);
        pos += 4;
        return true;
    };
    auto getString = [&](QByteArray& s) {
        qint32 n = 0;
        if (!getInt(n) || n < 0 || pos + n > bytes.size())
            return false;
        s = bytes.mid(pos, n);
        pos += n;
        return true;
    };
    qint32 version = 0;
    qint32 sections = 0;
    qint32 count = 0;
    if (!getInt(version) || version != 1 || !getInt(sections) || sections != 4 || !getInt(count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        RecordField f;
        qint32 allowed = 0;
        if (!getInt(f.kind) || !getString(f.name) || !getString(f.value) || !getInt(allowed))
            return false;
        for (qint32 j = 0; j < allowed; ++j) {
            QByteArray a;
            if (!getString(a))
                return false;
            f.allowed.append(a);
        }
        fields.append(f);
    }
    return pos == bytes.size();
}

} // namespace QuarNetTest
