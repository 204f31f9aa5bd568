#pragma once

// The rich-text view of archives: the editor view that modules place in their
// panes whenever a rich text (a description, a clause, a note, a print template)
// belongs to an archive. Besides editing it inserts template keys, the marker
// pairs that other parts of the system read (short description, summary,
// language sections, law references, tags, a module-defined key), offers exactly
// the insertions switched on for the pane in its context menu, passes commands it
// does not handle to its parent window when asked to, and takes general-data
// keys dragged from the same archive.
//
// The features are switched on through the editor's named properties (the
// s_lpszProperty... names); the two archive properties also make their value
// (the DArchivi* as a long) the view's archive, and the key property takes the
// name of the module key (a const char* as a long).
//
// Dropped general-data keys ("DatiDocumenti") are outside input: the stream is
// read with its lengths and its count checked against the bytes there, and the
// keys are taken only when they name the view's own archive on the database the
// archive is open on; another database named by the data is never opened.

#include <archivi/archivi_export.h>

#include <scriba/ScribaView.h>

#include <QMenu>
#include <QString>

class DArchivi;
class QMimeData;

class ARCHIVI_EXPORT Scriba : public ScribaView
{
    Q_OBJECT
public:
    enum Feature : unsigned {
        featurePrint = 0x01,
        featureBreve = 0x02,
        featurePraedia = 0x04,
        featureCmdMsgParent = 0x08,
        featureLanguage = 0x10,
        featureKey = 0x20,
        featureLegge = 0x40,
        featureMarcatore = 0x80,
    };
    // Command numbers of the view.
    enum Command : unsigned {
        cmdPrintKey = 49276,
        cmdBreve = 8104,
        cmdRiassunto = 8103,
        cmdLanguage = 8194,
        cmdLegge = 49297,
        cmdTag = 32811,
        cmdKey = 32785,
    };

    static const char* const s_lpszPropertyPrint;
    static const char* const s_lpszPropertyBreve;
    static const char* const s_lpszPropertyPraedia;
    static const char* const s_lpszPropertyCmdMsgParent;
    static const char* const s_lpszPropertyLanguage;
    static const char* const s_lpszPropertyKey;
    static const char* const s_lpszPropertyLegge;
    static const char* const s_lpszPropertyMarcatore;
    // The drag and clipboard format of dropped general-data keys.
    static QString s_nClipboardFormat();

    explicit Scriba(QWidget* parent = nullptr);
    ~Scriba() override;

    // The eight names above (compared exactly) apply their feature and give 1;
    // any other name gives 0 and changes nothing.
    int SetEditorProperty(const char* name, long value) override;
    // 1 or 0 as the name's feature is on or off, and 1; other names give 0.
    int GetEditorProperty(const char* name, long& value) override;

    DArchivi* GetArchive() const { return m_pArchivio; }
    unsigned GetFlags() const { return m_nFlags; }
    const QString& GetKeyName() const { return m_strKeyName; }

    // The plain text of the view as the standard language and the short form
    // show it, cut by DLimitString.
    void RenderViewText(QString& text, unsigned maximum, int flag);

    // The context menu: the enabled insertions in front of the editor's
    // standard items. The caller owns the menu; ContextMenu shows it.
    QMenu* CreateContextMenu();
    void ContextMenu(const QPoint& point);
    // Appends the enabled insertions; 1 when anything was appended.
    int ContextLoadOptionMenu(QMenu& menu);

    // Runs a command of the view; one it does not know goes to the parent window
    // when featureCmdMsgParent is on. True when handled.
    bool OnCmdMsg(unsigned id);
    // Whether a command can run now (update handlers).
    bool IsCommandEnabled(unsigned id) const;

    // The insertions, on the selection or at the cursor.
    void InsertPrintKey();
    void InsertBreve(bool summary);
    void InsertLanguage(const QString& language);
    void InsertPair(const QString& open, const QString& close);

    // Reads dropped general-data keys; true with the text when they may be
    // inserted, false after the message shown.
    bool ReadDropData(const QMimeData* data, QString& text);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptsDrop(const QMimeData* data) const;

    DArchivi* m_pArchivio = nullptr;
    unsigned m_nFlags = 0;
    QString m_strKeyName;
};
