// The library's language resources, its version, the rule for catalogue names,
// and the registry of named event types and clipboard formats.
//
// The names the library registers at load are created here by static objects,
// in the order the library has always created them; registering a name again
// from any library of the process gives the same number, so the order only fixes
// which numbers the names get, never whether two libraries agree.

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <quarvel_build_stamp.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

const DResourceHandle& archiviResources()
{
    static const DResourceHandle resources(QStringLiteral(":/archivi"));
    return resources;
}

struct NameRegistry
{
    QMutex mutex;
    QHash<QString, QEvent::Type> byName;
    QHash<int, QString> byType;
};

NameRegistry& names()
{
    static NameRegistry registry;
    return registry;
}

} // namespace

DResourceLanguage& ArchiviResourceLanguage()
{
    static DResourceLanguage language(archiviResources(), QStringLiteral("archivi"));
    return language;
}

QString ArchiviLoadString(unsigned id)
{
    return ArchiviResourceLanguage().LoadStringA(id);
}

const char* ArchiviVersion()
{
    static const QByteArray version
        = DCreateTextVersion(QUARVEL_BUILD_STAMP, "ARCHIVI", nullptr).toUtf8();
    return version.constData();
}

bool DArchiviIsValidName(const QString& name)
{
    if (name.isEmpty() || name == u'.' || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'\\' || c == u'/' || c.category() == QChar::Other_Control)
            return false;
    const QChar last = name.back();
    return last != u'.' && !last.isSpace();
}

bool DArchiviCheckName(const QString& name)
{
    if (DArchiviIsValidName(name))
        return true;
    DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::NomeNonValido), DMB::OK);
    return false;
}

// ---- named event types and clipboard formats ----

QEvent::Type DRegisterWindowMessage(const QString& name)
{
    NameRegistry& r = names();
    QMutexLocker lock(&r.mutex);
    const auto found = r.byName.constFind(name);
    if (found != r.byName.cend())
        return found.value();
    const auto type = QEvent::Type(QEvent::registerEventType());
    r.byName.insert(name, type);
    r.byType.insert(int(type), name);
    return type;
}

QString DRegisteredMessageName(QEvent::Type type)
{
    NameRegistry& r = names();
    QMutexLocker lock(&r.mutex);
    return r.byType.value(int(type));
}

QString DRegisterClipboardFormat(const QString& name)
{
    return QStringLiteral("application/x-quarvel-") + name;
}

DRegisteredEvent::DRegisteredEvent(QEvent::Type type, quintptr wParam, qintptr lParam)
    : QEvent(type)
    , m_wParam(wParam)
    , m_lParam(lParam)
{
}

DRegisteredEvent::~DRegisteredEvent() = default;

namespace {

// The frame messages in the order the library registers them.
const char* const frameMessages[] = {"DDockingPaneFrame::CREATE", "DDockingPaneFrame::DESTROY",
    "DDockingPaneFrame::HIDE", "DDockingPaneFrame::SHOW", "DDockingPaneFrame::SAVEDATA",
    "DDockingPaneFrame::PANENOTIFY", "DDockingPaneFrame::LOADTOOLBAR", "DDockingPaneFrame::LOCK",
    "DDockingPaneFrame::LAYOUTRESTORE", "DDockingPaneFrame::LAYOUTLOAD",
    "DDockingPaneFrame::LAYOUTDEFAULT", "DDockingPaneFrame::RIBBONBARSHOW",
    "DDockingPaneFrame::COMMANDBAROWNER", "DDockingPaneFrame::COMMANDBARRESOURCE",
    "DDockingPaneFrame::CREATECONTROL"};

QEvent::Type frameMessage(int index)
{
    return DRegisterWindowMessage(QString::fromLatin1(frameMessages[index]));
}

// Registration at load, in the library's order: the search notice with the type
// registry, the clipboard formats, the frame messages, the wizard's close, the
// filter's apply.
struct RegisterAtLoad
{
    RegisterAtLoad()
    {
        DArchiviCreate::s_nMsgSearchNotify();
        DArchiviClipboardFormats::s_nSicurezzaFasi();
        for (int i = 0; i < 15; ++i)
            frameMessage(i);
        DDockingPaneFrameMessages::s_msgWizardClose();
        DDockingPaneFrameMessages::s_evtFilterApply();
    }
};
const RegisterAtLoad registerAtLoad;

} // namespace

QStringList DArchiviRegisteredMessageNames()
{
    QStringList list {QStringLiteral("BrontelSearchNotify")};
    for (const char* name : frameMessages)
        list << QString::fromLatin1(name);
    list << QStringLiteral("BrontelWizardClose") << QStringLiteral("DFilterViewApply");
    return list;
}

#define FRAME_MESSAGE(function, index)                                                             \
    QEvent::Type DDockingPaneFrameMessages::function()                                             \
    {                                                                                              \
        static const QEvent::Type type = frameMessage(index);                                      \
        return type;                                                                               \
    }
FRAME_MESSAGE(s_msgCreate, 0)
FRAME_MESSAGE(s_msgDestroy, 1)
FRAME_MESSAGE(s_msgHide, 2)
FRAME_MESSAGE(s_msgShow, 3)
FRAME_MESSAGE(s_msgSaveData, 4)
FRAME_MESSAGE(s_msgPaneNotify, 5)
FRAME_MESSAGE(s_msgLoadToolbar, 6)
FRAME_MESSAGE(s_msgLock, 7)
FRAME_MESSAGE(s_msgLayoutRestore, 8)
FRAME_MESSAGE(s_msgLayoutLoad, 9)
FRAME_MESSAGE(s_msgLayoutDefault, 10)
FRAME_MESSAGE(s_msgRibbonBarShow, 11)
FRAME_MESSAGE(s_msgCommandBarOwner, 12)
FRAME_MESSAGE(s_msgCommandBarResource, 13)
FRAME_MESSAGE(s_msgCreateControl, 14)
#undef FRAME_MESSAGE

QEvent::Type DDockingPaneFrameMessages::s_msgWizardClose()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("BrontelWizardClose"));
    return type;
}

QEvent::Type DDockingPaneFrameMessages::s_evtFilterApply()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("DFilterViewApply"));
    return type;
}

#define CLIPBOARD_FORMAT(function, name)                                                           \
    QString DArchiviClipboardFormats::function()                                                   \
    {                                                                                              \
        static const QString format = DRegisterClipboardFormat(QStringLiteral(name));              \
        return format;                                                                             \
    }
CLIPBOARD_FORMAT(s_nSicurezzaFasi, "BrontelSicurezzaFasi")
CLIPBOARD_FORMAT(s_nCapitolatiArticoli, "BrontelCapitolatiArticoli")
CLIPBOARD_FORMAT(s_nModelli, "BrontelModelli")
CLIPBOARD_FORMAT(s_nArchivi, "BrontelArchivi")
CLIPBOARD_FORMAT(s_nRecycledArchivi, "BrontelRecycledArchivi")
CLIPBOARD_FORMAT(s_nDatiDocumenti, "DatiDocumenti")
#undef CLIPBOARD_FORMAT
