#pragma once

// Reading the addresses of the links on the program's HTML pages. A link of the
// program does not navigate: "quarvel:" followed by a command text names a
// command, for instance quarvel:WizardNextPage or quarvel:sezcmd(49503) or
// quarvel:cmd(12;'testo'). DHTTPCommand is a cursor over such a command text:
// hosts try the names they know with IsCommand and then read the arguments in
// order. DHTTPDecode removes URL encoding and reads the fields of form data
// posted with a link.
//
// Command texts come from pages and are outside input: a number that does not
// fit is read as 0 and a command number outside the range of command numbers
// (1 to 65535) is never delivered, so that a link cannot reach another command
// by wrapping round. A delivered command must be enabled where it goes: the
// target is asked first, and a command that it disables is refused.

#include <archivi/archivi_export.h>

#include <QByteArray>
#include <QString>

class QObject;

class ARCHIVI_EXPORT DHTTPDecode
{
public:
    explicit DHTTPDecode(const QByteArray& form = QByteArray());
    explicit DHTTPDecode(const char* form);

    // The text without URL encoding: "+" is a blank, "%hh" the byte hh; a "%"
    // made by decoding is not decoded again; the bytes are read as UTF-8.
    static QString Decode(const QByteArray& text);
    static QString Decode(const QString& text) { return Decode(text.toUtf8()); }
    // The decoded value of the first field of the form data whose name equals
    // the given one without regard to case; empty when none.
    QString GetForm(const QString& name) const;

protected:
    static int HalfCharDecode(char c);

private:
    QByteArray m_strForm;
};

class ARCHIVI_EXPORT DHTTPCommand
{
public:
    // The command numbers a link may deliver.
    static constexpr long s_nMaxCommand = 0xFFFF;

    explicit DHTTPCommand(const QByteArray& text);
    explicit DHTTPCommand(const QString& text);

    // Whether the text at the position begins with the name (without regard to
    // case); the position then moves past it and into its arguments.
    int IsCommand(const char* name);
    // TRUE while further arguments may follow.
    int HasParam() const { return m_bInArguments; }
    int IsEnd() const { return m_nPosition >= m_strText.size() && !m_bInArguments; }
    // The next number argument (digits only); 0 when there is none or it does
    // not fit a 32-bit number.
    long ParamNumber();
    // The next quoted argument as written (still URL-encoded; a doubled quote
    // stays doubled); empty when the next argument is not quoted.
    QString ParamText();
    // Delivers the command whose number is the next argument to the target as a
    // DMenuCommandEvent, after asking the target with a DCommandUpdateEvent. A
    // following text argument is the message shown when the command may not run.
    // TRUE when the command was delivered.
    int SendCommandMsg(QObject* target);

    // The text not read yet.
    QByteArray GetRemaining() const { return m_strText.mid(m_nPosition); }

protected:
    void ReadSpace();
    void NextParam();

private:
    char At(qsizetype index) const { return index < m_strText.size() ? m_strText.at(index) : '\0'; }

    QByteArray m_strText;
    qsizetype m_nPosition = 0;
    int m_bInArguments = 0;
};

// The scheme of the program's command links, and the help-file part of help
// links ("name.chm::/topic").
ARCHIVI_EXPORT bool DHTTPIsCommandLink(const QString& url);
ARCHIVI_EXPORT QString DHTTPCommandText(const QString& url);
