#include <kernix/Kernix.h>

#include <kernix/DCompressFile.h>
#include <kernix/DEdit.h>
#include <kernix/DSinkServer.h>
#include <kernix/DSplashScreen.h>
#include <kernix/DTextUtil.h>
#include <kernix/DTooltip.h>
#include <kernix/DUnit.h>

#include "controls/KernixCommands.h"
#include "library/KernixStrings.h"

#include "quarvel_build_stamp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// One program-state option: its value name under "Program", its state (-1 until
// read) and the server that tells its clients of every change.
struct ProgramFlag
{
    explicit ProgramFlag(const char* valueName)
        : name(valueName)
    {
    }

    QString Key() const { return QStringLiteral("Program/") + QLatin1String(name); }

    void Set(int value)
    {
        state = value ? 1 : 0;
        QSettings().setValue(Key(), state);
        server.SinkAdvise(long(state), nullptr);
    }

    // Reads the setting on first use; writeBack stores it again (and advises).
    int Get(bool writeBack)
    {
        if (state == -1) {
            const int stored = QSettings().value(Key(), 1).toInt();
            if (writeBack)
                Set(stored);
            else
                state = stored ? 1 : 0;
        }
        return state == 1 ? 1 : 0;
    }

    const char* name;
    int state = -1;
    DSinkServer server;
};

struct ProgramStates
{
    ProgramFlag wizard {"Wizard"};
    ProgramFlag inputCode {"InputCode"};
    ProgramFlag modifyStruct {"ModifyStruct"};
};

ProgramStates& states()
{
    static ProgramStates s;
    return s;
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
    DUnit::InitUnit();
    KernixRegisterCommandImages();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        EDITInitialize();
}

void KernixUnitialize()
{
    SplashScreenHide();
    DTooltipUnitialize();
    EDITUnitialize();
}

// ---- program-state options ---------------------------------------------------
// The Wizard option has no clients; InputCode is read without being written back.

void WizardSetState(int state)
{
    states().wizard.Set(state);
}

int WizardGetState()
{
    return states().wizard.Get(true);
}

void WizardChangeState()
{
    WizardSetState(!WizardGetState());
}

void InputCodeSetState(int state)
{
    states().inputCode.Set(state);
}

int InputCodeGetState()
{
    return states().inputCode.Get(false);
}

void InputCodeChangeState()
{
    InputCodeSetState(!InputCodeGetState());
}

void InputCodeSinkAdd(DSinkClient* client)
{
    states().inputCode.server.SinkAddClient(client);
}

void InputCodeSinkRemove(DSinkClient* client)
{
    states().inputCode.server.SinkRemoveClient(client);
}

int InputCodeIsSinkServer(DSinkServer* server)
{
    return server == &states().inputCode.server ? 1 : 0;
}

void ModifyStructSetState(int state)
{
    states().modifyStruct.Set(state);
}

int ModifyStructGetState()
{
    return states().modifyStruct.Get(true);
}

void ModifyStructChangeState()
{
    ModifyStructSetState(!ModifyStructGetState());
}

void ModifyStructSinkAdd(DSinkClient* client)
{
    states().modifyStruct.server.SinkAddClient(client);
}

void ModifyStructSinkRemove(DSinkClient* client)
{
    states().modifyStruct.server.SinkRemoveClient(client);
}

int ModifyStructIsSinkServer(DSinkServer* server)
{
    return server == &states().modifyStruct.server ? 1 : 0;
}

DSinkServer* ModifyStructGetSinkServer()
{
    return &states().modifyStruct.server;
}

void KernixResetProgramStates()
{
    states().wizard.state = states().inputCode.state = states().modifyStruct.state = -1;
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
