#pragma once

// Passwords the archive library keeps (the proxy and HTTP logins of the update
// check) live in the desktop's secret store, under the service "Quarvel" and a
// key of their own, never in settings files or logs. Where no secret service
// runs, nothing is kept: reading answers an empty text and the password is asked
// for again when it is needed. Tests install a store of their own in memory.

#include <archivi/archivi_export.h>

#include <QString>

class ARCHIVI_EXPORT DArchiviSecretStore
{
public:
    virtual ~DArchiviSecretStore();
    // The password under the key; empty when none is kept or the store is away.
    virtual QString Read(const QString& key) = 0;
    // Keeps the password (an empty one removes it); false when it was not kept.
    virtual bool Write(const QString& key, const QString& password) = 0;

    // The store in use: the desktop's unless one was installed.
    static DArchiviSecretStore& Get();
    // Installs a store (null: the desktop's again); the caller keeps it alive.
    static void Install(DArchiviSecretStore* store);
};
