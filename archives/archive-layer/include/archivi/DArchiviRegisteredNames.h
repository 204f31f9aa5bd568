#pragma once

// Named event types and clipboard formats, registered by name once per process.
//
// Libraries of the suite talk to each other's windows with events whose numbers
// are agreed by name ("DDockingPaneFrame::CREATE", "BrontelSearchNotify"): the
// first library that registers a name gets a fresh Qt event type for it, and
// every later registration of the same name, from any library, answers the same
// number. Clipboard formats are agreed the same way: a name becomes the MIME type
// "application/x-quarvel-" followed by the name, the form of the foundation's own
// clipboard formats, so that a program that writes a format and one that reads it
// meet by name. The archive library registers its names while it loads (the
// statics below) and the other libraries read them from there.

#include <archivi/archivi_export.h>

#include <QEvent>
#include <QString>
#include <QStringList>

// The event type of that name; the same number for every call with the name.
ARCHIVI_EXPORT QEvent::Type DRegisterWindowMessage(const QString& name);
// The name an event type was registered under; empty for any other number.
ARCHIVI_EXPORT QString DRegisteredMessageName(QEvent::Type type);
// The MIME type of a clipboard format name.
ARCHIVI_EXPORT QString DRegisterClipboardFormat(const QString& name);

// An event carrying the two values of a registered message.
class ARCHIVI_EXPORT DRegisteredEvent : public QEvent
{
public:
    DRegisteredEvent(QEvent::Type type, quintptr wParam, qintptr lParam);
    ~DRegisteredEvent() override;

    quintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }
    // What the receiver answers, for messages that are sent.
    qintptr m_lResult = 0;

private:
    quintptr m_wParam;
    qintptr m_lParam;
};

// The frame messages of the module frames, registered at load.
class ARCHIVI_EXPORT DDockingPaneFrameMessages
{
public:
    static QEvent::Type s_msgCreate();
    static QEvent::Type s_msgDestroy();
    static QEvent::Type s_msgHide();
    static QEvent::Type s_msgShow();
    static QEvent::Type s_msgSaveData();
    static QEvent::Type s_msgPaneNotify();
    static QEvent::Type s_msgLoadToolbar();
    static QEvent::Type s_msgLock();
    static QEvent::Type s_msgLayoutRestore();
    static QEvent::Type s_msgLayoutLoad();
    static QEvent::Type s_msgLayoutDefault();
    static QEvent::Type s_msgRibbonBarShow();
    static QEvent::Type s_msgCommandBarOwner();
    static QEvent::Type s_msgCommandBarResource();
    static QEvent::Type s_msgCreateControl();
    static QEvent::Type s_msgWizardClose();
    static QEvent::Type s_evtFilterApply();
};

// The clipboard formats of the archive library, registered at load.
class ARCHIVI_EXPORT DArchiviClipboardFormats
{
public:
    static QString s_nSicurezzaFasi(); // "BrontelSicurezzaFasi"
    static QString s_nCapitolatiArticoli(); // "BrontelCapitolatiArticoli"
    static QString s_nModelli(); // "BrontelModelli"
    static QString s_nArchivi(); // "BrontelArchivi"
    static QString s_nRecycledArchivi(); // "BrontelRecycledArchivi"
    static QString s_nDatiDocumenti(); // "DatiDocumenti"
};

// The names in the order the library creates them at load.
ARCHIVI_EXPORT QStringList DArchiviRegisteredMessageNames();
