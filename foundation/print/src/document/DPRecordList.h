#pragma once

// The saved layout state keeps the records of an object's children as a list:
// each record is the child's id and its properties in a session of their own, so
// that a record whose object no longer exists is passed over by its length.

#include <folion/DPObject.h>

#include <kernix/DArchive.h>

// Reads count records; find(id) gives the child that a record belongs to, or null.
template <typename Find> void DPReadRecords(DArchive& ar, int version, qint32 count, Find find)
{
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        ar >> id;
        const long length = ar.ReadSession();
        auto* object = find(id);
        if (!object) {
            ar.SkipSession(length);
            continue;
        }
        object->SerializeProperty(ar, version);
        object->SetProperty(DPObject::propertyCustom);
    }
}
