// Reading the XFA description needs a look at the document's objects: the form
// dictionary's /XFA entry names one stream or an array of (name, stream) pairs, and
// the dictionary may sit inside a compressed object stream. The reader here knows
// just enough of the file structure for that; every length and count it meets is
// checked against the bytes that are there.

#include "DPDFForm.h"

#include <kernix/DCodePage.h>

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kMaxPdfBytes = qint64(256) << 20;
constexpr qint64 kMaxInflated = qint64(64) << 20;
constexpr qint32 kMaxCount = 100000;
constexpr qint32 kMaxString = 16 << 20;

// ---- field-data file ----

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

class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    bool Int(qint32& value)
    {
        if (m_pos + 4 > m_bytes.size())
            return false;
        value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool String(QByteArray& text)
    {
        qint32 n = 0;
        if (!Int(n))
            return false;
        text.clear();
        if (n <= 0)
            return true;
        if (n > kMaxString || m_pos + n > m_bytes.size())
            return false;
        text = m_bytes.mid(m_pos, n);
        m_pos += n;
        // A text ends at its first zero byte.
        const qsizetype zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

// ---- form fields through the PDF library ----

std::unique_ptr<Poppler::Document> Load(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxPdfBytes)
        return nullptr;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

DPDFForm::Field Describe(const Poppler::FormField& field)
{
    DPDFForm::Field out;
    out.fullName = DToAnsi(field.fullyQualifiedName());
    switch (field.type()) {
    case Poppler::FormField::FormButton: {
        const auto& button = static_cast<const Poppler::FormFieldButton&>(field);
        switch (button.buttonType()) {
        case Poppler::FormFieldButton::Push:
            out.kind = 102;
            break;
        case Poppler::FormFieldButton::CheckBox:
            out.kind = 103;
            out.value = button.state() ? "1" : "0";
            break;
        case Poppler::FormFieldButton::Radio:
            out.kind = 104;
            out.value = button.state() ? "1" : "0";
            break;
        }
        break;
    }
    case Poppler::FormField::FormText:
        out.kind = 107;
        out.value = DToAnsi(static_cast<const Poppler::FormFieldText&>(field).text());
        break;
    case Poppler::FormField::FormChoice: {
        const auto& choice = static_cast<const Poppler::FormFieldChoice&>(field);
        out.kind = choice.choiceType() == Poppler::FormFieldChoice::ComboBox ? 101 : 105;
        const QStringList choices = choice.choices();
        for (const QString& item : choices)
            out.allowed.append(DToAnsi(item));
        const QList<int> current = choice.currentChoices();
        if (choice.isEditable() && !choice.editChoice().isEmpty())
            out.value = DToAnsi(choice.editChoice());
        else if (!current.isEmpty() && current.first() >= 0 && current.first() < choices.size())
            out.value = DToAnsi(choices.at(current.first()));
        break;
    }
    case Poppler::FormField::FormSignature:
        out.kind = 106;
        break;
    }
    return out;
}

void Fill(Poppler::FormField& field, const DPDFForm::Field& data)
{
    const QString value = DFromAnsi(data.value);
    switch (field.type()) {
    case Poppler::FormField::FormButton: {
        auto& button = static_cast<Poppler::FormFieldButton&>(field);
        if (button.buttonType() != Poppler::FormFieldButton::Push)
            button.setState(value == QLatin1String("1"));
        break;
    }
    case Poppler::FormField::FormText:
        static_cast<Poppler::FormFieldText&>(field).setText(value);
        break;
    case Poppler::FormField::FormChoice: {
        auto& choice = static_cast<Poppler::FormFieldChoice&>(field);
        const int index = int(choice.choices().indexOf(value));
        if (index >= 0)
            choice.setCurrentChoices({index});
        else if (choice.isEditable())
            choice.setEditChoice(value);
        else if (value.isEmpty())
            choice.setCurrentChoices({});
        break;
    }
    case Poppler::FormField::FormSignature:
        break;
    }
}

// ---- the document's objects ----

QByteArray Inflate(const QByteArray& in)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = uInt(in.size());
    char buffer[65536];
    int status = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        if (out.size() > kMaxInflated) {
            status = Z_DATA_ERROR;
            break;
        }
    } while (status != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

class ObjectTable
{
public:
    explicit ObjectTable(const QByteArray& bytes)
        : m_bytes(bytes)
    {
        static const QRegularExpression header(
            QStringLiteral("(?<![0-9])([0-9]{1,9})\\s+([0-9]{1,5})\\s+obj\\b"));
        const QString latin = QString::fromLatin1(bytes);
        QRegularExpressionMatchIterator it = header.globalMatch(latin);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype start = m.capturedEnd();
            qsizetype end = bytes.indexOf("endobj", start);
            if (end < 0)
                end = bytes.size();
            // The last definition of a number wins, as after incremental updates.
            m_objects.insert(m.captured(1).toInt(), bytes.mid(start, end - start));
        }
        // Objects kept inside compressed object streams.
        const QList<int> numbers = m_objects.keys();
        for (const int number : numbers) {
            const QByteArray object = m_objects.value(number);
            const QByteArray dict = Dictionary(object);
            if (!QRegularExpression(QStringLiteral("/Type\\s*/ObjStm\\b"))
                     .match(QString::fromLatin1(dict))
                     .hasMatch())
                continue;
            const QByteArray data = StreamData(object);
            const int count = IntValue(dict, "/N");
            const int first = IntValue(dict, "/First");
            if (data.isEmpty() || count <= 0 || count > kMaxCount || first <= 0
                || first > data.size())
                continue;
            const QList<QByteArray> pairs = data.left(first).simplified().split(' ');
            QList<std::pair<int, int>> entries;
            for (qsizetype i = 0; i + 1 < pairs.size() && entries.size() < count; i += 2)
                entries.append({pairs.at(i).toInt(), pairs.at(i + 1).toInt()});
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const qsizetype from = qsizetype(first) + entries.at(i).second;
                const qsizetype to = i + 1 < entries.size()
                    ? qsizetype(first) + entries.at(i + 1).second
                    : data.size();
                if (from < first || from > data.size() || to < from || to > data.size())
                    continue;
                if (!m_objects.contains(entries.at(i).first))
                    m_objects.insert(entries.at(i).first, data.mid(from, to - from));
            }
        }
    }

    const QHash<int, QByteArray>& Objects() const { return m_objects; }

    // The object's dictionary text, from its first "<<" to the matching ">>".
    static QByteArray Dictionary(const QByteArray& object)
    {
        const qsizetype start = object.indexOf("<<");
        if (start < 0)
            return QByteArray();
        int depth = 0;
        for (qsizetype i = start; i + 1 < object.size(); ++i) {
            if (object[i] == '<' && object[i + 1] == '<') {
                ++depth;
                ++i;
            } else if (object[i] == '>' && object[i + 1] == '>') {
                if (--depth == 0)
                    return object.mid(start, i + 2 - start);
                ++i;
            }
        }
        return QByteArray();
    }

    static int IntValue(const QByteArray& dict, const char* key)
    {
        const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(key))
            + QStringLiteral("\\s+([0-9]+)(?!\\s+[0-9]+\\s+R)"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(dict));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // The decoded data of a stream object; empty when it has none or a filter other
    // than Flate.
    QByteArray StreamData(const QByteArray& object) const
    {
        const QByteArray dict = Dictionary(object);
        qsizetype start = object.indexOf("stream", object.indexOf(dict) + dict.size());
        if (dict.isEmpty() || start < 0)
            return QByteArray();
        start += 6;
        if (start < object.size() && object[start] == '\r')
            ++start;
        if (start < object.size() && object[start] == '\n')
            ++start;
        qsizetype end = object.lastIndexOf("endstream");
        if (end < start)
            return QByteArray();
        int length = IntValue(dict, "/Length");
        if (length < 0) {
            // An indirect length.
            static const QRegularExpression ref(
                QStringLiteral("/Length\\s+([0-9]+)\\s+[0-9]+\\s+R"));
            const QRegularExpressionMatch m = ref.match(QString::fromLatin1(dict));
            if (m.hasMatch())
                length
                    = QString::fromLatin1(m_objects.value(m.captured(1).toInt()).trimmed()).toInt();
        }
        QByteArray raw = length >= 0 && start + length <= end ? object.mid(start, length)
                                                              : object.mid(start, end - start);
        if (length < 0)
            while (raw.endsWith('\n') || raw.endsWith('\r'))
                raw.chop(1);
        const QString filter = QString::fromLatin1(dict);
        if (filter.contains(QLatin1String("/Filter"))) {
            if (!QRegularExpression(QStringLiteral("/Filter\\s*\\[?\\s*/FlateDecode\\s*\\]?"))
                     .match(filter)
                     .hasMatch())
                return QByteArray();
            return Inflate(raw);
        }
        return raw;
    }

private:
    const QByteArray& m_bytes;
    QHash<int, QByteArray> m_objects;
};

} // namespace

