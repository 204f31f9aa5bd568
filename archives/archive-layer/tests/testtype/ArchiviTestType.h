#pragma once

// What the tests see of the test archive types: the record of the hooks the
// archives ran, and switches that make them fail. Resolved by name from the
// library once it is loaded.

#include <QMap>
#include <QStringList>

struct ArchiviTestControl
{
    QStringList events;
    bool refuseOpen = false;
    // Archives whose import from a stream fails, by name.
    QStringList refuseImport;
    // The archives each archive refers to, by id.
    QMap<long, QList<long>> links;
    // Archives whose data copy fails, by source id.
    QList<long> refuseCopy;
};

using ArchiviTestControlFunction = ArchiviTestControl* (*)();
