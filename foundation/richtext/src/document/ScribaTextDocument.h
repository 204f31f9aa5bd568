#pragma once

// The text document behind every document and editor of the library. It differs
// from a plain QTextDocument only in its lists: an item appended behind the last
// one of its list changes no other item, yet QTextList marks every item of the
// list for a new layout at each addition, so that reading a list of n items
// costs time in proportion to n squared. The lists made here skip that marking
// when the item goes to the end, where it changes neither the numbers nor the
// layout of the others.

#include <QTextDocument>

class ScribaTextDocument : public QTextDocument
{
public:
    explicit ScribaTextDocument(QObject* parent = nullptr);
    ~ScribaTextDocument() override;

protected:
    QTextObject* createObject(const QTextFormat& format) override;
};
