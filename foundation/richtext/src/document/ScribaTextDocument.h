#pragma once

// The text document behind every document and editor of the library. It differs
// from a plain QTextDocument only in its lists: an item appended behind the last
// one of its list changes no other item, yet QTextList marks every item of the
// list for a new layout at each addition, so that reading a list of n items
// costs time in proportion to n squared. The lists made here skip that marking
// when the item goes to the end, where it changes neither the numbers nor the
// layout of the others.
//
// Its pictures come only from its own resources (addResource) and from data
// URLs, never from files named in the text.

#include <QTextDocument>

class ScribaTextDocument : public QTextDocument
{
public:
    explicit ScribaTextDocument(QObject* parent = nullptr);
    ~ScribaTextDocument() override;

    // What clone() copies, into a document of this kind, so that its lists grow
    // as cheaply.
    ScribaTextDocument* Clone(QObject* parent = nullptr) const;

protected:
    QTextObject* createObject(const QTextFormat& format) override;
    // Pictures are the document's own resources: a name that is not one of them
    // is never looked up in files, whatever text it came from.
    QVariant loadResource(int type, const QUrl& name) override;
};
