#pragma once

// The suite's clipboard conventions: the clipboard formats of its own data kinds,
// a history of the last five clipboard contents that the programs copied, and the
// Paste split button whose drop-down lists that history so that an earlier copy
// can be pasted again.
//
// The formats are MIME types of the suite's own ("application/x-quarvel-" and the
// format's name); rich text is "text/rtf" and plain text "text/plain", which goes
// along with every value of the suite's formats so that other programs can paste.
//
// Paste update handlers ask IsFormatAvailable (or IsGeneralFormatAvailable); what
// it answers depends on the probe position: -1 while Paste runs (the clipboard's
// real contents), 0 in ordinary updates (always available), n from 1 to 5 while
// the drop-down asks whether history element n (1 the newest) can be pasted.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class DRibbonBar;
class DRibbonControl;
class QAction;
class QObject;
class QToolButton;
class QWidget;

class KERNIX_EXPORT DClipboard
{
public:
    static constexpr const char s_nRTFFormat[] = "text/rtf";
    static constexpr const char s_nNUMBERFormat[] = "application/x-quarvel-BrontelNumber";
    static constexpr const char s_nDATEFormat[] = "application/x-quarvel-BrontelDate";
    static constexpr const char s_nGUIDFormat[] = "application/x-quarvel-BrontelGUID";
    static constexpr const char s_nTEXTFormat[] = "text/plain";
    static constexpr const char s_strReplaceRenderCFTEXT[] = "{cftext}";

    // Command numbers: Paste, and the history items (newest first).
    static constexpr unsigned IdPaste = 57637;
    static constexpr unsigned IdFirstItem = 49124;
    static constexpr unsigned IdLastItem = 49128;
    static constexpr int MaxElements = 5;

    // One recorded clipboard content: its description and its own copy of the
    // data of every format.
    struct ClipboardElement
    {
        QString m_strDescription;
        QMap<QString, QByteArray> m_Formats;
    };

    DClipboard& operator=(const DClipboard&) { return *this; }

    // The history, newest first.
    static const QList<ClipboardElement>& GetList();
    // Empties the history (tests; the programs never do).
    static void ResetList();

    // Records the current clipboard contents in the history under the
    // description; "{cftext}" in it is replaced by the copied plain text.
    static void Render(const QString& description);
    // Puts history item id (49124 the newest) back on the clipboard; 0 for any
    // other id or a missing element.
    static int Command(QWidget* owner, unsigned id);

    static int IsFormatAvailable(const QString& format);
    static int IsGeneralFormatAvailable();
    static int GetProbePosition();
    static void SetProbePosition(int position);

    // The Paste split button: clicking it runs the paste action; its drop-down
    // lists the history, each item enabled when the update handler (the owner's
    // Paste update, asked with the probe position of the item) answers true.
    // Choosing an item puts it on the clipboard and runs the paste action.
    static QToolButton* CreatePopupControl(
        QAction* paste, std::function<bool()> update, QWidget* parent);
    // The same Paste split button as a control of the ribbon's command bars
    // (command IdPaste): its pop-up opens with the history, each item enabled as
    // the owner's update of IdPaste answers with the item's probe position, and
    // can take further controls after it. Running an item puts it on the
    // clipboard and runs Paste. The bar that adopts the control owns it.
    static DRibbonControl* CreatePopupControl(DRibbonBar* bar);
};
