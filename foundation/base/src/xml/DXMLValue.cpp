// Typed values on XML nodes. Each type has one text form (see DXMLValue.h); the
// forms are stored data, so they are produced here by hand and never by the
// user's locale. Texts pass through a program-level escaping on top of the
// document's own: the file therefore holds "Muro &amp;amp; solaio &amp;#232;" for
// the text "Muro & solaio è".

#include "xml/DXMLPrivate.h"

#include "library/KernixStrings.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DDate.h>
#include <kernix/DXMLValue.h>

#include <QHash>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <optional>

using namespace DXMLPrivate;

namespace {

// ---------------------------------------------------------------------------
// Escaping

// The byte of code page 1252 for each character above 0x7F that the code page
// holds.
const QHash<char16_t, uchar>& AnsiBytes()
{
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> bytes;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString text = DFromAnsi(QByteArrayView(&byte, 1));
            if (text.size() == 1)
                bytes.insert(text[0].unicode(), uchar(b));
        }
        return bytes;
    }();
    return table;
}

bool StartsWithCi(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.mid(at).startsWith(word, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
// Numbers

[[noreturn]] void ThrowMismatch(const QString& text)
{
    ThrowDom(DXMLDomException::codeTypeMismatch, KernixString::XmlDomType, text);
}

[[noreturn]] void ThrowOverflow(const QString& text)
{
    ThrowDom(DXMLDomException::codeOverflow, KernixString::XmlDomOverflow, text);
}

// The trimmed text when it is a plain decimal number: a sign, figures with at most
// one point (at least one figure), and an exponent.
std::optional<std::string> NumberText(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::string out;
    if (p < end && (*p == '+' || *p == '-')) {
        if (*p == '-')
            out += '-';
        ++p;
    }
    int figures = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        out += *p++;
        ++figures;
    }
    if (p < end && *p == '.') {
        out += *p++;
        while (p < end && *p >= '0' && *p <= '9') {
            out += *p++;
            ++figures;
        }
    }
    if (figures == 0)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E')) {
        out += 'e';
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            out += *p++;
        if (p == end || *p < '0' || *p > '9')
            return std::nullopt;
        while (p < end && *p >= '0' && *p <= '9')
            out += *p++;
    }
    if (p != end)
        return std::nullopt;
    return out;
}

// The whole text read as a floating-point number of type T.
template <typename T> T ReadFloating(const QString& text)
{
    const std::optional<std::string> number = NumberText(text);
    if (!number)
        ThrowMismatch(text);
    T value = 0;
    const auto [end, error]
        = std::from_chars(number->data(), number->data() + number->size(), value);
    if (error == std::errc::result_out_of_range)
        ThrowOverflow(text);
    if (error != std::errc() || end != number->data() + number->size())
        ThrowMismatch(text);
    return value;
}

double ParseDouble(const QString& text)
{
    return ReadFloating<double>(text);
}

// Integers take a whole number, or a decimal one rounded half to even, and must
// fit the target type.
template <typename T> T ParseInteger(const QString& text)
{
    long double value = ReadFloating<long double>(text);
    value = std::nearbyint(value); // the default rounding is half to even
    if (!(value >= static_cast<long double>(std::numeric_limits<T>::min())
            && value <= static_cast<long double>(std::numeric_limits<T>::max())))
        ThrowOverflow(text);
    return static_cast<T>(value);
}

bool ParseBool(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0
        || trimmed.compare(u"vero", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0
        || trimmed.compare(u"falso", Qt::CaseInsensitive) == 0)
        return false;
    return ParseDouble(trimmed) != 0;
}

QString FormatDouble(double value)
{
    char text[64];
    const auto [end, error]
        = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    if (error != std::errc())
        return QString();
    QString out = QString::fromLatin1(text, end - text);
    out.replace(u'e', u'E');
    return out;
}

