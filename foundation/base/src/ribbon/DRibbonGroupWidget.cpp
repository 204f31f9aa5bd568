// Widgets of the controls, of the groups and of the pop-up menus.
//
// A control widget never keeps state of its own: a check box or a toggling
// tool button that the user clicks shows the control's state again at once,
// and the command's answer comes back through the update pass that follows
// every command.

#include "ribbon/DRibbonWidgets.h"

#include <kernix/DImageManager.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int SmallIcon = 16;
constexpr int LargeIcon = 32;

bool isPopupKind(int type)
{
    return type == DControlPopup || type == DControlButtonPopup || type == DControlSplitButtonPopup;
}

// A long caption of a large button goes on two lines, split at the blank
// nearest its middle.
QString twoLines(const QString& caption)
{
    if (caption.size() <= 10)
        return caption;
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u' ' && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    }
    if (best < 0)
        return caption;
    return caption.left(best) + u'\n' + caption.mid(best + 1);
}

void runControl(const QPointer<DRibbonControl>& control)
{
    if (control)
        control->Execute();
}

// Shows the control's texts, state and icon on its widget.
void apply(QWidget* widget, const DRibbonControl* control, bool large)
{
    widget->setEnabled(control->GetEnabled());
    widget->setToolTip(control->GetTooltip());
    widget->setStatusTip(control->GetDescription());
    if (control->GetWidth() > 0)
        widget->setFixedWidth(control->GetWidth());
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        const QIcon icon
            = DImageManager::GetIcon(control->GetIconId(), large ? LargeIcon : SmallIcon);
        button->setIcon(icon);
        button->setText(large ? twoLines(control->GetCaption()) : control->GetCaption());
        Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon;
        if (large)
            style = Qt::ToolButtonTextUnderIcon;
        else if (icon.isNull() || control->GetStyle() == DButtonCaption)
            style = Qt::ToolButtonTextOnly;
        else if (control->GetStyle() == DButtonIcon)
            style = Qt::ToolButtonIconOnly;
        button->setToolButtonStyle(style);
        button->setCheckable(control->GetChecked() != 0);
        button->setChecked(control->GetChecked() == 1);
        QFont font = button->font();
        font.setBold(control->IsItemDefault());
        button->setFont(font);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setText(control->GetCaption());
        check->setTristate(control->GetChecked() == 2);
        check->setCheckState(control->GetChecked() == 1 ? Qt::Checked
                : control->GetChecked() == 2            ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setText(control->GetCaption());
        radio->setChecked(control->GetChecked() == 1);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(DRibbonStripMnemonic(control->GetCaption()));
        QFont font = label->font();
        font.setBold(control->IsItemDefault());
        label->setFont(font);
    } else if (auto* edit
        = widget->property("DRibbonEdit").toBool() ? widget->findChild<QLineEdit*>() : nullptr) {
        if (auto* caption = widget->findChild<QLabel*>())
            caption->setText(DRibbonStripMnemonic(control->GetCaption()));
        if (edit->text() != control->GetEditText())
            edit->setText(control->GetEditText());
    }
}

QWidget* makeEdit(DRibbonControl* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setProperty("DRibbonEdit", true);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(box);
    auto* edit = new QLineEdit(box);
    edit->setMinimumWidth(100);
    layout->addWidget(caption);
    layout->addWidget(edit, 1);
    const QPointer<DRibbonControl> guard(control);
    QObject::connect(edit, &QLineEdit::returnPressed, box, [guard, edit] {
        if (!guard)
            return;
        guard->SetEditText(edit->text());
        runControl(guard);
    });
    return box;
}

QToolButton* makeButton(DRibbonControl* control, bool large, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(large ? LargeIcon : SmallIcon, large ? LargeIcon : SmallIcon));
    if (large)
        button->setMinimumHeight(DRibbonLook::LargeHeight);
    else
        button->setFixedHeight(DRibbonLook::SmallHeight);
    const QPointer<DRibbonControl> guard(control);
    if (isPopupKind(control->GetType())) {
        button->setMenu(new DRibbonPopupMenu(control, button));
        button->setPopupMode(control->GetType() == DControlSplitButtonPopup
                ? QToolButton::MenuButtonPopup
                : QToolButton::InstantPopup);
    }
    if (control->GetType() != DControlPopup && control->GetType() != DControlButtonPopup) {
        QObject::connect(button, &QToolButton::clicked, button, [guard, button, large] {
            // The state shown is the control's until the update pass says more.
            if (guard)
                apply(button, guard, large);
            runControl(guard);
        });
    }
    return button;
}

} // namespace

