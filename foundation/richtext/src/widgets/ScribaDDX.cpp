#include <scriba/ScribaDDX.h>

#include <scriba/ScribaCore.h>
#include <scriba/ScribaFrameEdit.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DTextUtil.h>

#include <QAbstractButton>
#include <QPointer>

namespace {

// What a button holds between loading and saving; a child of the button, so it
// goes with it.
class ScribaEditorButton : public QObject
{
public:
    explicit ScribaEditorButton(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
    {
        setObjectName(QStringLiteral("ScribaEditorButton"));
        connect(button, &QAbstractButton::clicked, this, [this] { Edit(); });
    }

    void Edit()
    {
        ScribaFrameInfo info;
        info.SetReadText(m_nLimit, m_nWhole);
        if (m_bReadOnly)
            info.SetReadOnly();
        DByteBuffer edited = m_rich;
        if (ScribaFrameEdit(edited, m_strCaption, &info, m_button->window())) {
            m_rich = edited;
            m_strText = info.GetText();
            ShowTip();
        }
    }

    void ShowTip()
    {
        QString tip = m_strText;
        DLimitString(tip, 200, 1);
        m_button->setToolTip(tip);
    }

    QPointer<QAbstractButton> m_button;
    DByteBuffer m_rich;
    QString m_strText;
    QString m_strCaption;
    unsigned m_nLimit = 254;
    int m_nWhole = 1;
    bool m_bReadOnly = false;
};

} // namespace

bool DDX_Editor(
    bool save, ScribaCore* editor, DByteBuffer& rich, QString& text, unsigned limit, int whole)
{
    if (!editor)
        return false;
    if (save) {
        editor->GetDataRTF(rich);
        editor->GetDataText(text, limit, whole);
    } else {
        editor->SetData(rich);
        editor->SetModify(0);
    }
    return true;
}

bool DDX_Editor(bool save, QAbstractButton* button, DByteBuffer& rich, QString& text,
    const QString& caption, unsigned limit, int whole, int readOnly)
{
    if (!button)
        return false;
    auto* holder = button->findChild<ScribaEditorButton*>(
        QStringLiteral("ScribaEditorButton"), Qt::FindDirectChildrenOnly);
    if (save) {
        if (!holder)
            return false;
        rich = holder->m_rich;
        text = holder->m_strText;
        DLimitString(text, limit, whole);
        return true;
    }
    if (!holder)
        holder = new ScribaEditorButton(button);
    holder->m_rich = rich;
    holder->m_strText = text;
    holder->m_strCaption = caption;
    holder->m_nLimit = limit;
    holder->m_nWhole = whole;
    holder->m_bReadOnly = readOnly != 0;
    holder->ShowTip();
    return true;
}