QString FormatBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// ---------------------------------------------------------------------------
// Lists, GUIDs, dates, identifiers

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// n numbers separated by ";", blanks allowed around numbers and separators.
bool ParseList(QStringView text, int count, long* numbers)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    auto skipBlanks = [&] {
        while (i < size && IsBlank(text[i]))
            ++i;
    };
    for (int n = 0; n < count; ++n) {
        skipBlanks();
        if (n > 0) {
            if (i >= size || text[i] != u';')
                return false;
            ++i;
            skipBlanks();
        }
        bool negative = false;
        if (i < size && text[i] == u'-' && i + 1 < size && text[i + 1].isDigit()) {
            negative = true;
            ++i;
        }
        if (i >= size || text[i] < u'0' || text[i] > u'9')
            return false;
        long long value = 0;
        while (i < size && text[i] >= u'0' && text[i] <= u'9') {
            value = value * 10 + (text[i].unicode() - u'0');
            if (value > std::numeric_limits<int>::max())
                return false;
            ++i;
        }
        numbers[n] = long(negative ? -value : value);
    }
    skipBlanks();
    return i == size;
}

QString FormatList(std::initializer_list<long long> numbers)
{
    QString out;
    for (long long number : numbers) {
        if (!out.isEmpty())
            out += u';';
        out += QString::number(number);
    }
    return out;
}

QString FormatGuid(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

bool ParseGuid(const QString& text, QUuid& guid)
{
    static const int groups[] = {8, 4, 4, 4, 12};
    bool good = text.size() == 38 && text.front() == u'{' && text.back() == u'}';
    qsizetype i = 1;
    for (int g = 0; good && g < 5; ++g) {
        for (int k = 0; good && k < groups[g]; ++k, ++i)
            good = (text[i] >= u'0' && text[i] <= u'9') || (text[i] >= u'a' && text[i] <= u'f')
                || (text[i] >= u'A' && text[i] <= u'F');
        if (good && g < 4)
            good = text[i++] == u'-';
    }
    guid = good ? QUuid::fromString(text) : QUuid();
    return good;
}

const QDate kTimeOnlyDate(1899, 12, 30);

QString FormatDate(const QDateTime& value)
{
    // Whole seconds, the half rounded up, counted on the day and clock time as
    // they stand (no time zone rules).
    QDateTime plain = DDateTimePlain(value);
    if (!plain.isValid())
        return QString();
    const int msec = plain.time().msec();
    plain = plain.addMSecs(msec >= 500 ? 1000 - msec : -msec);
    const QDate date = plain.date();
    const QTime time = plain.time();
    if (date.year() < 100 || date.year() > 9999)
        return QString();
    const QString day = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
    const QString clock
        = QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
    if (time == QTime(0, 0))
        return day;
    if (date == kTimeOnlyDate)
        return clock;
    return day + u'T' + clock;
}

bool ParseFigures(QStringView text, int& value)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

bool ParseDayPart(QStringView token, QDate& date)
{
    int y = 0, m = 0, d = 0;
    if (token.count(u'-') == 2) {
        const auto parts = token.split(u'-');
        if (!ParseFigures(parts[0], y) || !ParseFigures(parts[1], m) || !ParseFigures(parts[2], d))
            return false;
    } else if (token.count(u'/') == 2) {
        // Month first, as the English locale writes dates.
        const auto parts = token.split(u'/');
        if (!ParseFigures(parts[0], m) || !ParseFigures(parts[1], d) || !ParseFigures(parts[2], y))
            return false;
        if (parts[2].size() <= 2)
            y += y < 30 ? 2000 : 1900;
    } else {
        return false;
    }
    date = QDate(y, m, d);
    return date.isValid() && y >= 100 && y <= 9999;
}

bool ParseTimePart(QStringView token, QStringView meridiem, QTime& time)
{
    const auto parts = token.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int h = 0, m = 0, s = 0;
    if (!ParseFigures(parts[0], h) || !ParseFigures(parts[1], m)
        || (parts.size() == 3 && !ParseFigures(parts[2], s)))
        return false;
    if (!meridiem.isEmpty()) {
        const bool pm = meridiem.compare(u"PM", Qt::CaseInsensitive) == 0;
        if (!pm && meridiem.compare(u"AM", Qt::CaseInsensitive) != 0)
            return false;
        if (h < 1 || h > 12)
            return false;
        h = (h % 12) + (pm ? 12 : 0);
    }
    time = QTime(h, m, s);
    return time.isValid();
}

// A trimmed, non-empty date text; a text that is no date raises the error.
QDateTime ParseDate(const QString& text)
{
    QString spaced = text;
    spaced.replace(u'T', u' ');
    const QStringList tokens = spaced.split(u' ', Qt::SkipEmptyParts);
    QDate date = kTimeOnlyDate;
    QTime time(0, 0);
    bool good = false;
    qsizetype i = 0;
    if (i < tokens.size() && (tokens[i].contains(u'-') || tokens[i].contains(u'/'))) {
        good = ParseDayPart(tokens[i], date);
        ++i;
    }
    if (i < tokens.size() && (i == 0 || good)) {
        const QStringView meridiem
            = i + 1 < tokens.size() ? QStringView(tokens[i + 1]) : QStringView();
        good = ParseTimePart(tokens[i], meridiem, time);
        i += meridiem.isEmpty() ? 1 : 2;
    }
    if (!good || i != tokens.size())
        ThrowMismatch(text);
    return DDateTimeMake(date, time);
}

QString FormatID(long id, const char* prefix)
{
    return prefix ? QString::fromUtf8(prefix) + QString::number(id) : QString::number(id);
}

int ParseID(const QString& text, long& id, const char* prefix)
{
    id = 0;
    if (text.isEmpty())
        return 0;
    QStringView rest(text);
    if (prefix) {
        const QString start = QString::fromUtf8(prefix);
        if (!rest.startsWith(start, Qt::CaseInsensitive))
            return 0;
        rest = rest.mid(start.size());
    }
    long value = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9' || value > (std::numeric_limits<long>::max() - 9) / 10) {
            id = 0;
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    id = value;
    return 1;
}

// ---------------------------------------------------------------------------
// The node's value and its attributes

// The text of the node when it is a text node, else of its first text child.
bool GetRaw(const DXMLNodePtr& node, QString& text)
{
    xmlNodePtr n = DXMLAccess::Node(node);
    if (!n)
        return false;
    if (n->type != XML_TEXT_NODE) {
        xmlNodePtr child = n->children;
        while (child && child->type != XML_TEXT_NODE)
            child = child->next;
        if (!child)
            return false;
        n = child;
    }
    text = FromXml(n->content);
    return true;
}

void SetRaw(const DXMLNodePtr& node, const QString& text)
{
    xmlNodePtr n = DXMLAccess::Node(node);
    if (!n || IsDocument(n))
        return;
    if (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE)
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomNodeType);
    xmlNodePtr textNode = xmlNewDocText(n->doc, ToXml(text.toUtf8()));
    if (!textNode)
        DXMLThrowException(KernixLoadString(KernixString::XmlCreateText));
    if (n->type == XML_ATTRIBUTE_NODE)
        xmlAddChild(n, textNode);
    else
        AppendChild(n, textNode);
}

