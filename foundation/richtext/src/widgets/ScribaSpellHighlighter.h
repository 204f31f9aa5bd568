#pragma once

// Underlines the words that the dictionary does not know, block by block as the
// text changes. The options are those of when the editor was opened.

#include <scriba/ScribaSpell.h>

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <utility>
#include <vector>

// ScribaSpellCheckWord with the settings given.
bool ScribaSpellKnown(const QString& word, const ScribaSpellSettings& settings);

class ScribaSpellHighlighter : public QSyntaxHighlighter
{
public:
    explicit ScribaSpellHighlighter(QTextDocument* document);
    ~ScribaSpellHighlighter() override;

    // The words of a text: start and length of each.
    static std::vector<std::pair<int, int>> Words(const QString& text);

protected:
    void highlightBlock(const QString& text) override;

private:
    ScribaSpellSettings m_settings;
    QTextCharFormat m_format;
};