QColor DRibbonLook::ContextColor(int color)
{
    switch (color) {
    case DRibbonTabContextColorBlue:
        return QColor(0x4A, 0x86, 0xC8);
    case DRibbonTabContextColorYellow:
        return QColor(0xE8, 0xB9, 0x1C);
    case DRibbonTabContextColorGreen:
        return QColor(0x5E, 0xA6, 0x4A);
    case DRibbonTabContextColorRed:
        return QColor(0xD0, 0x52, 0x4E);
    case DRibbonTabContextColorPurple:
        return QColor(0x8E, 0x6A, 0xB8);
    case DRibbonTabContextColorCyan:
        return QColor(0x3F, 0xA9, 0xBF);
    case DRibbonTabContextColorOrange:
        return QColor(0xE5, 0x7C, 0x2E);
    default:
        return QColor();
    }
}

QString DRibbonStripMnemonic(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                text.append(caption.at(++i));
            continue;
        }
        text.append(caption.at(i));
    }
    return text;
}

bool DRibbonIsLarge(const DRibbonControl* control, const DRibbonGroup* group)
{
    const int type = control->GetType();
    if (type != DControlButton && !isPopupKind(type))
        return false;
    if (control->GetStyle() == DButtonIconAndCaptionBelow)
        return true;
    return control->GetStyle() == DButtonAutomatic && !(group && group->IsControlsGrouping())
        && DImageManager::HasIcon(control->GetIconId(), LargeIcon);
}

QWidget* DRibbonCreateControlWidget(DRibbonControl* control, bool large, QWidget* parent)
{
    QWidget* widget = control->CreateWidget(parent);
    if (!widget) {
        const QPointer<DRibbonControl> guard(control);
        switch (control->GetType()) {
        case DControlLabel:
            widget = new QLabel(parent);
            widget->setFixedHeight(DRibbonLook::SmallHeight);
            break;
        case DControlEdit:
            widget = makeEdit(control, parent);
            widget->setFixedHeight(DRibbonLook::SmallHeight);
            break;
        case DControlCheckBox: {
            auto* check = new QCheckBox(parent);
            check->setFixedHeight(DRibbonLook::SmallHeight);
            check->setFocusPolicy(Qt::NoFocus);
            QObject::connect(check, &QCheckBox::clicked, check, [guard, check] {
                if (guard)
                    apply(check, guard, false);
                runControl(guard);
            });
            widget = check;
            break;
        }
        case DControlRadioButton: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);
            radio->setFixedHeight(DRibbonLook::SmallHeight);
            radio->setFocusPolicy(Qt::NoFocus);
            QObject::connect(radio, &QRadioButton::clicked, radio, [guard, radio] {
                if (guard)
                    apply(radio, guard, false);
                runControl(guard);
            });
            widget = radio;
            break;
        }
        default:
            widget = makeButton(control, large, parent);
            break;
        }
    }
    widget->setObjectName(QStringLiteral("DRibbonControl%1").arg(control->GetID()));
    apply(widget, control, large);
    QObject::connect(control, &DRibbonControl::changed, widget,
        [widget, control, large] { apply(widget, control, large); });
    return widget;
}

namespace {

// A group's frame: its caption under the controls and a line at its right.
class GroupWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(DRibbonLook::Border());
        painter.drawLine(width() - 1, 4, width() - 1, height() - 4);
    }
};

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedWidth(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, DRibbonLook::Border());
    line->setPalette(palette);
    return line;
}

} // namespace

