// Command texts of the program's links and the posted form data beside them.

#include <archivi/DHTTPCommand.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QCoreApplication>
#include <QList>

#include <cctype>
#include <climits>

namespace {

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// ---- DHTTPDecode ----

DHTTPDecode::DHTTPDecode(const QByteArray& form)
    : m_strForm(form)
{
    // The posted bytes are taken by their length up to a terminating zero.
    const qsizetype zero = m_strForm.indexOf('\0');
    if (zero >= 0)
        m_strForm.truncate(zero);
}

DHTTPDecode::DHTTPDecode(const char* form)
    : m_strForm(form ? QByteArray(form) : QByteArray())
{
}

int DHTTPDecode::HalfCharDecode(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return std::toupper(static_cast<unsigned char>(c)) - 55;
}

QString DHTTPDecode::Decode(const QByteArray& text)
{
    QByteArray out = text;
    out.replace('+', ' ');
    qsizetype i = out.indexOf('%');
    while (i >= 0) {
        if (i + 2 < out.size() + 0 && isHex(out.at(i + 1)) && isHex(out.at(i + 2))) {
            const char value
                = char(16 * HalfCharDecode(out.at(i + 1)) + HalfCharDecode(out.at(i + 2)));
            out.replace(i, 3, QByteArray(1, value));
        }
        i = out.indexOf('%', i + 1);
    }
    return QString::fromUtf8(out);
}

QString DHTTPDecode::GetForm(const QString& name) const
{
    if (m_strForm.isEmpty())
        return QString();
    const QList<QByteArray> pieces = m_strForm.split('&');
    for (const QByteArray& piece : pieces) {
        if (piece.isEmpty())
            continue;
        const qsizetype equal = piece.indexOf('=');
        const QByteArray field = equal < 0 ? piece : piece.left(equal);
        const QByteArray value = equal < 0 ? piece : piece.mid(equal + 1);
        if (QString::fromUtf8(field).compare(name, Qt::CaseInsensitive) == 0)
            return Decode(value);
    }
    return QString();
}

// ---- DHTTPCommand ----

DHTTPCommand::DHTTPCommand(const QByteArray& text)
    : m_strText(text)
{
    const qsizetype zero = m_strText.indexOf('\0');
    if (zero >= 0)
        m_strText.truncate(zero);
    ReadSpace();
}

DHTTPCommand::DHTTPCommand(const QString& text)
    : DHTTPCommand(text.toUtf8())
{
}

void DHTTPCommand::ReadSpace()
{
    while (m_nPosition < m_strText.size() && isSpace(m_strText.at(m_nPosition)))
        ++m_nPosition;
}

void DHTTPCommand::NextParam()
{
    ReadSpace();
    const char c = At(m_nPosition);
    if (c == ')') {
        m_bInArguments = 0;
        ++m_nPosition;
        ReadSpace();
    } else if (c == ';') {
        ++m_nPosition;
        ReadSpace();
    }
}

int DHTTPCommand::IsCommand(const char* name)
{
    const QByteArray wanted(name ? name : "");
    if (m_nPosition + wanted.size() > m_strText.size())
        return 0;
    if (m_strText.mid(m_nPosition, wanted.size()).compare(wanted, Qt::CaseInsensitive) != 0)
        return 0;
    m_nPosition += wanted.size();
    ReadSpace();
    if (At(m_nPosition) == '(') {
        m_bInArguments = 1;
        ++m_nPosition;
        ReadSpace();
    }
    return 1;
}

long DHTTPCommand::ParamNumber()
{
    long long value = 0;
    bool overflow = false;
    while (m_nPosition < m_strText.size() && m_strText.at(m_nPosition) >= '0'
        && m_strText.at(m_nPosition) <= '9') {
        if (!overflow) {
            value = value * 10 + (m_strText.at(m_nPosition) - '0');
            overflow = value > INT_MAX;
        }
        ++m_nPosition;
    }
    NextParam();
    return overflow ? 0 : long(value);
}

QString DHTTPCommand::ParamText()
{
    const char quote = At(m_nPosition);
    if (quote != '"' && quote != '\'')
        return QString();
    ++m_nPosition;
    const qsizetype start = m_nPosition;
    while (m_nPosition < m_strText.size()) {
        if (m_strText.at(m_nPosition) == quote) {
            if (At(m_nPosition + 1) != quote)
                break;
            m_nPosition += 2;
            continue;
        }
        ++m_nPosition;
    }
    const QByteArray text = m_strText.mid(start, m_nPosition - start);
    if (m_nPosition < m_strText.size())
        ++m_nPosition; // the closing quote
    NextParam();
    return QString::fromUtf8(text);
}

int DHTTPCommand::SendCommandMsg(QObject* target)
{
    if (!m_bInArguments || !target)
        return 0;
    const long id = ParamNumber();
    if (id <= 0 || id > s_nMaxCommand)
        return 0;
    QString message;
    if (m_bInArguments)
        message = DHTTPDecode::Decode(ParamText());
    // The target says whether the command may run now: a command it disables is
    // never delivered, with or without a message to explain why.
    DCommandUpdateEvent probe(unsigned(id), nullptr, nullptr);
    const bool handled = QCoreApplication::sendEvent(target, &probe);
    if (!probe.IsEnabled() || (!handled && !message.isEmpty())) {
        if (!message.isEmpty())
            DResourceLanguage::MessageBoxA(message, DMB::OK);
        return 0;
    }
    DMenuCommandEvent command {unsigned(id)};
    QCoreApplication::sendEvent(target, &command);
    return 1;
}

bool DHTTPIsCommandLink(const QString& url)
{
    return url.left(8).compare(QLatin1String("quarvel:"), Qt::CaseInsensitive) == 0;
}

QString DHTTPCommandText(const QString& url)
{
    return DHTTPIsCommandLink(url) ? url.mid(8) : QString();
}
