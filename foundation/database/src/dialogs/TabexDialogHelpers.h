#pragma once

// Small pieces shared by the connection dialogs.

#include <tabex/Tabex.h>

#include <QComboBox>
#include <QString>
#include <QStringList>

// A message of the dialogs: through the library's ask procedure when a program
// without a user set one, else in a message box.
void TabexDialogMessage(unsigned stringId);

// The values "<prefix>0", "<prefix>1" ... of section "Database" of the
// configuration file, up to the first missing or empty one, each trimmed.
QStringList TabexConfigList(const QString& prefix);

// A combo box that says when its list is about to open, so that the list can be
// filled on demand.
class TabexDropCombo : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
Q_SIGNALS:
    void aboutToShowPopup();
};
