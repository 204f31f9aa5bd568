#include <scriba/ScribaFrameEdit.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaView.h>

#include "library/ScribaStrings.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCompressFile.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ScribaRuntime::ScribaRuntime(Factory factory)
    : m_factory(std::move(factory))
{
}

ScribaRuntime::~ScribaRuntime() = default;

void ScribaRuntime::SetProperty(const char* name, long value)
{
    if (!name)
        return;
    const QByteArray key(name);
    if (!m_properties.contains(key))
        m_order.append(key);
    m_properties.insert(key, value);
}

long ScribaRuntime::GetProperty(const char* name, long defaultValue) const
{
    return name ? m_properties.value(QByteArray(name), defaultValue) : defaultValue;
}

ScribaView* ScribaRuntime::CreateView(QWidget* parent) const
{
    ScribaView* view = m_factory ? m_factory(parent) : nullptr;
    if (!view)
        view = new ScribaView(parent);
    for (const QByteArray& key : m_order)
        view->SetEditorProperty(key.constData(), m_properties.value(key));
    return view;
}

ScribaFrameInfo::ScribaFrameInfo() = default;
ScribaFrameInfo::~ScribaFrameInfo() = default;

void ScribaFrameInfo::SetReadText(unsigned limit, int whole)
{
    m_bReadText = true;
    m_nLimit = limit;
    m_nWhole = whole;
}

void ScribaFrameInfo::SetWM_CHAR(unsigned character, unsigned repeat, unsigned)
{
    m_nChar = character;
    m_nRepeat = std::clamp(repeat, 1u, 100u);
}

int ScribaFrameEdit(
    DByteBuffer& buffer, const QString& caption, ScribaFrameInfo* info, QWidget* parent)
{
    QDialog frame(parent);
    frame.setObjectName(QStringLiteral("ScribaFrame"));
    frame.setWindowTitle(caption.isEmpty() ? ScribaLoadString(ScribaString::EditTitle) : caption);
    frame.resize(640, 420);

    ScribaView* view
        = info && info->m_pRuntime ? info->m_pRuntime->CreateView(&frame) : new ScribaView(&frame);
    view->setObjectName(QStringLiteral("ScribaFrameView"));
    view->SetData(buffer);
    const bool readOnly = info && info->IsReadOnly();
    view->SetReadOnly(readOnly ? 1 : 0);

    auto* buttons = new QDialogButtonBox(&frame);
    if (!readOnly) {
        QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
        ok->setText(ScribaLoadString(ScribaString::Ok));
        ok->setObjectName(QStringLiteral("ScribaFrameOk"));
    }
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setText(ScribaLoadString(ScribaString::Cancel));
    cancel->setObjectName(QStringLiteral("ScribaFrameCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &frame, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &frame, &QDialog::reject);

    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(view);
    layout->addWidget(buttons);

    view->setFocus();
    view->SetCursorBegin();
    if (info && info->m_nChar && !readOnly) {
        // The key that opened the frame is typed once the frame shows.
        const QString typed = QString(info->m_nRepeat, QChar(char16_t(info->m_nChar & 0xFFFF)));
        QTimer::singleShot(0, view, [view, typed] {
            QTextCursor cursor = view->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(typed);
            view->setTextCursor(cursor);
        });
    }

    if (frame.exec() != QDialog::Accepted || readOnly)
        return 0;

    DByteBuffer result;
    view->GetDataRTF(result);
    try {
        result.Compress();
    } catch (const DCompressException&) {
        // A plain result is a stored form too.
    }
    buffer = result;
    if (info && info->m_bReadText)
        view->GetDataText(info->m_strText, info->m_nLimit, info->m_nWhole);
    return 1;
}