QWidget* DRibbonCreateGroupWidget(
    DRibbonGroup* group, QHash<const DRibbonControl*, QPointer<QWidget>>& widgets, QWidget* parent)
{
    auto* frame = new GroupWidget(parent);
    frame->setObjectName(QStringLiteral("DRibbonGroup%1").arg(group->GetID()));
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(4, 3, 5, 1);
    outer->setSpacing(1);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    outer->addLayout(body, 1);

    QVBoxLayout* column = nullptr;
    QHBoxLayout* cluster = nullptr;
    int rows = 0;
    auto closeColumn = [&] {
        if (column)
            column->addStretch(1);
        column = nullptr;
        cluster = nullptr;
        rows = 0;
    };
    auto openColumn = [&] {
        closeColumn();
        column = new QVBoxLayout;
        column->setSpacing(1);
        body->addLayout(column);
    };

    bool first = true;
    for (DRibbonControl* control : group->GetList()) {
        if (!control->IsVisible())
            continue;
        const bool large = DRibbonIsLarge(control, group);
        const bool begin = control->GetBeginGroup() && !first;
        if (begin) {
            closeColumn();
            body->addWidget(separator(frame));
        }
        QWidget* widget = DRibbonCreateControlWidget(control, large, frame);
        widgets.insert(control, widget);
        if (large) {
            closeColumn();
            body->addWidget(widget, 0, Qt::AlignTop);
        } else if (group->IsControlsGrouping()) {
            // Grouped controls sit side by side; a new group of them takes the
            // next row, and a fourth row the next column.
            if (!cluster || begin) {
                if (!column || rows == DRibbonLook::Rows)
                    openColumn();
                cluster = new QHBoxLayout;
                cluster->setSpacing(0);
                column->addLayout(cluster);
                ++rows;
            }
            cluster->addWidget(widget);
        } else {
            if (!column || rows == DRibbonLook::Rows)
                openColumn();
            column->addWidget(widget, 0, Qt::AlignLeft);
            ++rows;
        }
        first = false;
    }
    closeColumn();
    if (group->IsControlsGrouping()) {
        for (int i = 0; i < body->count(); ++i) {
            if (auto* inner = qobject_cast<QVBoxLayout*>(body->itemAt(i)->layout())) {
                for (int j = 0; j < inner->count(); ++j) {
                    if (auto* row = qobject_cast<QHBoxLayout*>(inner->itemAt(j)->layout()))
                        row->addStretch(1);
                }
            }
        }
    }
    if (group->IsControlsCentering()) {
        body->insertStretch(0, 1);
        body->addStretch(1);
    }

    auto* caption = new QLabel(DRibbonStripMnemonic(group->GetCaption()), frame);
    caption->setAlignment(Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("DRibbonGroupCaption"));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, DRibbonLook::Caption());
    caption->setPalette(palette);
    outer->addWidget(caption);
    return frame;
}

// ---- Pop-up menus

DRibbonPopupMenu::DRibbonPopupMenu(DRibbonControl* control, QWidget* parent)
    : QMenu(parent)
    , m_pControl(control)
{
    connect(this, &QMenu::aboutToShow, this, &DRibbonPopupMenu::Rebuild);
}

DRibbonPopupMenu::~DRibbonPopupMenu() = default;

void DRibbonPopupMenu::Rebuild()
{
    clear();
    for (const QPointer<QMenu>& submenu : std::as_const(m_submenus))
        delete submenu;
    m_submenus.clear();
    if (!m_pControl || !m_pControl->GetCommandBar())
        return;
    DRibbonPopupBar* popup = m_pControl->GetCommandBar();
    popup->CalcDynamicSize();
    if (DRibbonBar* bar = popup->GetRibbonBar())
        bar->UpdateCommands(popup);

    bool first = true;
    for (DRibbonControl* control : popup->GetList()) {
        if (!control->IsVisible())
            continue;
        if (control->GetBeginGroup() && !first)
            addSeparator();
        first = false;
        const QIcon icon = DImageManager::GetIcon(control->GetIconId(), SmallIcon);
        if (QWidget* own = control->CreateWidget(this)) {
            auto* action = new QWidgetAction(this);
            action->setDefaultWidget(own);
            addAction(action);
            continue;
        }
        if (isPopupKind(control->GetType()) && control->GetCommandBar()) {
            auto* submenu = new DRibbonPopupMenu(control, this);
            submenu->setTitle(control->GetCaption());
            submenu->setIcon(icon);
            submenu->setEnabled(control->GetEnabled());
            m_submenus.append(submenu);
            addMenu(submenu)->setData(control->GetID());
            continue;
        }
        QAction* action = addAction(icon, control->GetCaption());
        action->setData(control->GetID());
        action->setToolTip(control->GetTooltip());
        action->setStatusTip(control->GetDescription());
        if (control->GetType() == DControlLabel) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(control->GetEnabled());
        if (control->IsItemDefault()) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        const bool checkable = control->GetType() == DControlCheckBox
            || control->GetType() == DControlRadioButton || control->GetChecked() != 0;
        action->setCheckable(checkable);
        action->setChecked(control->GetChecked() == 1);
        const QPointer<DRibbonControl> guard(control);
        connect(action, &QAction::triggered, this, [guard] { runControl(guard); });
    }
}
