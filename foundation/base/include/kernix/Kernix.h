#pragma once

// The foundation library as a whole: its version, its start and end, the
// program-state options that every editing view follows, and files beside the
// program.

#include <kernix/kernix_export.h>

#include <QString>

class DSinkClient;
class DSinkServer;

// "KERNIX" and the date of the build ("KERNIX del 16/9/2013 "); built once, the
// pointer stays valid while the library is loaded.
extern "C" KERNIX_EXPORT const char* KernixVersion();

// The maker's notice that stored files carry in their banners (exports, saved
// print layouts, view files): one text for the whole suite.
inline constexpr char KernixCopyrightNotice[] = "(C)opyright Brontel Srl";
// The word of export banners, between the kind of data and the notice.
inline constexpr char KernixExportBanner[] = " File Export - ";

// Called by every program once at start, after the interface language is set and
// before the first window of the library is created; and once at exit.
KERNIX_EXPORT void KernixInitialize();
KERNIX_EXPORT void KernixUnitialize();

// Program-state options, kept in the user's settings under "Program": "Wizard"
// (copies first show their composition dialog), "InputCode" (input by code) and
// "ModifyStruct" (structure editing). Each is read once, on first use, defaulting
// to 1. Changes of InputCode and ModifyStruct are advised to their clients with
// the new value (0 or 1) as hint.
KERNIX_EXPORT void WizardSetState(int state);
KERNIX_EXPORT int WizardGetState();
KERNIX_EXPORT void WizardChangeState();

KERNIX_EXPORT void InputCodeSetState(int state);
KERNIX_EXPORT int InputCodeGetState();
KERNIX_EXPORT void InputCodeChangeState();
KERNIX_EXPORT void InputCodeSinkAdd(DSinkClient* client);
KERNIX_EXPORT void InputCodeSinkRemove(DSinkClient* client);
KERNIX_EXPORT int InputCodeIsSinkServer(DSinkServer* server);

KERNIX_EXPORT void ModifyStructSetState(int state);
KERNIX_EXPORT int ModifyStructGetState();
KERNIX_EXPORT void ModifyStructChangeState();
KERNIX_EXPORT void ModifyStructSinkAdd(DSinkClient* client);
KERNIX_EXPORT void ModifyStructSinkRemove(DSinkClient* client);
KERNIX_EXPORT int ModifyStructIsSinkServer(DSinkServer* server);
KERNIX_EXPORT DSinkServer* ModifyStructGetSinkServer();

// Forgets the states read so far, so that the next use reads the settings again
// (for programs that switch settings stores, and for tests).
KERNIX_EXPORT void KernixResetProgramStates();

// The full path of the file with that name and extension in the running program's
// folder. Whether the file exists is not checked.
KERNIX_EXPORT QString DGetRunFile(const QString& name, const QString& extension);
KERNIX_EXPORT QString DGetLaunchFile(const QString& name, const QString& extension);

// The folder of the running program.
KERNIX_EXPORT QString DGetRunFolder();
