// The list of a ScribaTextDocument keeps its items in the block list of its
// group, which only Qt's private header shows; Debian ships that header with
// the library, in the same version. An item that does not go to the end of its
// list, and every removal, take Qt's own path.

#include "document/ScribaTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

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

ScribaTextDocument* ScribaTextDocument::Clone(QObject* parent) const
{
    // What QTextDocument::clone copies, into a document of this kind.
    auto* copy = new ScribaTextDocument(parent);
    if (isEmpty()) {
        const QTextCursor cursor(begin());
        if (cursor.blockFormat().isValid() && !cursor.blockFormat().isEmpty())
            QTextCursor(copy).setBlockFormat(cursor.blockFormat());
        if (cursor.blockCharFormat().isValid() && !cursor.blockCharFormat().isEmpty())
            QTextCursor(copy).setBlockCharFormat(cursor.blockCharFormat());
    } else {
        QTextCursor(copy).insertFragment(QTextDocumentFragment(this));
    }
    copy->rootFrame()->setFrameFormat(rootFrame()->frameFormat());
    copy->setMetaInformation(DocumentTitle, metaInformation(DocumentTitle));
    copy->setMetaInformation(DocumentUrl, metaInformation(DocumentUrl));
    copy->setPageSize(pageSize());
    copy->setIndentWidth(indentWidth());
    copy->setDefaultTextOption(defaultTextOption());
    copy->setDefaultFont(defaultFont());
    copy->setDefaultStyleSheet(defaultStyleSheet());
    copy->setResourceProvider(resourceProvider());
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = resource(ImageResource, name);
            if (picture.isValid())
                copy->addResource(ImageResource, name, picture);
        }
    return copy;
}

QVariant ScribaTextDocument::loadResource(int type, const QUrl& name)
{
    // A picture held in its own name (pasted HTML) carries no file access.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    return QVariant();
}

QTextObject* ScribaTextDocument::createObject(const QTextFormat& format)
{
    if (format.isListFormat())
        return new ScribaTextList(this);
    return QTextDocument::createObject(format);
}
