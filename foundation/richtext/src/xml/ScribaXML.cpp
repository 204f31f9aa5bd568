// Rich texts in XML elements: the element forms are described in ScribaXML.h.

#include <scriba/ScribaXML.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>

#include "text/ScribaLanguages.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DCompressFile.h>
#include <kernix/DTextUtil.h>
#include <kernix/DXMLValue.h>

namespace {

const char* const kBinary = "Binario";
const char* const kText = "Testo";
const char* const kLanguage = "Lingua";
const char* const kName = "Nome";

DXMLNodePtr child(const DXMLNodePtr& node, const char* name)
{
    return name ? DXMLSelectSingle(node, name) : node;
}

// The element's rich text into the document; false when it holds none.
bool readElement(const DXMLNodePtr& element, ScribaDocument& document)
{
    if (element.IsEmpty())
        return false;
    bool binary = false;
    DXMLGetAttrib(element, kBinary, binary);
    if (binary) {
        DByteBuffer stored;
        if (!DXMLGetValue(element, stored) || stored.GetSize() == 0)
            return false;
        return document.Load(stored) != 0;
    }
    QString text;
    if (!DXMLGetValue(element, text) || text.isEmpty()) {
        if (!DXMLGetAttrib(element, kText, text) || text.isEmpty())
            return false;
    }
    // RTF held as text, or plain text.
    return document.Load(text, -1) != 0;
}

void writeElement(
    const DXMLNodePtr& element, const ScribaDocument& document, const QString* text, int binary)
{
    if (element.IsEmpty())
        return;
    if (text)
        DXMLSetAttrib(element, kText, *text);
    if (document.IsEmpty())
        return;
    if (binary) {
        DXMLSetAttrib(element, kBinary, true);
        DByteBuffer stored;
        document.Save(stored);
        DXMLSetValue(element, stored);
    } else {
        DXMLSetValue(element, DFromAnsi(document.GetRtf()));
    }
}

void store(const ScribaDocument& document, DByteBuffer& rich, int compress)
{
    const QByteArray rtf = document.GetRtf();
    DByteBuffer result;
    result.SetData(rtf.constData(), unsigned(rtf.size()));
    if (compress) {
        try {
            result.Compress();
        } catch (const DCompressException&) {
            // Left plain: still a stored form that every reader takes.
        }
    }
    rich = result;
}

QString plainText(const ScribaDocument& document, long maxLength, int whole)
{
    QString text;
    document.WriteText(text, maxLength < 0 ? 0xFFFFFFFFu : unsigned(maxLength), whole);
    return text;
}

// A document with the language children of the element put together.
bool readLanguages(const DXMLNodePtr& element, ScribaDocument& document)
{
    if (element.IsEmpty())
        return false;
    const QList<DXMLNodePtr> children = DXMLSelect(element, kLanguage);
    if (children.isEmpty())
        return readElement(element, document);
    QString common;
    DXMLGetAttrib(element, kLanguage, common);
    document.Empty();
    bool any = false;
    // The common text first, whichever child holds it.
    for (const DXMLNodePtr& c : children) {
        QString name;
        DXMLGetAttrib(c, kName, name);
        if (KeyTextTransform(name) != KeyTextTransform(common))
            continue;
        ScribaDocument part;
        if (readElement(c, part)) {
            document.AddDocument(part);
            any = true;
        }
    }
    for (const DXMLNodePtr& c : children) {
        QString name;
        DXMLGetAttrib(c, kName, name);
        if (KeyTextTransform(name) == KeyTextTransform(common) || name.trimmed().isEmpty())
            continue;
        ScribaDocument part;
        if (readElement(c, part)) {
            ScribaAppendLanguageSection(document, name.trimmed(), part);
            any = true;
        }
    }
    return any;
}

QString commonText(const ScribaDocument& document, long maxLength, int whole)
{
    ScribaDocument common(document);
    ScribaTakeLanguageSections(common);
    return plainText(common, maxLength, whole);
}

} // namespace

