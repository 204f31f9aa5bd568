// The list of a ScribaTextDocument keeps its items in the block list of its
// group, which only Qt's private header shows; Debian ships that header with
// the library, in the same version. An item that does not go to the end of its
// list, and every removal, take Qt's own path.

#include "document/ScribaTextDocument.h"

#include <QTextList>

#include <QtGui/private/qtextobject_p.h>

namespace {

class ScribaTextList : public QTextList
{
public:
    explicit ScribaTextList(QTextDocument* document)
        : QTextList(document)
    {
    }

protected:
    void blockInserted(const QTextBlock& block) override
    {
        auto* d = static_cast<QTextBlockGroupPrivate*>(d_ptr.data());
        // The document has already marked the new item's own block as changed.
        if (d->blocks.isEmpty() || d->blocks.constLast() < block)
            d->blocks.append(block);
        else
            QTextList::blockInserted(block);
    }
};

} // namespace

ScribaTextDocument::ScribaTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

ScribaTextDocument::~ScribaTextDocument() = default;

QTextObject* ScribaTextDocument::createObject(const QTextFormat& format)
{
    if (format.isListFormat())
        return new ScribaTextList(this);
    return QTextDocument::createObject(format);
}
