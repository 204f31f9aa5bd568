#include <folion/DPFixedText.h>
#include <folion/DPLanguageText.h>

#include "columns/DPRtfRecord.h"

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QIODevice>

#include <stdexcept>

namespace {

std::shared_ptr<ScribaDocument> CopyOf(const ScribaDocument& document)
{
    auto copy = std::make_shared<ScribaDocument>();
    copy->Copy(&document);
    return copy;
}

} // namespace

DPFixedText::DataFixedTextParam DPFixedText::DataFixedTextParam::Of(long id, const QString& text)
{
    DataFixedTextParam value;
    value.id = id;
    value.kind = 0;
    value.text = text;
    return value;
}

DPFixedText::DataFixedTextParam DPFixedText::DataFixedTextParam::Of(
    long id, const ScribaDocument& document)
{
    DataFixedTextParam value;
    value.id = id;
    value.kind = 1;
    value.document = CopyOf(document);
    return value;
}

DPFixedText::DPFixedText() = default;

DPFixedText::DPFixedText(const DPFixedText& other)
{
    *this = other;
}

DPFixedText& DPFixedText::operator=(const DPFixedText& other)
{
    if (this == &other)
        return *this;
    // Deep copies: the documents are not shared between two layouts.
    m_texts = other.m_texts;
    for (FixedText& text : m_texts)
        for (FixedTextLanguage& entry : text.languages)
            entry.document = CopyOf(*entry.document);
    return *this;
}

DPFixedText::~DPFixedText() = default;

QString DPFixedText::TextAnalize(const QString& name)
{
    QString key;
    for (QChar c : name)
        if (c != QLatin1Char(' '))
            key += c.toLower();
    return key;
}

void DPFixedText::DefineFixedText(long id, const QString& name, const ScribaDocument& text)
{
    FixedText fixed;
    fixed.id = id;
    fixed.name = name;
    fixed.languages.append({DPLanguageText::Standard(), CopyOf(text)});
    m_texts.append(fixed);
}

void DPFixedText::DefineFixedText(long id, const QString& name, const QString& text)
{
    ScribaDocument document;
    document.Load(text);
    DefineFixedText(id, name, document);
}

void DPFixedText::DefineFixedTextParam(long id, const QString& name, const QString& description)
{
    if (m_texts.isEmpty())
        throw std::invalid_argument("fixed-text parameter before any fixed text");
    m_texts.last().parameters.append({id, name, TextAnalize(name), description});
}

DPFixedText::FixedText& DPFixedText::CheckIndex(int index)
{
    if (index < 0 || index >= m_texts.size())
        throw std::invalid_argument("fixed-text index out of range");
    return m_texts[index];
}

const DPFixedText::FixedText& DPFixedText::CheckIndex(int index) const
{
    if (index < 0 || index >= m_texts.size())
        throw std::invalid_argument("fixed-text index out of range");
    return m_texts[index];
}

long DPFixedText::GetFixedTextId(int index) const
{
    return CheckIndex(index).id;
}

QString DPFixedText::GetFixedTextDescription(int index) const
{
    return CheckIndex(index).name;
}

const QList<DPFixedText::FixedTextParam>& DPFixedText::GetFixedTextParam(int index) const
{
    return CheckIndex(index).parameters;
}

int DPFixedText::FindLanguage(const QList<FixedTextLanguage>& entries, const QStringList* languages)
{
    if (languages && !languages->isEmpty()) {
        for (int i = 0; i < entries.size(); ++i)
            if (DPLanguageText::Matches(entries[i].languages, *languages))
                return i;
    }
    for (int i = 0; i < entries.size(); ++i)
        if (DPLanguageText::Matches(entries[i].languages, DPLanguageText::Standard()))
            return i;
    return static_cast<int>(entries.size());
}

void DPFixedText::SetLanguage(
    QList<FixedTextLanguage>& entries, const ScribaDocument& document, const QStringList* languages)
{
    const QStringList& list
        = (languages && !languages->isEmpty()) ? *languages : DPLanguageText::Standard();
    for (FixedTextLanguage& entry : entries) {
        if (DPLanguageText::Matches(entry.languages, list)) {
            entry.document = CopyOf(document);
            return;
        }
    }
    entries.append({list, CopyOf(document)});
}

int DPFixedText::GetFixedTextDocument(
    int index, ScribaDocument& document, const QStringList* languages) const
{
    const FixedText& text = CheckIndex(index);
    const int chosen = FindLanguage(text.languages, languages);
    if (chosen >= text.languages.size()) {
        document.Empty();
        return 0;
    }
    const FixedTextLanguage& entry = text.languages[chosen];
    document.Copy(entry.document.get());
    if (!languages)
        return 1;
    return (entry.languages.size() == languages->size() && !languages->isEmpty()
               && entry.languages[0].compare(languages->at(0), Qt::CaseInsensitive) == 0)
        ? 1
        : 0;
}

void DPFixedText::SetFixedTextDocument(
    int index, const ScribaDocument& document, const QStringList* languages)
{
    SetLanguage(CheckIndex(index).languages, document, languages);
}

QString DPFixedText::GetFixedTextDocument(int index, const QStringList* languages) const
{
    ScribaDocument document;
    GetFixedTextDocument(index, document, languages);
    QString text;
    document.WriteText(text, 0xFFFFFFFF, 0);
    return text.section(QStringLiteral("\r\n"), 0, 0);
}

int DPFixedText::Find(long id) const
{
    for (int i = 0; i < m_texts.size(); ++i)
        if (m_texts[i].id == id)
            return i;
    return -1;
}

