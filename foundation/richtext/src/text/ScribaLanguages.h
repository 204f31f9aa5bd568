#pragma once

// The language sections of a rich text ("{lingua: L}" ... "{fine lingua}"),
// taken apart and put together again; shared by the language count and the XML
// language forms.

#include <scriba/ScribaDocument.h>

#include <QString>

#include <memory>
#include <vector>

struct ScribaLanguageSection
{
    QString language; // as written after "lingua:", trimmed
    std::unique_ptr<ScribaDocument> document;
};

// Takes every closed section out of the document, with its markers and the lines
// they stand on; what stays is the common text. Sections of the same language
// are joined in their order.
std::vector<ScribaLanguageSection> ScribaTakeLanguageSections(ScribaDocument& document);

// Appends a section: its opening marker, its text and its closing marker, each
// starting a line.
void ScribaAppendLanguageSection(
    ScribaDocument& document, const QString& language, const ScribaDocument& section);
