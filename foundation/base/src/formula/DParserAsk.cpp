// The one place where the evaluator talks to the user: the question whether a
// formula typed with thousands separators may be taken without them.

#include <QApplication>
#include <QMessageBox>
#include <QString>

bool DParserAskWithMessageBox(const QString& message)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(),
               message, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}
