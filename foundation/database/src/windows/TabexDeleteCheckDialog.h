#pragma once

// The window of a refused deletion, "Lista elementi riferiti": the row's name,
// the rows that refer to it and the check box that keeps it showing.

#include <QString>
#include <QStringList>

namespace TabexDeleteCheckDialog {

// Shows the window modally; returns the state of "Visualizza sempre questo
// messaggio".
bool Show(const QString& name, const QStringList& lines);

} // namespace TabexDeleteCheckDialog
