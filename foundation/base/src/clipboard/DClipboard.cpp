// The clipboard history and the Paste split button.

#include <kernix/DClipboard.h>

#include <kernix/DTextUtil.h>

#include "library/KernixStrings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace {

QList<DClipboard::ClipboardElement>& history()
{
    static QList<DClipboard::ClipboardElement> list;
    return list;
}

int& probe()
{
    static int position = 0;
    return position;
}

// A text as the history shows it: tabs as three blanks, one line, 255 characters.
QString historyText(QString text)
{
    text.replace(QLatin1Char('\t'), QStringLiteral("   "));
    DLimitString(text, 255, 0);
    return text;
}

// Runs the paste action with the probe position telling handlers that the
// clipboard's own contents count.
void runPaste(QAction* paste)
{
    probe() = -1;
    paste->trigger();
    probe() = 0;
}

void fillHistoryMenu(QMenu* menu, QAction* paste, const std::function<bool()>& update)
{
    menu->clear();
    const auto& list = history();
    for (int n = 1; n <= list.size(); ++n) {
        QAction* item = menu->addAction(list.at(n - 1).m_strDescription);
        item->setData(DClipboard::IdFirstItem + unsigned(n) - 1);
        bool enabled = false;
        if (update) {
            probe() = n;
            enabled = update();
        }
        probe() = 0;
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, menu, [menu, paste, item] {
            if (!DClipboard::Command(menu->parentWidget(), item->data().toUInt()))
                return;
            runPaste(paste);
        });
    }
    if (list.isEmpty()) {
        QAction* empty = menu->addAction(KernixLoadString(KernixString::ClipboardEmpty));
        empty->setData(DClipboard::IdFirstItem);
        empty->setEnabled(false);
    }
}

} // namespace

const QList<DClipboard::ClipboardElement>& DClipboard::GetList()
{
    return history();
}

void DClipboard::ResetList()
{
    history().clear();
}

void DClipboard::Render(const QString& description)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    const QStringList formats = data->formats();
    if (formats.isEmpty())
        return;
    auto& list = history();
    while (list.size() >= MaxElements)
        list.removeLast();
    ClipboardElement element;
    element.m_strDescription = historyText(description);
    const QString placeholder = QLatin1String(s_strReplaceRenderCFTEXT);
    for (const QString& format : formats) {
        const QByteArray bytes = data->data(format);
        if (format == QLatin1String(s_nTEXTFormat)
            && element.m_strDescription.contains(placeholder)) {
            element.m_strDescription.replace(placeholder, historyText(data->text()));
            element.m_strDescription = historyText(element.m_strDescription);
        }
        element.m_Formats.insert(format, bytes);
    }
    list.prepend(element);
}

int DClipboard::Command(QWidget*, unsigned id)
{
    if (id < IdFirstItem || id > IdLastItem)
        return 0;
    const qsizetype index = qsizetype(id - IdFirstItem);
    const auto& list = history();
    if (index >= list.size())
        return 0;
    auto* data = new QMimeData;
    const ClipboardElement& element = list.at(index);
    for (auto it = element.m_Formats.cbegin(); it != element.m_Formats.cend(); ++it)
        data->setData(it.key(), it.value());
    QApplication::clipboard()->setMimeData(data);
    return 1;
}

int DClipboard::IsFormatAvailable(const QString& format)
{
    const int position = probe();
    if (position == -1) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat(format) ? 1 : 0;
    }
    if (position == 0)
        return 1;
    const auto& list = history();
    if (position <= list.size())
        return list.at(position - 1).m_Formats.contains(format) ? 1 : 0;
    return 1;
}

int DClipboard::IsGeneralFormatAvailable()
{
    const int position = probe();
    if (position == -1)
        return 0;
    if (position == 0)
        return 1;
    return position <= history().size() ? 0 : 1;
}

int DClipboard::GetProbePosition()
{
    return probe();
}

void DClipboard::SetProbePosition(int position)
{
    probe() = position;
}

QToolButton* DClipboard::CreatePopupControl(
    QAction* paste, std::function<bool()> update, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setText(paste->text());
    button->setIcon(paste->icon());
    button->setToolTip(paste->toolTip());
    QObject::connect(button, &QToolButton::clicked, paste, [paste] { runPaste(paste); });
    auto* menu = new QMenu(button);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
        [menu, paste, update] { fillHistoryMenu(menu, paste, update); });
    button->setMenu(menu);
    return button;
}