int DXMLGetRTFValue(const DXMLNodePtr& node, DByteBuffer& rich, int compress)
{
    return DXMLGetRTFValue(node, nullptr, rich, compress);
}

int DXMLGetRTFValue(const DXMLNodePtr& node, const char* name, DByteBuffer& rich, int compress)
{
    ScribaDocument document;
    if (!readElement(child(node, name), document))
        return 0;
    store(document, rich, compress);
    return 1;
}

int DXMLGetRTFValue(const DXMLNodePtr& node, DByteBuffer& rich, QString& text, long maxLength,
    int compress, int whole)
{
    return DXMLGetRTFValue(node, nullptr, rich, text, maxLength, compress, whole);
}

int DXMLGetRTFValue(const DXMLNodePtr& node, const char* name, DByteBuffer& rich, QString& text,
    long maxLength, int compress, int whole)
{
    ScribaDocument document;
    if (!readElement(child(node, name), document))
        return 0;
    store(document, rich, compress);
    text = plainText(document, maxLength, whole);
    return 1;
}

void DXMLSetRTFValue(const DXMLNodePtr& node, const DByteBuffer& rich, int binary)
{
    ScribaDocument document;
    document.Load(rich);
    writeElement(node, document, nullptr, binary);
}

void DXMLSetRTFValue(const DXMLNodePtr& node, const char* name, const DByteBuffer& rich, int binary)
{
    DXMLSetRTFValue(DXMLCreate(node, name), rich, binary);
}

void DXMLSetRTFValue(
    const DXMLNodePtr& node, const DByteBuffer& rich, const QString& text, int binary)
{
    ScribaDocument document;
    document.Load(rich);
    writeElement(node, document, &text, binary);
}

void DXMLSetRTFValue(const DXMLNodePtr& node, const char* name, const DByteBuffer& rich,
    const QString& text, int binary)
{
    DXMLSetRTFValue(DXMLCreate(node, name), rich, text, binary);
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, DByteBuffer& rich, int compress)
{
    return DXMLGetRTFLanguageValue(node, nullptr, rich, compress);
}

int DXMLGetRTFLanguageValue(
    const DXMLNodePtr& node, const char* name, DByteBuffer& rich, int compress)
{
    ScribaDocument document;
    if (!readLanguages(child(node, name), document))
        return 0;
    store(document, rich, compress);
    return 1;
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, DByteBuffer& rich, QString& text,
    long maxLength, int compress, int whole)
{
    return DXMLGetRTFLanguageValue(node, nullptr, rich, text, maxLength, compress, whole);
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, const char* name, DByteBuffer& rich,
    QString& text, long maxLength, int compress, int whole)
{
    ScribaDocument document;
    if (!readLanguages(child(node, name), document))
        return 0;
    store(document, rich, compress);
    text = commonText(document, maxLength, whole);
    return 1;
}

void DXMLSetRTFLanguageValue(
    const DXMLNodePtr& node, const DByteBuffer& rich, int binary, const QString& language)
{
    if (node.IsEmpty())
        return;
    ScribaDocument document;
    document.Load(rich);
    std::vector<ScribaLanguageSection> sections = ScribaTakeLanguageSections(document);
    DXMLSetAttrib(node, kLanguage, language);
    auto write = [&](const QString& name, const ScribaDocument& part) {
        const DXMLNodePtr element = DXMLCreate(node, kLanguage);
        DXMLSetAttrib(element, kName, name);
        writeElement(element, part, nullptr, binary);
    };
    // The common text goes under the writer's language, joined by a section of
    // that same language when the text has one.
    for (auto& s : sections)
        if (KeyTextTransform(s.language) == KeyTextTransform(language)) {
            document.AddDocument(*s.document);
            s.document.reset();
        }
    if (!document.IsEmpty())
        write(language, document);
    for (const auto& s : sections)
        if (s.document)
            write(s.language, *s.document);
}

void DXMLSetRTFLanguageValue(const DXMLNodePtr& node, const char* name, const DByteBuffer& rich,
    int binary, const QString& language)
{
    DXMLSetRTFLanguageValue(DXMLCreate(node, name), rich, binary, language);
}
