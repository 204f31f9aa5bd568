#pragma once

// What the tests see of the test archive types: the record of the hooks the
// archives ran, and switches that make them fail. Resolved by name from the
// library once it is loaded.

#include <QStringList>

struct ArchiviTestControl
{
    QStringList events;
    bool refuseOpen = false;
};

using ArchiviTestControlFunction = ArchiviTestControl* (*)();
