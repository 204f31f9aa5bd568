#include "core/LattixStrings.h"

#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>

// The library's strings follow the interface language of the process like every
// other library's: its own Italian table is the fallback, its other tables are found
// by the shared language object (built in under lang/<XX>, else beside the program).

const DResourceHandle& LattixResources()
{
    static const DResourceHandle resources(QStringLiteral(":/lattix"));
    return resources;
}

DResourceLanguage& LattixResourceLanguage()
{
    static DResourceLanguage language(LattixResources(), QStringLiteral("Lattix"));
    return language;
}

QString LattixLoadString(unsigned id)
{
    return LattixResourceLanguage().LoadStringA(id);
}
