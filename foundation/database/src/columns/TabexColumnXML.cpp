#include <tabex/TabexColumnXML.h>

#include <kernix/DTextUtil.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaXML.h>

namespace {

// The value type each kind is read and written as, and how it goes into and
// out of the column.
template <typename K> struct Xml;

template <typename K, typename V> struct XmlSame
{
    using Value = V;
    static V Get(K& column) { return V(column.GetValue()); }
    static void Set(K& column, const V& value) { column.SetValue(value); }
};

template <> struct Xml<TabexByteColumn> : XmlSame<TabexByteColumn, unsigned char>
{
};
template <> struct Xml<TabexLongColumn> : XmlSame<TabexLongColumn, long>
{
};
template <> struct Xml<TabexShortColumn> : XmlSame<TabexShortColumn, short>
{
};
template <> struct Xml<TabexDoubleColumn> : XmlSame<TabexDoubleColumn, double>
{
};
template <> struct Xml<TabexLongBinaryColumn> : XmlSame<TabexLongBinaryColumn, DByteBuffer>
{
};
template <> struct Xml<TabexOleDateTimeColumn> : XmlSame<TabexOleDateTimeColumn, QDateTime>
{
};
template <> struct Xml<TabexGUIDColumn> : XmlSame<TabexGUIDColumn, QUuid>
{
};

template <> struct Xml<TabexBoolColumn>
{
    using Value = bool;
    static bool Get(TabexBoolColumn& column) { return column.GetValue() != 0; }
    static void Set(TabexBoolColumn& column, bool value) { column.SetValue(value ? 1 : 0); }
};

template <> struct Xml<TabexTextColumn>
{
    using Value = QString;
    static QString Get(TabexTextColumn& column) { return column.GetValue(); }
    static void Set(TabexTextColumn& column, QString value)
    {
        if (value.isNull())
            value = QStringLiteral("");
        if (column.GetMaxTextSize() != 2147483647)
            DLimitString(value, unsigned(column.GetMaxTextSize()), 1);
        column.SetValue(value);
    }
};

// A date without the time of day.
template <> struct Xml<TabexDateColumn>
{
    using Value = QDateTime;
    static QDateTime Get(TabexDateColumn& column)
    {
        QDateTime d = column.GetValue();
        if (column.IsNull() || !d.isValid())
            return QDateTime();
        d.setTime(QTime(0, 0));
        return d;
    }
    static void Set(TabexDateColumn& column, const QDateTime& value) { column.SetValue(value); }
};

template <typename K> int getValue(const DXMLNodePtr& node, K& column)
{
    typename Xml<K>::Value value {};
    if (!DXMLGetValue(node, value))
        return 0;
    Xml<K>::Set(column, value);
    return 1;
}

template <typename K> int getValue(const DXMLNodePtr& node, const char* name, K& column)
{
    typename Xml<K>::Value value {};
    if (!DXMLGetValue(node, name, value))
        return 0;
    Xml<K>::Set(column, value);
    return 1;
}

template <typename K> int getAttrib(const DXMLNodePtr& node, const char* name, K& column)
{
    typename Xml<K>::Value value {};
    if (!DXMLGetAttrib(node, name, value))
        return 0;
    Xml<K>::Set(column, value);
    return 1;
}

// Reloads the column; false when a null column is not to be written. A null
// column written anyway gives its type's null value.
template <typename K> bool valueToWrite(K& column, int writeNull, typename Xml<K>::Value& value)
{
    column.Load(1);
    if (column.IsNull()) {
        if (!writeNull)
            return false;
        value = typename Xml<K>::Value {};
        return true;
    }
    value = Xml<K>::Get(column);
    return true;
}

} // namespace

#define TABEX_COLUMN_XML_DEFINE(K)                                                                 \
    int DXMLGetValue(const DXMLNodePtr& node, K& column)                                           \
    {                                                                                              \
        return getValue(node, column);                                                             \
    }                                                                                              \
    int DXMLGetValue(const DXMLNodePtr& node, const char* name, K& column)                         \
    {                                                                                              \
        return getValue(node, name, column);                                                       \
    }                                                                                              \
    int DXMLGetAttrib(const DXMLNodePtr& node, const char* name, K& column)                        \
    {                                                                                              \
        return getAttrib(node, name, column);                                                      \
    }                                                                                              \
    void DXMLSetValue(const DXMLNodePtr& node, const char* name, K& column, int writeNull)         \
    {                                                                                              \
        Xml<K>::Value value {};                                                                    \
        if (valueToWrite(column, writeNull, value))                                                \
            DXMLSetValue(node, name, value);                                                       \
    }                                                                                              \
    void DXMLSetValue(const DXMLNodePtr& node, K& column, int writeNull)                           \
    {                                                                                              \
        Xml<K>::Value value {};                                                                    \
        if (valueToWrite(column, writeNull, value))                                                \
            DXMLSetValue(node, value);                                                             \
    }                                                                                              \
    void DXMLSetAttrib(const DXMLNodePtr& node, const char* name, K& column, int writeNull)        \
    {                                                                                              \
        Xml<K>::Value value {};                                                                    \
        if (valueToWrite(column, writeNull, value))                                                \
            DXMLSetAttrib(node, name, value);                                                      \
    }

