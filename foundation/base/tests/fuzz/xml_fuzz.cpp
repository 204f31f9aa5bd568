// The XML reader on outside bytes, as a clipboard text, a saved state or an
// exchange file brings them: it must never crash, expand an entity or reach the
// network, and whatever it accepts must go through every getter.

#include <kernix/DByteBuffer.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <cstddef>
#include <cstdint>

namespace {

template <typename T> void Get(const DXMLNodePtr& node)
{
    T value {};
    try {
        DXMLGetValue(node, value);
    } catch (const DXMLDomException&) {
        // a text that is not of the type: reported, not a crash
    }
}

void ReadEveryValue(const DXMLNodePtr& node)
{
    Get<QString>(node);
    Get<QVariant>(node);
    Get<double>(node);
    Get<long>(node);
    Get<unsigned char>(node);
    Get<bool>(node);
    Get<QUuid>(node);
    Get<QRect>(node);
    Get<QSize>(node);
    Get<QDateTime>(node);
    Get<DByteBuffer>(node);
    unsigned long colour = 0;
    DXMLGetColorValue(node, colour);
    long id = 0;
    DXMLGetIDValue(node, id, "art");
    DXMLGetIDValueHash(node, id);
    QString text;
    DXMLGetAttrib(node, "id", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    DByteBuffer buffer;
    buffer.SetData(data, unsigned(size));
    try {
        DXMLDocumentPtr document = DXMLOpen(buffer);
        if (document.IsEmpty())
            return 0;
        QString text;
        DXMLSave(document, text);
        // Entities stay references: the text written back is never much longer than
        // what was read (the longest growth is a line end written as &#13;).
        if (size_t(text.size()) > 8 * size + 256)
            __builtin_trap();

        int visited = 0;
        for (const DXMLNodePtr& node : DXMLSelect(document, "//node() | //@*")) {
            if (++visited > 500)
                break;
            ReadEveryValue(node);
        }
        DXMLRemove(DXMLSelectSingle(document, "*"), "*[2]");

        DByteBuffer saved;
        DXMLSave(document, saved);
        DXMLDocumentPtr again = DXMLOpen(saved);
        DXMLCount(again, "//*");
    } catch (const DXMLException&) {
        // not a document: reported to the user as such
    } catch (const DXMLDomException&) {
    }
    return 0;
}
