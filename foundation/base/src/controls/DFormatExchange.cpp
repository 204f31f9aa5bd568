#include "controls/DFormatExchange.h"

#include <kernix/DBarDialog.h>
#include <kernix/DNumberControl.h>

#include <QPointer>
#include <QPushButton>

namespace {

const char* const FormatProperty = "kernixFormat";
const char* const BoundProperty = "kernixFormatBound";

} // namespace

void DFormatExchange(
    DDataExchange* dx, QWidget* item, QString& format, const DFormatChooser& choose)
{
    if (!dx || !item)
        DDXThrowNotSupported();
    auto* button = qobject_cast<QPushButton*>(item);
    auto* edit = qobject_cast<QLineEdit*>(item);
    if (!button && !edit)
        DDXThrowNotSupported();
    if (dx->m_bSaveAndValidate) {
        format = button ? button->property(FormatProperty).toString() : edit->text();
        return;
    }
    if (!item->property(BoundProperty).toBool()) {
        item->setProperty(BoundProperty, true);
        if (button) {
            QObject::connect(button, &QPushButton::clicked, button, [button, choose] {
                QString chosen = button->property(FormatProperty).toString();
                if (choose(button, chosen))
                    button->setProperty(FormatProperty, chosen);
            });
        } else if (auto* browse = qobject_cast<DBrowseEdit*>(edit)) {
            browse->Initialize(item->parentWidget(), DBrowseEdit::Button, 0, 0);
            QPointer<DBrowseEdit> guard(browse);
            browse->SetBrowseHandler([guard, choose] {
                QString chosen = guard->text();
                if (choose(guard, chosen) && guard)
                    guard->setText(chosen);
            });
        }
    }
    if (button)
        button->setProperty(FormatProperty, format);
    else
        edit->setText(format);
}