QString QualifiedName(xmlAttrPtr attribute)
{
    const QString name = FromXml(attribute->name);
    return attribute->ns && attribute->ns->prefix ? FromXml(attribute->ns->prefix) + u':' + name
                                                  : name;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const char* name)
{
    if (!element || element->type != XML_ELEMENT_NODE || !name)
        return nullptr;
    const QString wanted = QString::fromUtf8(name);
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        if (QualifiedName(attribute) == wanted)
            return attribute;
    }
    return nullptr;
}

bool GetAttribRaw(const DXMLNodePtr& node, const char* name, QString& text)
{
    xmlAttrPtr attribute = FindAttribute(DXMLAccess::Node(node), name);
    if (!attribute)
        return false;
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    text = FromXml(value);
    xmlFree(value);
    return true;
}

void SetAttribRaw(const DXMLNodePtr& node, const char* name, const QString& text)
{
    xmlNodePtr element = DXMLAccess::Node(node);
    if (!element || IsDocument(element))
        return;
    if (element->type != XML_ELEMENT_NODE)
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomNodeType);
    if (!name || xmlValidateQName(BAD_CAST name, 0) != 0)
        ThrowDom(DXMLDomException::codeInvalidArg, KernixString::XmlDomName,
            QString::fromUtf8(name ? name : ""));
    xmlAttrPtr attribute = FindAttribute(element, name);
    if (attribute) {
        // The new value replaces the old one as a single text.
        xmlFreeNodeList(attribute->children);
        attribute->children = attribute->last = nullptr;
    } else {
        const char* colon = std::strchr(name, ':');
        xmlNsPtr ns = nullptr;
        if (colon) {
            const QByteArray prefix(name, colon - name);
            ns = xmlSearchNs(element->doc, element, ToXml(prefix));
        }
        attribute = ns ? xmlNewNsProp(element, ns, BAD_CAST(colon + 1), nullptr)
                       : xmlNewProp(element, BAD_CAST name, nullptr);
        if (!attribute)
            DXMLThrowException(KernixFormatString(KernixString::XmlCreateAttribute, name));
    }
    SetRaw(DXMLAccess::MakeNode(DXMLAccess::Data(node), reinterpret_cast<xmlNodePtr>(attribute)),
        text);
}