void DPFixedText::GetFixedText(long id, ScribaDocument& document,
    const QList<DataFixedTextParam>& values, const QStringList* languages) const
{
    document.Empty();
    const int index = Find(id);
    if (index < 0)
        return;
    const FixedText& text = m_texts[index];
    const int chosen = FindLanguage(text.languages, languages);
    if (chosen < text.languages.size())
        document.Copy(text.languages[chosen].document.get());
    if (text.parameters.isEmpty())
        return;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(QLatin1Char('{'), QLatin1Char('}'), key)) {
        const QString name = TextAnalize(key.GetText());
        const FixedTextParam* parameter = nullptr;
        for (const FixedTextParam& p : text.parameters) {
            if (p.key == name) {
                parameter = &p;
                break;
            }
        }
        if (!parameter) {
            key.Skip();
            continue;
        }
        const DataFixedTextParam* value = nullptr;
        for (const DataFixedTextParam& v : values) {
            if (v.id == parameter->id) {
                value = &v;
                break;
            }
        }
        if (!value)
            document.ReplaceKey(key, nullptr);
        else if (value->kind == 1 && value->document)
            document.ReplaceKey(key, *value->document);
        else
            document.ReplaceKey(key, &value->text);
    }
}

void DPFixedText::OnSerializeProperty(DArchive& ar)
{
    if (ar.IsStoring()) {
        ar << quint8(2) << qint32(m_texts.size());
        for (const FixedText& text : m_texts) {
            ar << qint32(text.id) << qint32(text.languages.size());
            for (const FixedTextLanguage& entry : text.languages) {
                ar << qint32(entry.languages.size());
                for (const QString& name : entry.languages)
                    ar << name;
                DPWriteRtfRecord(ar, *entry.document);
            }
        }
        return;
    }
    quint8 version = 0;
    qint32 count = 0;
    ar >> version >> count;
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        ar >> id;
        const int index = Find(id);
        QList<FixedTextLanguage> entries;
        if (index >= 0) {
            ScribaDocument standard;
            GetFixedTextDocument(index, standard, nullptr);
            entries.append({DPLanguageText::Standard(), CopyOf(standard)});
        }
        if (version < 2) {
            ScribaDocument document;
            DPReadRtfRecord(ar, document);
            SetLanguage(entries, document, nullptr);
        } else {
            qint32 languages = 0;
            ar >> languages;
            for (qint32 l = 0; l < languages; ++l) {
                qint32 names = 0;
                ar >> names;
                if (names < 0 || names > 1000)
                    throw DArchiveException(DArchiveException::badData);
                QStringList list;
                for (qint32 n = 0; n < names; ++n) {
                    QString name;
                    ar >> name;
                    list << name;
                }
                ScribaDocument document;
                DPReadRtfRecord(ar, document);
                SetLanguage(entries, document, &list);
            }
        }
        if (index >= 0)
            m_texts[index].languages = entries;
    }
}

void DPFixedText::LoadFromXML(const DXMLNodePtr& node)
{
    if (m_texts.isEmpty())
        return;
    for (const DXMLNodePtr& child : DXMLSelect(node, "FixedText")) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        const int index = id != 0 ? Find(id) : -1;
        if (index < 0)
            continue;
        FixedText& text = m_texts[index];
        QString value;
        if (DXMLGetAttrib(child, "name", value))
            text.name = value;
        if (!text.languages.isEmpty() && DXMLGetAttrib(child, "text", value)) {
            auto document = std::make_shared<ScribaDocument>();
            document->Load(value);
            text.languages[0].document = document;
        }
        if (text.parameters.isEmpty())
            continue;
        for (const DXMLNodePtr& p : DXMLSelect(child, "Parameter")) {
            long pid = 0;
            DXMLGetAttrib(p, "id", pid);
            if (pid == 0)
                continue;
            for (FixedTextParam& parameter : text.parameters) {
                if (parameter.id == pid) {
                    if (DXMLGetAttrib(p, "name", value))
                        parameter.description = value;
                    break;
                }
            }
        }
    }
}

void DPFixedText::SaveToXML(const DXMLNodePtr& node)
{
    for (const FixedText& text : m_texts) {
        const DXMLNodePtr child = DXMLCreate(node, "FixedText");
        DXMLSetAttrib(child, "id", text.id);
        DXMLSetAttrib(child, "name", text.name);
        if (!text.languages.isEmpty()) {
            QString plain;
            text.languages[0].document->WriteText(plain);
            if (plain.endsWith(QLatin1String("\r\n")))
                plain.chop(2);
            DXMLSetAttrib(child, "text", plain);
        }
        for (const FixedTextParam& parameter : text.parameters) {
            const DXMLNodePtr p = DXMLCreate(child, "Parameter");
            DXMLSetAttrib(p, "id", parameter.id);
            DXMLSetAttrib(p, "name", parameter.description);
        }
    }
}

DArchive& operator<<(DArchive& ar, const QList<DPFixedText::DataFixedTextParam>& values)
{
    ar << qint32(values.size());
    for (const DPFixedText::DataFixedTextParam& value : values) {
        ar << qint32(value.id) << quint8(value.kind);
        if (value.kind == 1 && value.document)
            DPWriteRtfRecord(ar, *value.document);
        else if (value.kind == 1)
            DPWriteRtfRecord(ar, ScribaDocument());
        else
            ar << value.text;
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, QList<DPFixedText::DataFixedTextParam>& values)
{
    values.clear();
    qint32 count = 0;
    ar >> count;
    for (qint32 i = 0; i < count; ++i) {
        DPFixedText::DataFixedTextParam value;
        qint32 id = 0;
        ar >> id >> value.kind;
        value.id = id;
        if (value.kind == 1) {
            value.document = std::make_shared<ScribaDocument>();
            DPReadRtfRecord(ar, *value.document);
        } else {
            ar >> value.text;
        }
        values.append(value);
    }
    return ar;
}
