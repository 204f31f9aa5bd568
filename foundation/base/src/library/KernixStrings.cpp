#include "library/KernixStrings.h"

#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>

#include <cstdarg>

const DResourceHandle& KernixResources()
{
    static const DResourceHandle resources(QStringLiteral(":/kernix"));
    return resources;
}

QString KernixLoadString(unsigned id)
{
    return KernixResourceLanguage().LoadStringA(id);
}

QString KernixFormatString(unsigned id, ...)
{
    const QByteArray format = KernixLoadString(id).toUtf8();
    va_list args;
    va_start(args, id);
    QString text = QString::vasprintf(format.constData(), args);
    va_end(args);
    return text;
}
