#include <kernix/Kernix.h>

#include <kernix/DCompressFile.h>
#include <kernix/DImageManager.h>
#include <kernix/DSinkServer.h>
#include <kernix/DTextUtil.h>

#include "controls/KernixCommands.h"
#include "library/KernixStrings.h"

#include "quarvel_build_stamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

struct ProgramStates
{
    int wizard = -1;
    int inputCode = -1;
    int modifyStruct = -1;
    DSinkServer inputCodeServer;
    DSinkServer modifyStructServer;
};

ProgramStates& states()
{
    static ProgramStates s;
    return s;
}

int readProgramInt(const char* name)
{
    return QSettings().value(QStringLiteral("Program/") + QLatin1String(name), 1).toInt();
}

void writeProgramInt(const char* name, int value)
{
    QSettings().setValue(QStringLiteral("Program/") + QLatin1String(name), value);
}

} // namespace

const char* KernixVersion()
{
    static const QByteArray version
        = DCreateTextVersion(QUARVEL_BUILD_STAMP, "KERNIX", nullptr).toUtf8();
    return version.constData();
}

void KernixInitialize()
{
    DInitCompress();
    KernixRegisterCommandImages();
}

void KernixUnitialize()
{
}

// ---- Wizard --------------------------------------------------------------------

void WizardSetState(int state)
{
    states().wizard = state ? 1 : 0;
    writeProgramInt("Wizard", states().wizard);
}

int WizardGetState()
{
    if (states().wizard == -1)
        WizardSetState(readProgramInt("Wizard"));
    return states().wizard == 1 ? 1 : 0;
}

void WizardChangeState()
{
    WizardSetState(!WizardGetState());
}

// ---- InputCode -----------------------------------------------------------------

void InputCodeSetState(int state)
{
    states().inputCode = state ? 1 : 0;
    writeProgramInt("InputCode", states().inputCode);
    states().inputCodeServer.SinkAdvise(long(states().inputCode), nullptr);
}

int InputCodeGetState()
{
    if (states().inputCode == -1)
        states().inputCode = readProgramInt("InputCode") ? 1 : 0;
    return states().inputCode == 1 ? 1 : 0;
}

void InputCodeChangeState()
{
    InputCodeSetState(!InputCodeGetState());
}

void InputCodeSinkAdd(DSinkClient* client)
{
    states().inputCodeServer.SinkAddClient(client);
}

void InputCodeSinkRemove(DSinkClient* client)
{
    states().inputCodeServer.SinkRemoveClient(client);
}

int InputCodeIsSinkServer(DSinkServer* server)
{
    return server == &states().inputCodeServer ? 1 : 0;
}

// ---- ModifyStruct --------------------------------------------------------------

void ModifyStructSetState(int state)
{
    states().modifyStruct = state ? 1 : 0;
    writeProgramInt("ModifyStruct", states().modifyStruct);
    states().modifyStructServer.SinkAdvise(long(states().modifyStruct), nullptr);
}

int ModifyStructGetState()
{
    if (states().modifyStruct == -1)
        ModifyStructSetState(readProgramInt("ModifyStruct"));
    return states().modifyStruct == 1 ? 1 : 0;
}

void ModifyStructChangeState()
{
    ModifyStructSetState(!ModifyStructGetState());
}

void ModifyStructSinkAdd(DSinkClient* client)
{
    states().modifyStructServer.SinkAddClient(client);
}

void ModifyStructSinkRemove(DSinkClient* client)
{
    states().modifyStructServer.SinkRemoveClient(client);
}

int ModifyStructIsSinkServer(DSinkServer* server)
{
    return server == &states().modifyStructServer ? 1 : 0;
}

DSinkServer* ModifyStructGetSinkServer()
{
    return &states().modifyStructServer;
}

void KernixResetProgramStates()
{
    states().wizard = states().inputCode = states().modifyStruct = -1;
}

// ---- files beside the program --------------------------------------------------

QString DGetRunFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString DGetRunFile(const QString& name, const QString& extension)
{
    return QDir(DGetRunFolder()).filePath(name + u'.' + extension);
}

QString DGetLaunchFile(const QString& name, const QString& extension)
{
    return DGetRunFile(name, extension);
}