// ---------------------------------------------------------------------------
// Reading and writing each type

template <typename T> struct Form;

template <> struct Form<QString>
{
    static int Read(const QString& raw, QString& value)
    {
        value = DXMLUnescape(raw);
        return 1;
    }
};

template <> struct Form<double>
{
    static int Read(const QString& raw, double& value)
    {
        value = ParseDouble(raw);
        return 1;
    }
    static QString Write(double value) { return FormatDouble(value); }
};

template <typename T> struct IntegerForm
{
    static int Read(const QString& raw, T& value)
    {
        value = ParseInteger<T>(raw);
        return 1;
    }
    static QString Write(T value) { return QString::number(value); }
};

template <> struct Form<long> : IntegerForm<long>
{
};
template <> struct Form<unsigned long> : IntegerForm<unsigned long>
{
};
template <> struct Form<int> : IntegerForm<int>
{
};
template <> struct Form<short> : IntegerForm<short>
{
};
template <> struct Form<unsigned char> : IntegerForm<unsigned char>
{
};

template <> struct Form<bool>
{
    static int Read(const QString& raw, bool& value)
    {
        value = ParseBool(raw);
        return 1;
    }
    static QString Write(bool value) { return FormatBool(value); }
};

template <> struct Form<QUuid>
{
    static int Read(const QString& raw, QUuid& value)
    {
        return ParseGuid(DXMLUnescape(raw), value) ? 1 : 0;
    }
};

template <> struct Form<QRect>
{
    static int Read(const QString& raw, QRect& value)
    {
        long n[4] = {0, 0, 0, 0};
        if (!ParseList(DXMLUnescape(raw), 4, n))
            return 0;
        value = QRect(int(n[0]), int(n[1]), int(n[2] - n[0]), int(n[3] - n[1]));
        return 1;
    }
};

template <> struct Form<QSize>
{
    static int Read(const QString& raw, QSize& value)
    {
        long n[2] = {0, 0};
        if (!ParseList(DXMLUnescape(raw), 2, n))
            return 0;
        value = QSize(int(n[0]), int(n[1]));
        return 1;
    }
};

template <> struct Form<QDateTime>
{
    static int Read(const QString& raw, QDateTime& value)
    {
        const QString text = DXMLUnescape(raw).trimmed();
        value = text.isEmpty() ? QDateTime() : ParseDate(text);
        return 1;
    }
};

template <> struct Form<DByteBuffer>
{
    static int Read(const QString& raw, DByteBuffer& value) { return value.SetHexString(raw); }
};

template <typename T> int GetNode(const DXMLNodePtr& node, T& value)
{
    QString raw;
    return GetRaw(node, raw) ? Form<T>::Read(raw, value) : 0;
}

template <typename T> int GetPath(const DXMLNodePtr& node, const char* path, T& value)
{
    if (node.IsEmpty())
        return 0;
    return GetNode(DXMLSelectSingle(node, path), value);
}