TABEX_COLUMN_XML_DEFINE(TabexByteColumn)
TABEX_COLUMN_XML_DEFINE(TabexBoolColumn)
TABEX_COLUMN_XML_DEFINE(TabexLongColumn)
TABEX_COLUMN_XML_DEFINE(TabexShortColumn)
TABEX_COLUMN_XML_DEFINE(TabexDoubleColumn)
TABEX_COLUMN_XML_DEFINE(TabexTextColumn)
TABEX_COLUMN_XML_DEFINE(TabexLongBinaryColumn)
TABEX_COLUMN_XML_DEFINE(TabexDateColumn)
TABEX_COLUMN_XML_DEFINE(TabexOleDateTimeColumn)
TABEX_COLUMN_XML_DEFINE(TabexGUIDColumn)

namespace {

// The rich-text library reads into a buffer (and a text); the columns take them
// only when it found a rich text.
template <typename Read> int getRich(TabexLongBinaryColumn& column, Read read)
{
    DByteBuffer rich;
    if (!read(rich))
        return 0;
    column.SetValue(rich);
    return 1;
}

template <typename Read>
int getRich(TabexLongBinaryColumn& column, TabexTextColumn& text, Read read)
{
    DByteBuffer rich;
    QString plain;
    if (!read(rich, plain, text.GetMaxTextSize()))
        return 0;
    column.SetValue(rich);
    text.SetValue(plain.isNull() ? QStringLiteral("") : plain);
    return 1;
}

} // namespace

int DXMLGetRTFValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column, int compress)
{
    return getRich(column, [&](DByteBuffer& b) { return DXMLGetRTFValue(node, b, compress); });
}

int DXMLGetRTFValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int compress)
{
    return getRich(
        column, [&](DByteBuffer& b) { return DXMLGetRTFValue(node, name, b, compress); });
}

int DXMLGetRTFValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column, TabexTextColumn& text,
    int compress, int whole)
{
    return getRich(column, text, [&](DByteBuffer& b, QString& t, long max) {
        return DXMLGetRTFValue(node, b, compress, t, max, whole);
    });
}

int DXMLGetRTFValue(const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column,
    TabexTextColumn& text, int compress, int whole)
{
    return getRich(column, text, [&](DByteBuffer& b, QString& t, long max) {
        return DXMLGetRTFValue(node, name, b, compress, t, max, whole);
    });
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column, int compress)
{
    return getRich(
        column, [&](DByteBuffer& b) { return DXMLGetRTFLanguageValue(node, b, compress); });
}

int DXMLGetRTFLanguageValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int compress)
{
    return getRich(
        column, [&](DByteBuffer& b) { return DXMLGetRTFLanguageValue(node, name, b, compress); });
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column,
    TabexTextColumn& text, int compress, int whole)
{
    return getRich(column, text, [&](DByteBuffer& b, QString& t, long max) {
        return DXMLGetRTFLanguageValue(node, b, compress, t, max, whole);
    });
}

int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, TabexTextColumn& text, int compress, int whole)
{
    return getRich(column, text, [&](DByteBuffer& b, QString& t, long max) {
        return DXMLGetRTFLanguageValue(node, name, b, compress, t, max, whole);
    });
}

void DXMLSetRTFValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column, int binary)
{
    column.Load(1);
    DXMLSetRTFValue(node, static_cast<DByteBuffer&>(column), binary);
}

void DXMLSetRTFValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int binary)
{
    column.Load(1);
    DXMLSetRTFValue(node, name, static_cast<DByteBuffer&>(column), binary);
}

void DXMLSetRTFValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, TabexTextColumn& text, int binary)
{
    column.Load(1);
    text.Load(1);
    DXMLSetRTFValue(node, static_cast<DByteBuffer&>(column), text.GetValue(), binary);
}

void DXMLSetRTFValue(const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column,
    TabexTextColumn& text, int binary)
{
    column.Load(1);
    text.Load(1);
    DXMLSetRTFValue(node, name, static_cast<DByteBuffer&>(column), text.GetValue(), binary);
}

void DXMLSetRTFLanguageValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, int binary, const QString& language)
{
    column.Load(1);
    DXMLSetRTFLanguageValue(node, static_cast<DByteBuffer&>(column), binary, language);
}

void DXMLSetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, int binary, const QString& language)
{
    column.Load(1);
    DXMLSetRTFLanguageValue(
        DXMLCreate(node, name), static_cast<DByteBuffer&>(column), binary, language);
}
