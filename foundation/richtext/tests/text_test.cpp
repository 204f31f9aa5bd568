// Plain text of stored rich texts, key forms, marker analysis, the library start.

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DPopupInfo.h>

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

TEST(ScribaText, KeyTextTransform)
{
    const struct
    {
        const char16_t* text;
        int length;
        const char16_t* key;
    } cases[] = {
        {u"fine legge", -1, u"finelegge"},
        {u"Fine Tag", -1, u"finetag"},
        {u"  Muratura  PORTANTE\t", -1, u"muraturaportante"},
        {u"Città", -1, u"città"},
        {u"abc def", 4, u"abc"},
        {u"", -1, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            KeyTextTransform(QString::fromUtf16(c.text), c.length), QString::fromUtf16(c.key));
}

TEST(ScribaText, RtfToText)
{
    DByteBuffer rtf("{\\rtf1\\ansi Prima {\\b riga}\\par seconda}");
    EXPECT_EQ(ScribaRtfToText(rtf, 0xFFFFFFFF, 1), QStringLiteral("Prima riga\r\nseconda"));
    EXPECT_EQ(ScribaRtfToText(rtf, 0xFFFFFFFF, 0), QStringLiteral("Prima riga"));
    EXPECT_EQ(ScribaRtfToText(rtf, 3, 1), QStringLiteral("Pri"));
    EXPECT_TRUE(ScribaGetCheckRtf(rtf));

    ScribaDocument long_;
    long_.Load(QString(300, u'z'));
    DByteBuffer stored;
    long_.Save(stored);
    ASSERT_TRUE(stored.IsCompressed());
    EXPECT_TRUE(ScribaGetCheckRtf(stored));
    EXPECT_EQ(ScribaRtfToText(stored, 0xFFFFFFFF, 1), QString(300, u'z'));

    const char text[] = "non RTF";
    EXPECT_EQ(ScribaRtfToText(text, 7, 0xFFFFFFFF, 1), QStringLiteral("non RTF"));
    EXPECT_FALSE(ScribaGetCheckRtf(DByteBuffer(text)));
}

TEST(ScribaText, AnalysisOfMarkers)
{
    const char16_t* source = u"{breve}Scavo{fine breve} a sezione obbligata "
                             u"{lingua: English}Trench excavation{fine lingua}"
                             u"{lingua: Deutsch}Graben{fine lingua}"
                             u" secondo {legge}DM 17/01/2018{fine legge}";
    const struct
    {
        QStringList languages;
        int select;
        int breve;
        int markers;
        const char16_t* text;
    } cases[] = {
        {{QStringLiteral("Standard")}, 1, 0, 1,
            u"Scavo a sezione obbligata  secondo DM 17/01/2018"},
        {{QStringLiteral("english")}, 1, 0, 1,
            u"Scavo a sezione obbligata Trench excavation secondo DM 17/01/2018"},
        {{QStringLiteral("Standard")}, 1, 1, 1, u"Scavo"},
        {{QStringLiteral("Standard")}, 1, 0, 0,
            u"{breve}Scavo{fine breve} a sezione obbligata  secondo {legge}DM 17/01/2018{fine "
            u"legge}"},
        {{}, 0, 0, 1, u"Scavo a sezione obbligata Trench excavationGraben secondo DM 17/01/2018"},
    };
    for (const auto& c : cases) {
        ScribaDocument document;
        document.Load(QString::fromUtf16(source));
        RtfAnalizeText(document, c.languages, c.select, c.breve, c.markers);
        QString text;
        document.WriteText(text);
        EXPECT_EQ(text, QString::fromUtf16(c.text))
            << c.languages.join(u',').toStdString() << c.breve;
    }

    ScribaDocument plain;
    plain.Load(QStringLiteral("Nessun marcatore"));
    EXPECT_EQ(RtfAnalizeTextBreve(plain, 1, 0), 0);
    ScribaDocument shortOnly;
    shortOnly.Load(QStringLiteral("Lungo {Breve}corto{Fine Breve} coda"));
    EXPECT_EQ(RtfAnalizeTextBreve(shortOnly, 1, 0), 1);
    QString text;
    shortOnly.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("corto"));
}

TEST(ScribaText, LibraryInstallsTheFoundationsRtfReader)
{
    ScribaInit();
    QTextDocument document;
    ASSERT_TRUE(DReadRichText(document, QByteArray("{\\rtf1 Avviso {\\b importante}}")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Avviso importante"));
    QTextCursor cursor = document.find(QStringLiteral("importante"));
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST(ScribaText, ShortDescriptionLength)
{
    EXPECT_EQ(NumCharBreveGetState(), 80);
    NumCharBreveSetState(120);
    EXPECT_EQ(NumCharBreveGetState(), 120);
    NumCharBreveSetState(0);
    EXPECT_EQ(NumCharBreveGetState(), 80);
}
