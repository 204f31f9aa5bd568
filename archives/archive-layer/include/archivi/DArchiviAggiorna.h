#pragma once

// The update check: at start-up no more than once in the set number of days
// ("AutoUpdateCheck", 14 by default; 0 or less switches it off), or at once on
// the user's command, the suite asks the update server for the actions that
// bring its programs up to date. When there are any and the user agrees, the
// actions, the program's folders and the connection settings go into a hand-off
// file for the updater "QuarvelUpdate" of the program's folder, which is started
// with "//Open" and the file's path; the calling program then closes.
//
// The server is reached over HTTPS only, with the certificate checks of the
// platform; its address is the setting "UpdateServer" of section "Program". A
// reply is taken only when it carries a valid Ed25519 signature: its last line
// is "[Firma]" followed by the Base64 signature of every byte before that line,
// checked with the public key of the setting "UpdatePublicKey" (Base64 of the
// raw 32-byte key; the maker's key is built in). A reply without the header
// lines is passed over; one whose signature does not hold is refused and the
// user is told. The hand-off file is readable by its owner only and carries no
// password: the updater asks the secret store or the user itself.
//
// Installed by the system's package manager, the suite is updated by it: the
// check then says so and asks no server.
//
// Reply of the server: the signature line of the updater, "[FileVersion]1", then
// lines of tags and values: "[NewRecord]" starts an action, "[TTipo]" its type,
// "[TCmd]" its command, "[TDst]" its destination, "[TCmdPrm]" its parameters,
// "[TWait]" its wait flag; the value of a tag runs to the end of its line.

#include <archivi/archivi_export.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class DProgress;
class QNetworkAccessManager;
class QNetworkReply;

class ARCHIVI_EXPORT DArchiviAggiornaSuiteClass
{
public:
    struct Action_t
    {
        int nType = -1;
        QString strCmd;
        QString strDst;
        QString strCmdPrm;
        int nWait = 1;
    };

    // The first line of every reply.
    static const char* const s_lpszSignature;
    enum : int { handOffFormat = 101, maxReply = 1 << 20 };

    DArchiviAggiornaSuiteClass();
    virtual ~DArchiviAggiornaSuiteClass();

    // 1 when the updater was started.
    int Check(int force);
    // Reads one reply into the actions; what a refused reply held is not taken.
    void ReadReply(QNetworkAccessManager& session, const QUrl& address, DProgress* progress);
    // The actions of a reply's text whose signature holds; false (nothing
    // taken) when the header or the signature is wrong.
    bool ParseReply(const QByteArray& reply, bool* signatureRefused = nullptr);

    QList<Action_t> m_aActions;
    // The hand-off file written by the last check.
    QString m_strHandOff;

    // The folder of the running program, where the updater lives (tests set
    // their own; empty: the program's).
    static void SetProgramFolder(const QString& folder);
    static QString GetProgramFolder();
    // The build date the requests name.
    static QDate GetBuildDate();

protected:
    // The question to the user; true for Yes.
    virtual bool Ask();
};

// Runs the check when the configuration can be written; 1 when the updater was
// started (the caller then closes).
ARCHIVI_EXPORT int DArchiviAggiornaSuite(int force);

// The date of the last check; null when there was none.
ARCHIVI_EXPORT QDate DArchiviGetLastAutoUpdate();
ARCHIVI_EXPORT void SetLastAutoUpdateDate();
// The update server's address (https), and the key its replies are signed with.
ARCHIVI_EXPORT QString DArchiviGetUpdateServer();
ARCHIVI_EXPORT void DArchiviSetUpdateServer(const QString& address);
ARCHIVI_EXPORT QString DArchiviGetUpdatePublicKey();
ARCHIVI_EXPORT void DArchiviSetUpdatePublicKey(const QString& base64);
// Whether the system's package manager keeps the suite up to date.
ARCHIVI_EXPORT bool DArchiviUpdateByPackages();

// A network session with the Internet settings (proxy and its login, time-outs),
// and a GET of an address through it (no cache); the caller owns both.
ARCHIVI_EXPORT std::unique_ptr<QNetworkAccessManager> DArchiviGetInternetSession();
ARCHIVI_EXPORT QNetworkReply* DArchiviGetInternetFile(
    QNetworkAccessManager& session, const QUrl& address);
