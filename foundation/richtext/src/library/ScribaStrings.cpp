#include "library/ScribaStrings.h"

#include <kernix/DResourceHandle.h>

QString ScribaLoadString(unsigned id)
{
    static const DResourceHandle resources(QStringLiteral(":/scriba"));
    return resources.LoadString(id);
}
