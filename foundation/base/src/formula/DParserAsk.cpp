// The one place where the evaluator talks to the user: the question whether a
// formula typed with thousands separators may be taken without them.

#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QString>

bool DParserAskWithMessageBox(const QString& message)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return DResourceLanguage::MessageBoxA(message, DMB::YESNO) == DID::YES;
}
