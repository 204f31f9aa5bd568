#pragma once

// The messaging bridge between the suite and its add-in inside the building-model
// program, which runs in another process of the same user. Ten exports send a
// command or a request on a named channel, two register and unregister a listener
// for the commands and requests that come the other way. Every export is a plain
// function bound by its undecorated name and returns 1: the callers never see a
// transport failure.
//
// Texts cross these functions as zero-terminated 8-bit texts in code page 1252.
//
// Transport (what the add-in implements on its side). Every listener owns one local
// socket, a file ending in ".sock", in the folder "bimomessaging" of the user's
// runtime folder ($XDG_RUNTIME_DIR). The folder is made with mode 0700 and used only
// when it belongs to the user and no one else can enter it; sockets are made with
// mode 0600, so only the same user reaches a channel. A broadcast connects to every
// socket of the folder and writes, for each message, one frame:
//     channel length (32 bits, little-endian), channel name (UTF-8),
//     message length (32 bits, little-endian), message text (UTF-8)
// then closes the connection. A listener keeps the frames on the channels it
// registered and ignores the rest; a channel name is at most 256 bytes and a message
// at most 1 MiB, and a connection that announces more is dropped. The two messages of
// SetBimoServerNPath travel on one connection, so every listener receives them in
// their order. A socket that refuses connections is left over from a process that
// ended, and the sender removes it.

#include <bimomessaging/bimomessaging_export.h>

// Implemented by the callers. The bridge calls these three operations, in this slot
// order, on the thread that registered the listener, from that thread's event loop.
// The texts belong to the bridge and are valid only during the call.
class IBimoMessageListener
{
public:
    // The message of a select command ("OnSelectElementsCommand").
    virtual void OnSelectElementsCommand(const char* message) = 0;
    // The message of a filter command ("OnFilterElementsCommand").
    virtual void OnFilterElementsCommand(const char* message) = 0;
    // An open-archive request ("OnOpenArchivioRequest"): the two parts of
    // "database|archive id". A request without "|" names no archive and is dropped.
    virtual void OnOpenArchivioRequest(const char* databaseName, const char* archivioId) = 0;

protected:
    ~IBimoMessageListener() = default;
};

extern "C" {

// Sending exports. With startTransaction the channel name carries the suffix
// "InTransaction": the add-in then makes the change inside a transaction of the
// model. Ids are sent in decimal (with a minus sign when negative); lists of element
// ids are sent as the callers write them (decimal ids, each followed by "|").
BIMOMESSAGING_EXPORT int SelectElement(int elementId, bool startTransaction);
BIMOMESSAGING_EXPORT int SelectElements(const char* elementIds, bool startTransaction);
BIMOMESSAGING_EXPORT int IsolateElement(int elementId, bool startTransaction);
BIMOMESSAGING_EXPORT int IsolateElements(const char* elementIds, bool startTransaction);
BIMOMESSAGING_EXPORT int IsolateCategory(int categoryId, bool startTransaction);
BIMOMESSAGING_EXPORT int IsolateCategoryByElementId(int elementId, bool startTransaction);
BIMOMESSAGING_EXPORT int IsolateCategoriesByElementsId(
    const char* elementIds, bool startTransaction);
// An empty message on "resetHideIsolate".
BIMOMESSAGING_EXPORT int ResetHideIsolate(bool startTransaction);
// The path on "setBimoServerNPath", then this process's id on
// "setBimoServerProccessId" (the channel name as the add-in spells it).
BIMOMESSAGING_EXPORT int SetBimoServerNPath(const char* bimoServerNPath);
// "databaseName|archivioId" on "OnOpenArchivioRequest", the channel on which the
// listeners of the suite receive open-archive requests.
BIMOMESSAGING_EXPORT int OpenArchivio(const char* databaseName, const char* archivioId);

// Registers the listener for "OnSelectElementsCommand", "OnFilterElementsCommand" and
// "OnOpenArchivioRequest". Registering the same object twice makes it receive each
// message twice. syncMode is accepted and ignored.
BIMOMESSAGING_EXPORT int AddBimoMessageListener(
    IBimoMessageListener* bimoMessageListener, int syncMode);
// Every registration of the object ends at once: from now on it receives nothing,
// not even a message already on its way. Also 1 when it was not registered.
BIMOMESSAGING_EXPORT int RemoveBimoMessageListener(IBimoMessageListener* bimoMessageListener);

} // extern "C"
