#include <scriba/ScribaWriteRtfArchive.h>

#include <scriba/ScribaDocument.h>

#include "rtf/ScribaRtfTables.h"

#include <QSaveFile>
#include <QTextDocument>

ScribaWriteRtfArchive::ScribaWriteRtfArchive(const QString& path)
    : m_strPath(path)
    , m_tables(std::make_unique<ScribaRtfTables>())
{
}

ScribaWriteRtfArchive::~ScribaWriteRtfArchive() = default;

int ScribaWriteRtfArchive::GetFontTable(const QString& family)
{
    return m_tables->FontIndex(family);
}

int ScribaWriteRtfArchive::GetColorTable(const QColor& color)
{
    return m_tables->ColorIndex(color);
}

void ScribaWriteRtfArchive::Word(const QString& text)
{
    ScribaRtfEscape(m_body, text);
}

void ScribaWriteRtfArchive::Control(const char* word)
{
    m_body += '\\';
    m_body += word;
    m_body += ' ';
}

void ScribaWriteRtfArchive::Control(const char* word, int value)
{
    m_body += '\\';
    m_body += word;
    m_body += QByteArray::number(value);
    m_body += ' ';
}

void ScribaWriteRtfArchive::BeginGroup()
{
    m_body += '{';
}

void ScribaWriteRtfArchive::EndGroup()
{
    m_body += '}';
}

void ScribaWriteRtfArchive::EndParagraph()
{
    m_body += "\\par\n";
}

void ScribaWriteRtfArchive::Binary(const QByteArray& data)
{
    m_body += '\n';
    for (qsizetype at = 0; at < data.size(); at += 64) {
        m_body += data.mid(at, 64).toHex();
        m_body += '\n';
    }
}

void ScribaWriteRtfArchive::Picture(const QByteArray& data, int widthTwips, int heightTwips)
{
    if (data.isEmpty())
        return;
    m_body += data.startsWith("\xFF\xD8") ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    m_body += "\\picwgoal" + QByteArray::number(widthTwips) + "\\pichgoal"
        + QByteArray::number(heightTwips) + '\n';
    m_body += data.toHex();
    m_body += "}";
}

void ScribaWriteRtfArchive::BeginDefineTable()
{
    m_rowDefinition = "\\trowd\\trgaph70";
    m_nRight = 0;
}

void ScribaWriteRtfArchive::DefineCell(int widthTwips)
{
    m_nRight += std::max(0, widthTwips);
    m_rowDefinition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                       "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx"
        + QByteArray::number(m_nRight);
}

void ScribaWriteRtfArchive::EndDefineTable()
{
    m_rowDefinition += '\n';
}

void ScribaWriteRtfArchive::BeginRow()
{
    m_body += m_rowDefinition;
}

void ScribaWriteRtfArchive::BeginCell()
{
    m_body += "\\pard\\intbl ";
}

void ScribaWriteRtfArchive::EndCell()
{
    m_body += "\\cell\n";
}

void ScribaWriteRtfArchive::EndRow()
{
    m_body += "\\row\n\\pard ";
}

void ScribaWriteRtfArchive::BeginFieldHyperlinkBookmark(const QString& bookmark)
{
    m_body += "{\\field{\\*\\fldinst HYPERLINK \\\\l \"";
    ScribaRtfEscape(m_body, bookmark);
    m_body += "\"}{\\fldrslt ";
    ++m_nFields;
}

void ScribaWriteRtfArchive::BeginFieldRifBookmarkPage(const QString& bookmark)
{
    m_body += "{\\field{\\*\\fldinst PAGEREF ";
    ScribaRtfEscape(m_body, bookmark);
    m_body += " \\\\h}{\\fldrslt ";
    ++m_nFields;
}

void ScribaWriteRtfArchive::EndField()
{
    if (m_nFields <= 0)
        return;
    --m_nFields;
    m_body += "}}";
}

void ScribaWriteRtfArchive::WriteDocument(const ScribaDocument& document)
{
    m_body += '{';
    m_body += ScribaWriteRtfBody(document.GetTextDocument(), *m_tables);
    m_body += "}\\par\n";
}

bool ScribaWriteRtfArchive::Close()
{
    if (!m_bClosed) {
        while (m_nFields > 0)
            EndField();
        m_data = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        m_data += m_tables->Tables();
        m_data += "\\viewkind4\n";
        m_data += m_body;
        m_data += "}\n";
        m_body.clear();
        m_bClosed = true;
    }
    if (m_strPath.isEmpty())
        return true;
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(m_data);
    return file.commit();
}
