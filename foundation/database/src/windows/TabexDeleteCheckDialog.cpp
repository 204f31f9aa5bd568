#include "TabexDeleteCheckDialog.h"

#include <tabex/TabexException.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace TabexDeleteCheckDialog {

bool Show(const QString& name, const QStringList& lines)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(TabexLoadString(1042));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(TabexLoadString(1043), &dialog));
    auto* nameLabel = new QLabel(name, &dialog);
    nameLabel->setObjectName(QStringLiteral("name"));
    layout->addWidget(nameLabel);
    layout->addWidget(new QLabel(TabexLoadString(1044), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lines"));
    list->addItems(lines);
    layout->addWidget(list);
    auto* always = new QCheckBox(TabexLoadString(1045), &dialog);
    always->setChecked(true);
    layout->addWidget(always);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
    return always->isChecked();
}

} // namespace TabexDeleteCheckDialog
