#pragma once

// A value read back from the database (a lookup, an output parameter) into a
// typed result: a null gives the type's empty value; a value that does not fit
// the type throws the conversion error naming where it came from. Text and
// bytes must already be of their type; a number is anything the variant turns
// into one, save text and bytes.

#include <tabex/TabexException.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tabex_value {

template <class T>
void exactAs(const QVariant& v, T& result, QMetaType::Type type, const QString& name)
{
    result = T();
    if (v.isNull())
        return;
    if (v.typeId() != type)
        TabexThrowException(3, name);
    result = v.value<T>();
}

inline void As(const QVariant& v, QString& result, const QString& name)
{
    exactAs(v, result, QMetaType::QString, name);
}

inline void As(const QVariant& v, QByteArray& result, const QString& name)
{
    exactAs(v, result, QMetaType::QByteArray, name);
}

inline void As(const QVariant& v, double& result, const QString& name)
{
    result = 0;
    if (v.isNull())
        return;
    bool ok = false;
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        result = v.toDouble(&ok);
    if (!ok)
        TabexThrowException(3, name);
}

} // namespace tabex_value
