#include <kernix/DGUID.h>

#include <cstring>

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Exactly {8-4-4-4-12} hexadecimal figures.
bool isBracedForm(const QString& text)
{
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}')
        return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != u'-' : !isHex(text[i]))
            return false;
    }
    return true;
}

} // namespace

QString DGUIDToText(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

int DGUIDFromText(const QString& text, QUuid& guid)
{
    if (text.isNull() || !isBracedForm(text)) {
        DGUIDSetNull(guid);
        return 0;
    }
    guid = QUuid::fromString(text);
    return 1;
}

int DGUIDFromText(const char* text, QUuid& guid)
{
    if (!text) {
        DGUIDSetNull(guid);
        return 0;
    }
    return DGUIDFromText(QString::fromLatin1(text), guid);
}

void DGUIDGenerate(QUuid& guid)
{
    guid = QUuid::createUuid();
}

void DGUIDSetNull(QUuid& guid)
{
    guid = QUuid();
}

bool DGUIDIsNull(const QUuid& guid)
{
    return guid.isNull();
}

bool DGUIDIsEqual(const QUuid& a, const QUuid& b)
{
    return a == b;
}
