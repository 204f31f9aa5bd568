#include <folion/DPPreview.h>
#include <folion/Folion.h>

#include <kernix/DImageManager.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

// The icon strips of the preview's commands: one square per command, drawn
// with the first letters of its caption.
QImage IconStrip(const QList<unsigned>& commands, int size)
{
    QImage strip(size * int(commands.size()), size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(size / 2);
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < commands.size(); ++i) {
        const QRect box(i * size + 1, 1, size - 2, size - 2);
        painter.setPen(QColor(40, 80, 140));
        painter.setBrush(QColor(220, 232, 248));
        painter.drawRoundedRect(box, size / 6, size / 6);
        QString caption
            = FolionLoadString(commands[i]).section(QLatin1Char('\n'), -1).remove(QLatin1Char('&'));
        painter.drawText(box, Qt::AlignCenter, caption.left(size >= 32 ? 2 : 1));
    }
    return strip;
}

} // namespace

DRibbonTab* FolionPreviewCreateRibbon(DRibbonBar* ribbon, long tabId)
{
    if (!ribbon)
        return nullptr;
    DRibbonTab* tab = ribbon->AddTab(static_cast<unsigned>(tabId));
    // The captions of the host's print commands are the host's own.
    const DResourceHandle* host = DGetResourceHandle();
    DUseResourceLanguage use(FolionResource());
    ribbon->LockRedraw();
    const QList<unsigned> large = {6065, 6198, 40013};
    const QList<unsigned> small = {40014, 40015, 40018, 6061, 6060, 6205, 6207, 32772, 6172, 6200,
        6201, 40003, 49108, 6192, 6193, 6195, 40005, 6194, 59410, 40020, 40021, 40024};
    DImageManager::SetIcons(IconStrip(large, 32), large, QSize(32, 32));
    DImageManager::SetIcons(IconStrip(small, 16), small, QSize(16, 16));
    QObject* owner = ribbon->GetOwner();

    DRibbonGroup* print = tab->AddGroup(FolionLoadString(6208), 6208);
    for (unsigned id : {57607u, 57606u}) {
        DRibbonControl* control = DControlAdd(owner, print, id, 0);
        const QString text = host ? host->LoadString(id) : QString();
        control->SetPrompt(text.isEmpty() ? FolionLoadString(id) : text);
    }
    for (unsigned id : {40020u, 40021u, 40024u})
        DControlAdd(owner, print, id, 0);

    DRibbonGroup* property = tab->AddGroup(FolionLoadString(6210), 6210);
    for (unsigned id : {6172u, 40003u, 49108u})
        DControlAdd(owner, property, id, 0);

    DRibbonGroup* zoom = tab->AddGroup(FolionLoadString(6211), 6211);
    for (unsigned id : {6198u, 40013u, 40014u, 40015u, 40018u})
        DControlAdd(owner, zoom, id, 0);

    DRibbonGroup* preview = tab->AddGroup(FolionLoadString(15230), 6209);
    for (unsigned id : {6205u, 6207u, 32772u, 40019u})
        preview->Add(DControlCheckBox, id);
    for (unsigned id : {6200u, 6201u})
        preview->Add(DControlRadioButton, id);
    DControlAdd(owner, preview, 6061, 0)->SetBeginGroup(true);
    DControlAdd(owner, preview, 6060, 0);
    DControlAdd(owner, preview, 6065, 0)->SetBeginGroup(true);
    ribbon->UnlockRedraw();
    return tab;
}
