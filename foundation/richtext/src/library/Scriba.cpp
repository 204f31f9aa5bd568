// The library's start: the foundation shows rich-text notices without reading
// RTF itself, so the reader is installed as soon as the library is loaded, before
// any code of the program can ask for a notice.

#include <scriba/Scriba.h>

#include <scriba/ScribaRtf.h>

#include <kernix/DPopupInfo.h>

#include <QSettings>

namespace {

void installReader()
{
    DSetRichTextReader([](QTextDocument& document, const QByteArray& rtf) {
        return ScribaReadRtf(document, rtf);
    });
}

const struct ScribaLoad
{
    ScribaLoad() { installReader(); }
} s_load;

} // namespace

void ScribaInit()
{
    installReader();
}

int NumCharBreveGetState()
{
    QSettings settings;
    bool ok = false;
    const int value = settings.value(QStringLiteral("Scriba/NumCharBreve"), 80).toInt(&ok);
    return ok && value > 0 ? value : 80;
}

void NumCharBreveSetState(int length)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Scriba/NumCharBreve"), length > 0 ? length : 80);
}
