#pragma once

// The exchange of a format text with a dialog item, shared by the number and
// date format fields: the chooser is the format dialog to open.

#include <QString>

#include <functional>

struct DDataExchange;
class QWidget;

using DFormatChooser = std::function<int(QWidget* parent, QString& format)>;

void DFormatExchange(
    DDataExchange* dx, QWidget* item, QString& format, const DFormatChooser& choose);