namespace DPDFForm {

bool WriteRecord(const QString& path, const QList<Field>& fields)
{
    QByteArray out;
    PutInt(out, 1);
    PutInt(out, 4);
    PutInt(out, qint32(fields.size()));
    for (const Field& field : fields) {
        PutInt(out, field.kind);
        PutString(out, field.fullName);
        PutString(out, field.value);
        PutInt(out, qint32(field.allowed.size()));
        for (const QByteArray& allowed : field.allowed)
            PutString(out, allowed);
    }
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        return false;
    return file.commit();
}

bool ReadRecord(const QString& path, QList<Field>& fields)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxPdfBytes)
        return false;
    const QByteArray bytes = file.readAll();
    Reader in(bytes);
    qint32 version = 0;
    qint32 sections = 0;
    if (!in.Int(version) || version > 1 || !in.Int(sections))
        return false;
    QByteArray text;
    if (sections & 1) {
        qint32 count = 0;
        if (!in.Int(count) || count > kMaxCount)
            return false;
        for (qint32 i = 0; i < count; ++i)
            if (!in.String(text) || !in.String(text))
                return false;
    }
    if ((sections & 2) && !in.String(text))
        return false;
    if (sections & 4) {
        qint32 count = 0;
        if (!in.Int(count) || count > kMaxCount)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            Field field;
            qint32 allowed = 0;
            if (!in.Int(field.kind) || !in.String(field.fullName) || !in.String(field.value)
                || !in.Int(allowed) || allowed > kMaxCount)
                return false;
            for (qint32 j = 0; j < allowed; ++j) {
                if (!in.String(text))
                    return false;
                field.allowed.append(text);
            }
            fields.append(field);
        }
    }
    return true;
}

