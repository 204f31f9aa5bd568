#pragma once

// The fixed texts of one layout object: rich texts that the module defines under
// an id and a name, which the user may rewrite per language, with parameters
// written in braces ("Durata {Totale} g") that each printed row replaces by its
// own values.

#include <folion/folion_export.h>

#include <scriba/ScribaDocument.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DArchive;
class DByteBuffer;
class DXMLNodePtr;

class FOLION_EXPORT DPFixedText
{
public:
    struct FixedTextLanguage
    {
        QStringList languages;
        std::shared_ptr<ScribaDocument> document;
    };
    struct FixedTextParam
    {
        long id = 0;
        QString name;
        QString key;
        QString description;
    };
    struct FixedText
    {
        long id = 0;
        QString name;
        QList<FixedTextLanguage> languages;
        QList<FixedTextParam> parameters;
    };
    // The value of one parameter for one printed row: a plain text (kind 0) or a
    // rich text (kind 1).
    struct DataFixedTextParam
    {
        long id = 0;
        quint8 kind = 0;
        QString text;
        std::shared_ptr<ScribaDocument> document;

        // A parameter given as plain text (kind 0) or as a copy of a rich text (kind 1).
        static DataFixedTextParam Of(long id, const QString& text);
        static DataFixedTextParam Of(long id, const ScribaDocument& document);
    };

    DPFixedText();
    DPFixedText(const DPFixedText& other);
    DPFixedText& operator=(const DPFixedText& other);
    virtual ~DPFixedText();

    void DefineFixedText(long id, const QString& name, const ScribaDocument& text);
    void DefineFixedText(long id, const QString& name, const QString& text);
    // A parameter of the fixed text defined last; throws std::invalid_argument
    // when no fixed text was defined.
    void DefineFixedTextParam(long id, const QString& name, const QString& description);

    int GetFixedTextCount() const { return static_cast<int>(m_texts.size()); }
    long GetFixedTextId(int index) const;
    QString GetFixedTextDescription(int index) const;
    const QList<FixedTextParam>& GetFixedTextParam(int index) const;
    // 1 when the text is that of exactly the languages asked (or none were asked).
    int GetFixedTextDocument(
        int index, ScribaDocument& document, const QStringList* languages) const;
    void SetFixedTextDocument(
        int index, const ScribaDocument& document, const QStringList* languages);
    // The first paragraph's plain text of the document chosen for the languages.
    QString GetFixedTextDocument(int index, const QStringList* languages) const;

    // The text for a printed row: the languages' document with its parameters
    // replaced by the row's values.
    void GetFixedText(long id, ScribaDocument& document, const QList<DataFixedTextParam>& values,
        const QStringList* languages) const;

    void OnSerializeProperty(DArchive& ar);
    virtual void LoadFromXML(const DXMLNodePtr& node);
    virtual void SaveToXML(const DXMLNodePtr& node);

    static QString TextAnalize(const QString& name);

protected:
    int Find(long id) const;
    static int FindLanguage(const QList<FixedTextLanguage>& entries, const QStringList* languages);
    static void SetLanguage(QList<FixedTextLanguage>& entries, const ScribaDocument& document,
        const QStringList* languages);

private:
    FixedText& CheckIndex(int index);
    const FixedText& CheckIndex(int index) const;
    QList<FixedText> m_texts;
};

// The values of a row in the process file.
FOLION_EXPORT DArchive& operator<<(
    DArchive& ar, const QList<DPFixedText::DataFixedTextParam>& values);
FOLION_EXPORT DArchive& operator>>(DArchive& ar, QList<DPFixedText::DataFixedTextParam>& values);