template <typename T> int GetAttrib(const DXMLNodePtr& node, const char* name, T& value)
{
    QString raw;
    return GetAttribRaw(node, name, raw) ? Form<T>::Read(raw, value) : 0;
}

void SetChild(const DXMLNodePtr& node, const char* name, const QString& text)
{
    SetRaw(DXMLCreate(node, name), text);
}

int ReadColor(const QString& raw, unsigned long& color)
{
    const QString text = DXMLUnescape(raw);
    if (text.trimmed().compare(u"Default", Qt::CaseInsensitive) == 0) {
        color = 0xFFFFFFFFUL;
        return 1;
    }
    long n[3] = {0, 0, 0};
    if (!ParseList(text, 3, n))
        return 0;
    for (long& part : n)
        part = qBound(0L, part, 255L);
    color = static_cast<unsigned long>(n[0] + n[1] * 256 + n[2] * 65536);
    return 1;
}

QString WriteColor(unsigned long color)
{
    if (color == 0xFFFFFFFFUL)
        return QStringLiteral("Default");
    return FormatList({static_cast<long long>(color & 0xFF),
        static_cast<long long>((color >> 8) & 0xFF), static_cast<long long>((color >> 16) & 0xFF)});
}

int ReadHash(const QString& raw, long& hash)
{
    hash = 0;
    const QByteArray bytes = DToAnsi(DXMLUnescape(raw));
    if (bytes.isEmpty())
        return 0;
    quint32 h = 5381;
    for (char c : bytes)
        h = h * 33 + quint32(uchar(c));
    hash = long(qint32(h));
    return 1;
}

QString VariantText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FormatBool(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatDouble(value.toDouble());
    case QMetaType::QDateTime:
        return FormatDate(value.toDateTime());
    case QMetaType::QDate:
        return FormatDate(DDateTimeMake(value.toDate()));
    case QMetaType::QUuid:
        return FormatGuid(value.toUuid());
    default:
        return value.toString();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Public functions

QString DXMLEscape(const QString& text, bool attribute)
{
    const QHash<char16_t, uchar>& bytes = AnsiBytes();
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            break; // a text ends at its first zero
        if (u == u'&')
            out += QLatin1StringView("&amp;");
        else if (attribute && u == u'"')
            out += QLatin1StringView("&quot;");
        else if (u == u'<')
            out += QLatin1StringView("&lt;");
        else if (u == u'>')
            out += QLatin1StringView("&gt;");
        else if ((u >= 0x20 && u <= 0x7F) || u == u'\r' || u == u'\n' || u == u'\t')
            out += c;
        else if (u < 0x20)
            out += QStringLiteral("&#%1;").arg(int(u));
        else if (const auto it = bytes.constFind(u); it != bytes.constEnd())
            out += QStringLiteral("&#%1;").arg(int(*it));
        else
            out += c; // not in the code page: kept as it is
    }
    return out;
}

