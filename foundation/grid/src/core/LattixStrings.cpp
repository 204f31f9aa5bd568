#include "core/LattixStrings.h"

#include <kernix/DResourceHandle.h>

#include <QFile>
#include <QLocale>
#include <QSettings>

namespace {

// The interface language picks lang/<XX>/strings.txt when the library has one;
// Italian, the source language, is the table at the root.
QString LattixResourceRoot()
{
    const QString language = QSettings().value(QStringLiteral("Program/Language")).toString();
    if (!language.isEmpty() && language.compare(QLatin1String("IT"), Qt::CaseInsensitive) != 0) {
        const QString root = QStringLiteral(":/lattix/lang/") + language.toUpper();
        if (QFile::exists(root + QStringLiteral("/strings.txt")))
            return root;
    }
    return QStringLiteral(":/lattix");
}

} // namespace

const DResourceHandle& LattixResources()
{
    static const DResourceHandle resources(LattixResourceRoot());
    return resources;
}

QString LattixLoadString(unsigned id)
{
    QString text = LattixResources().LoadString(id);
    if (text.isEmpty() && LattixResources().GetRoot() != QLatin1String(":/lattix")) {
        static const DResourceHandle italian(QStringLiteral(":/lattix"));
        text = italian.LoadString(id);
    }
    return text;
}
