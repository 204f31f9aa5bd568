#include <tabex/TabexColumnXML.h>

#include <kernix/DTextUtil.h>
#include <kernix/DXMLValue.h>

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