QString DXMLUnescape(const QString& text)
{
    static const std::pair<QLatin1StringView, QChar> entities[] = {
        {QLatin1StringView("&amp;"), u'&'},
        {QLatin1StringView("&quot;"), u'"'},
        {QLatin1StringView("&lt;"), u'<'},
        {QLatin1StringView("&gt;"), u'>'},
    };
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto& [name, character] : entities) {
            if (StartsWithCi(text, i, name)) {
                out += character;
                i += name.size();
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (i + 1 < size && text[i + 1] == u'#') {
            qsizetype k = i + 2;
            int value = 0;
            while (k < size && text[k] >= u'0' && text[k] <= u'9') {
                value = qMin(value * 10 + (text[k].unicode() - u'0'), 1000);
                ++k;
            }
            if (k > i + 2 && k < size && text[k] == u';' && value >= 1 && value <= 255) {
                const char byte = char(value);
                out += DFromAnsi(QByteArrayView(&byte, 1));
                i = k + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

int DXMLIsNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() ? 1 : 0;
}

// _variant_t: the raw text, cleared first.
int DXMLGetValue(const DXMLNodePtr& node, QVariant& value)
{
    value.clear();
    QString raw;
    if (!GetRaw(node, raw))
        return 0;
    value = raw;
    return 1;
}

int DXMLGetValue(const DXMLNodePtr& node, const char* path, QVariant& value)
{
    value.clear();
    if (node.IsEmpty())
        return 0;
    return DXMLGetValue(DXMLSelectSingle(node, path), value);
}

int DXMLGetAttrib(const DXMLNodePtr& node, const char* name, QVariant& value)
{
    value.clear();
    QString raw;
    if (!GetAttribRaw(node, name, raw))
        return 0;
    value = raw;
    return 1;
}

#define KERNIX_XML_GETTERS(T)                                                                      \
    int DXMLGetValue(const DXMLNodePtr& node, T& value)                                            \
    {                                                                                              \
        return GetNode(node, value);                                                               \
    }                                                                                              \
    int DXMLGetValue(const DXMLNodePtr& node, const char* path, T& value)                          \
    {                                                                                              \
        return GetPath(node, path, value);                                                         \
    }                                                                                              \
    int DXMLGetAttrib(const DXMLNodePtr& node, const char* name, T& value)                         \
    {                                                                                              \
        return GetAttrib(node, name, value);                                                       \
    }

KERNIX_XML_GETTERS(QString)
KERNIX_XML_GETTERS(double)
KERNIX_XML_GETTERS(long)
KERNIX_XML_GETTERS(unsigned long)
KERNIX_XML_GETTERS(int)
KERNIX_XML_GETTERS(short)
KERNIX_XML_GETTERS(unsigned char)
KERNIX_XML_GETTERS(bool)
KERNIX_XML_GETTERS(QUuid)
KERNIX_XML_GETTERS(QRect)
KERNIX_XML_GETTERS(QSize)
KERNIX_XML_GETTERS(QDateTime)
KERNIX_XML_GETTERS(DByteBuffer)

#undef KERNIX_XML_GETTERS

// Setters: the node text, a new child's text, the attribute. ELEMENT and
// ATTRIBUTE are the texts written on an element and in an attribute.
#define KERNIX_XML_SETTERS(T, ELEMENT, ATTRIBUTE)                                                  \
    void DXMLSetValue(const DXMLNodePtr& node, T value)                                            \
    {                                                                                              \
        if (!node.IsEmpty())                                                                       \
            SetRaw(node, ELEMENT);                                                                 \
    }                                                                                              \
    void DXMLSetValue(const DXMLNodePtr& node, const char* name, T value)                          \
    {                                                                                              \
        if (!node.IsEmpty())                                                                       \
            SetChild(node, name, ELEMENT);                                                         \
    }                                                                                              \
    void DXMLSetAttrib(const DXMLNodePtr& node, const char* name, T value)                         \
    {                                                                                              \
        if (!node.IsEmpty())                                                                       \
            SetAttribRaw(node, name, ATTRIBUTE);                                                   \
    }

KERNIX_XML_SETTERS(const QVariant&, VariantText(value), VariantText(value))
KERNIX_XML_SETTERS(const char*, DXMLEscape(QString::fromUtf8(value), false),
    DXMLEscape(QString::fromUtf8(value), true))
KERNIX_XML_SETTERS(const QString&, DXMLEscape(value, false), DXMLEscape(value, true))
KERNIX_XML_SETTERS(double, FormatDouble(value), FormatDouble(value))
KERNIX_XML_SETTERS(long, QString::number(value), QString::number(value))
KERNIX_XML_SETTERS(unsigned long, QString::number(value), QString::number(value))
KERNIX_XML_SETTERS(int, QString::number(value), QString::number(value))
KERNIX_XML_SETTERS(short, QString::number(value), QString::number(value))
KERNIX_XML_SETTERS(unsigned char, QString::number(value), QString::number(value))
KERNIX_XML_SETTERS(bool, FormatBool(value), FormatBool(value))
KERNIX_XML_SETTERS(
    const QUuid&, DXMLEscape(FormatGuid(value), false), DXMLEscape(FormatGuid(value), true))
KERNIX_XML_SETTERS(
    const QDateTime&, DXMLEscape(FormatDate(value), false), DXMLEscape(FormatDate(value), true))
KERNIX_XML_SETTERS(const DByteBuffer&, value.GetHexString(), value.GetHexString())

#undef KERNIX_XML_SETTERS

void DXMLSetValue(const DXMLNodePtr& node, const QRect& value)
{
    DXMLSetValue(node,
        FormatList({value.x(), value.y(), qint64(value.x()) + value.width(),
            qint64(value.y()) + value.height()}));
}

void DXMLSetValue(const DXMLNodePtr& node, const char* name, const QRect& value)
{
    DXMLSetValue(node, name,
        FormatList({value.x(), value.y(), qint64(value.x()) + value.width(),
            qint64(value.y()) + value.height()}));
}

void DXMLSetValue(const DXMLNodePtr& node, const QSize& value)
{
    DXMLSetValue(node, FormatList({value.width(), value.height()}));
}

void DXMLSetValue(const DXMLNodePtr& node, const char* name, const QSize& value)
{
    DXMLSetValue(node, name, FormatList({value.width(), value.height()}));
}

int DXMLGetColorValue(const DXMLNodePtr& node, unsigned long& color)
{
    QString raw;
    return GetRaw(node, raw) ? ReadColor(raw, color) : 0;
}

int DXMLGetColorValue(const DXMLNodePtr& node, const char* path, unsigned long& color)
{
    if (node.IsEmpty())
        return 0;
    return DXMLGetColorValue(DXMLSelectSingle(node, path), color);
}

int DXMLGetColorAttrib(const DXMLNodePtr& node, const char* name, unsigned long& color)
{
    QString raw;
    return GetAttribRaw(node, name, raw) ? ReadColor(raw, color) : 0;
}

void DXMLSetColorValue(const DXMLNodePtr& node, unsigned long color)
{
    DXMLSetValue(node, WriteColor(color));
}

void DXMLSetColorValue(const DXMLNodePtr& node, const char* name, unsigned long color)
{
    DXMLSetValue(node, name, WriteColor(color));
}

int DXMLGetIDValue(const DXMLNodePtr& node, long& id, const char* prefix)
{
    id = 0;
    QString raw;
    return GetRaw(node, raw) ? ParseID(DXMLUnescape(raw), id, prefix) : 0;
}

int DXMLGetIDValue(const DXMLNodePtr& node, const char* path, long& id, const char* prefix)
{
    id = 0;
    if (node.IsEmpty())
        return 0;
    return DXMLGetIDValue(DXMLSelectSingle(node, path), id, prefix);
}

int DXMLGetIDAttrib(const DXMLNodePtr& node, const char* name, long& id, const char* prefix)
{
    id = 0;
    QString raw;
    return GetAttribRaw(node, name, raw) ? ParseID(DXMLUnescape(raw), id, prefix) : 0;
}

void DXMLSetIDValue(const DXMLNodePtr& node, long id, const char* prefix)
{
    DXMLSetValue(node, FormatID(id, prefix));
}

void DXMLSetIDValue(const DXMLNodePtr& node, const char* name, long id, const char* prefix)
{
    DXMLSetValue(node, name, FormatID(id, prefix));
}

void DXMLSetIDAttrib(const DXMLNodePtr& node, const char* name, long id, const char* prefix)
{
    DXMLSetAttrib(node, name, FormatID(id, prefix));
}

int DXMLGetIDValueHash(const DXMLNodePtr& node, long& hash)
{
    hash = 0;
    QString raw;
    return GetRaw(node, raw) ? ReadHash(raw, hash) : 0;
}

int DXMLGetIDValueHash(const DXMLNodePtr& node, const char* path, long& hash)
{
    hash = 0;
    if (node.IsEmpty())
        return 0;
    return DXMLGetIDValueHash(DXMLSelectSingle(node, path), hash);
}

void DXMLSetValueFormat(const DXMLNodePtr& node, const char* name, const char* format, ...)
{
    if (!format) {
        DXMLSetValue(node, name, QString());
        return;
    }
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    DXMLSetValue(node, name, text);
}