bool ExportFields(const QString& pdf, const QString& dataFile)
{
    std::unique_ptr<Poppler::Document> document = Load(pdf);
    if (!document)
        return false;
    QList<Field> fields;
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page)
            continue;
        for (const std::unique_ptr<Poppler::FormField>& field : page->formFields())
            fields.append(Describe(*field));
    }
    return WriteRecord(dataFile, fields);
}

bool FillTemplate(const QString& templatePdf, const QString& target, const QString& dataFile)
{
    std::unique_ptr<Poppler::Document> document = Load(templatePdf);
    if (!document || target.isEmpty())
        return false;
    QList<Field> fields;
    if (!dataFile.isEmpty() && !ReadRecord(dataFile, fields))
        return false;
    // Fields that share a name (the buttons of a radio group) take the values of the
    // file's fields of that name in their order.
    QHash<QByteArray, QList<Field>> byName;
    for (const Field& field : fields)
        byName[field.fullName].append(field);
    QHash<QByteArray, int> used;
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page)
            continue;
        for (const std::unique_ptr<Poppler::FormField>& field : page->formFields()) {
            const QByteArray name = DToAnsi(field->fullyQualifiedName());
            const QList<Field>& values = byName.value(name);
            int& next = used[name];
            if (values.isEmpty())
                continue;
            Fill(*field, values.at(qMin(next, int(values.size()) - 1)));
            ++next;
        }
    }
    // Written beside the target first: a failed write leaves what was there.
    const QFileInfo info(target);
    if (info.isDir())
        return false;
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.quarnet-XXXXXX.pdf"));
    if (!temporary.open())
        return false;
    temporary.close();
    std::unique_ptr<Poppler::PDFConverter> converter = document->pdfConverter();
    converter->setOutputFileName(temporary.fileName());
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    if (!converter->convert())
        return false;
    temporary.setPermissions(
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
            QFile::encodeName(info.absoluteFilePath()).constData())
        != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

QByteArray ExtractXFA(const QByteArray& pdf)
{
    const ObjectTable table(pdf);
    static const QRegularExpression xfaKey(QStringLiteral("/XFA\\s*(\\[|([0-9]+)\\s+[0-9]+\\s+R)"));
    static const QRegularExpression ref(QStringLiteral("([0-9]+)\\s+[0-9]+\\s+R"));
    for (auto it = table.Objects().constBegin(); it != table.Objects().constEnd(); ++it) {
        const QString dict = QString::fromLatin1(ObjectTable::Dictionary(it.value()));
        const QRegularExpressionMatch m = xfaKey.match(dict);
        if (!m.hasMatch())
            continue;
        QList<int> streams;
        if (m.captured(1) == QLatin1String("[")) {
            const qsizetype end = dict.indexOf(QLatin1Char(']'), m.capturedEnd());
            const QString array = dict.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
            QRegularExpressionMatchIterator refs = ref.globalMatch(array);
            while (refs.hasNext() && streams.size() < 1000)
                streams.append(refs.next().captured(1).toInt());
        } else {
            streams.append(m.captured(2).toInt());
        }
        QByteArray xfa;
        for (const int number : streams) {
            xfa += table.StreamData(table.Objects().value(number));
            if (xfa.size() > kMaxInflated)
                return QByteArray();
        }
        if (!xfa.isEmpty())
            return xfa;
    }
    return QByteArray();
}

bool ReadXFA(const QString& pdf, QString& xfa)
{
    xfa.clear();
    if (!Load(pdf))
        return false;
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    xfa = QString::fromUtf8(ExtractXFA(file.readAll()));
    return true;
}

} // namespace DPDFForm
