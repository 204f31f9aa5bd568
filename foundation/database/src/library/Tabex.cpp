#include <tabex/Tabex.h>

#include <tabex/TabexConnect.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <quarvel_build_stamp.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

void TabexSchemaForgetChecked();
bool TabexCanAskConnection();

namespace {

struct LibraryState
{
    TabexCheckProcedure procedure = nullptr;
    int force = 0;
    int inConversion = 0;
    int passMode = 0;
    TabexAskProcedure ask = nullptr;
    QHash<const void*, QPair<QString, QDateTime>> openRecordsets;
};

LibraryState& state()
{
    static LibraryState s;
    return s;
}

bool interactive()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() != QLatin1String("offscreen");
}

int runPass(TabexDatabase* database, TabexCheckProcedure procedure, int mode)
{
    if (!procedure)
        return 1;
    TabexSchemaPassBegin(mode);
    int result = 0;
    try {
        database->CheckVersionSchema();
        result = procedure(database);
        if (mode == 1 && result && TabexSchemaIsInConversion())
            database->Compact(0);
    } catch (const DException& e) {
        if (database->IsSQLServer())
            TabexConversionLogException(e);
        if (const auto* t = dynamic_cast<const TabexException*>(&e))
            t->ReportError();
        result = 0;
    }
    TabexSchemaPassEnd(database, result);
    return result;
}

} // namespace

const char* TabexVersion()
{
    static const QByteArray version
        = DCreateTextVersion(QUARVEL_BUILD_STAMP, "TABEX ADO", nullptr).toUtf8();
    return version.constData();
}

QString TabexOpenReportPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/QuarvelOpen.txt");
}

void TabexInitialize(TabexDatabase* database)
{
    QFile::remove(TabexOpenReportPath());
    if (!database || database->IsOpen())
        return;
    try {
        database->LoadRegistry();
        // The connection is asked for at start when the user wants it and there is
        // someone to ask: never on the offscreen platform of the tests, unless a
        // runner answers for the dialog.
        if (TabexDatabase::IsAsk() && TabexCanAskConnection()) {
            int ask = 1;
            if (TabexOption(database, 1, QString(), 1, &ask)) {
                TabexDatabase::SetAsk(ask);
                database->WriteRegistry();
            }
            return;
        }
        database->Open();
    } catch (const TabexException& e) {
        e.ReportError();
    }
}

void TabexUninitialize(TabexDatabase* database)
{
    LibraryState& s = state();
    if (!s.openRecordsets.isEmpty()) {
        QFile file(TabexOpenReportPath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QMap<QString, QString> entries;
            for (auto it = s.openRecordsets.cbegin(); it != s.openRecordsets.cend(); ++it)
                entries.insert(QStringLiteral("NOT CLOSED ")
                        + it.value().second.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                    it.value().first);
            QByteArray out = "[ERROR]\n";
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                out += it.key().toUtf8() + '=' + QString(it.value()).replace(u'\n', u' ').toUtf8()
                    + '\n';
            file.write(out);
        }
        TabexMessage(TabexString::NotClosedMessage,
            TabexLoadString(TabexString::NotClosedMessage) + QStringLiteral("QuarvelOpen.txt"));
    }
    if (database)
        database->Close();
}

void TabexSetCheckProcedure(TabexCheckProcedure procedure)
{
    state().procedure = procedure;
}

TabexCheckProcedure TabexGetCheckProcedure()
{
    return state().procedure;
}

void TabexSetForceCheckProcedure(int force)
{
    state().force = force;
}

int TabexGetForceCheckProcedure()
{
    return state().force;
}

int TabexDatabaseCheck(TabexDatabase* database, TabexCheckProcedure procedure)
{
    return runPass(database, procedure, 0);
}

int TabexDatabaseCheck(TabexDatabase* database)
{
    return runPass(database, state().procedure, 0);
}

int TabexDatabaseRebuildIndex(TabexDatabase* database, TabexCheckProcedure procedure)
{
    return runPass(database, procedure, 1);
}

int TabexDatabaseRebuildIndex(TabexDatabase* database)
{
    return runPass(database, state().procedure, 1);
}

int TabexSchemaIsInConversion()
{
    return state().inConversion;
}

void TabexSchemaSetInConversion()
{
    state().inConversion = 1;
}

int TabexSchemaPassMode()
{
    return state().passMode;
}

void TabexSchemaSetPassMode(int mode)
{
    state().passMode = mode;
}

int TabexSchemaPassBegin(int mode)
{
    state().inConversion = 0;
    state().passMode = mode;
    TabexSchemaForgetChecked();
    return 1;
}

int TabexSchemaPassEnd(TabexDatabase* database, int result)
{
    LibraryState& s = state();
    if (result && database && database->IsSQLServer() && s.inConversion && s.passMode == 1) {
        try {
            database->SetArchiveVersion(QStringLiteral("SQLindex"), 1);
        } catch (const TabexException& e) {
            TabexConversionLogException(e);
            e.ReportError();
        }
    }
    s.inConversion = 0;
    s.passMode = 0;
    return 1;
}

void TabexSetAskProcedure(TabexAskProcedure procedure)
{
    state().ask = procedure;
}

bool TabexAsk(unsigned stringId, const QString& text)
{
    if (state().ask)
        return state().ask(stringId, text);
    if (!interactive())
        return false;
    if (stringId == TabexString::ConversionConfirm)
        return DResourceLanguage::MessageBoxA(text, DMB::OKCANCEL | DMB::ICONEXCLAMATION)
            == DID::OK;
    return DResourceLanguage::MessageBoxA(text, DMB::YESNO | DMB::ICONQUESTION) == DID::YES;
}

void TabexMessage(unsigned stringId, const QString& text)
{
    if (state().ask) {
        state().ask(stringId, text);
        return;
    }
    if (interactive())
        DResourceLanguage::MessageBoxA(text, DMB::OK);
}

void TabexRegisterOpenRecordset(const void* recordset, const QString& source)
{
    state().openRecordsets.insert(
        recordset, qMakePair(source, QDateTime::currentDateTime().addMSecs(0)));
}

void TabexUnregisterOpenRecordset(const void* recordset)
{
    state().openRecordsets.remove(recordset);
}
