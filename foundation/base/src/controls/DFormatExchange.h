#pragma once

// The exchange of a format text with a dialog item, shared by the number and
// date format fields: the chooser is the format dialog to open.

#include <QDialog>
#include <QString>

#include <functional>

struct DDataExchange;
class QWidget;

using DFormatChooser = std::function<int(QWidget* parent, QString& format)>;

void DFormatExchange(
    DDataExchange* dx, QWidget* item, QString& format, const DFormatChooser& choose);

// Opens a format dialog (one with m_strFormat, m_nMaxLength and LoadData) on
// format; true when the user confirmed a format, which format then holds.
template <class Dialog> bool DFormatDialogRun(QWidget* parent, QString& format, int maxLength)
{
    Dialog dialog(parent);
    dialog.m_strFormat = format;
    dialog.m_nMaxLength = maxLength;
    dialog.LoadData();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    format = dialog.m_strFormat;
    return true;
}
