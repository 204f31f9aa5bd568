#pragma once

// The document of an archive window: it owns the archive it shows from the
// moment the program hands it over until the window closes, when it closes and
// deletes it. The document of the reference data banks window owns every
// archive that window opened, by catalogue id, and the one it shows is among
// them.
//
// CSuiteView is the inner window of an archive window, in which the archive's
// module frames and their panes live; commands that its module frames pass on
// (the restoring of the window's own panes) go to the archive window.
//
// The registered names of the program: the messages that the archive window
// and the main window answer, and the clipboard format of catalogue entries.

#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>

#include "archive-window/CChildFrame.h"

class CChildFrame;
class DArchivi;
class DCommandUpdateEvent;
class TabexDatabase;

namespace SuiteMessage {
// "BrontelGetPaneManager": the archive window answers with its pane manager.
QEvent::Type GetPaneManager();
// "BrontelShowFrame": wParam a section (0: the last shown), lParam a list of
// pane classes (QList<QByteArray>*) or null.
QEvent::Type ShowFrame();
// "BrontelMDITabbed": wParam 1 tabbed windows, 0 free windows.
QEvent::Type MDITabbed();
// "BrontelRiferimentiOpen": the references view asks the main window for an
// archive of a reference data bank (lParam a DRiferimentiOpen_t*).
QEvent::Type RiferimentiOpen();
// "BrontelArchiviOpen" and "BrontelArchiviNew": open an archive by id or make a
// new one in a window (wParam the id or parent, lParam the database); the main
// window answers with the archive or 0.
QEvent::Type OpenArchiveFrame();
QEvent::Type NewArchiveFrame();
// The clipboard format of catalogue entries ("BrontelArchivi").
QString ArchiviFormat();
// Registers every name; the program does it at start.
void Register();
} // namespace SuiteMessage

class CSuiteDoc : public QObject
{
    Q_OBJECT

public:
    enum Kind { kindArchive, kindBancaDati };

    explicit CSuiteDoc(Kind kind, QObject* parent = nullptr);
    ~CSuiteDoc() override;

    Kind GetKind() const { return m_nKind; }
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    CChildFrame* GetFrame() const { return m_pFrame; }
    void SetFrame(CChildFrame* frame) { m_pFrame = frame; }

    // Closes and deletes the archives, then the frame and the document.
    void OnCloseDocument();
    // Command 11033 and its state; true when handled.
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update);

    QHash<long, DArchivi*> m_mapArchivi;
    long m_nType = 0;
    DArchivi* m_pArchivi = nullptr;
    TabexDatabase* m_pDatabase = nullptr;
    bool m_bClosing = false;

Q_SIGNALS:
    void titleChanged(const QString& title);

private:
    Kind m_nKind;
    QString m_strTitle;
    QPointer<CChildFrame> m_pFrame;
};

class CSuiteView : public QMainWindow
{
    Q_OBJECT

public:
    explicit CSuiteView(QWidget* parent = nullptr);
    ~CSuiteView() override;

    CSuiteDoc* m_pDocument = nullptr;

protected:
    bool event(QEvent* event) override;
};
