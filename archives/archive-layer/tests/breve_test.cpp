// Short descriptions and summaries marked by rule, and the wizard that asks for
// the operation, the records and the rule.

#include "ArchiviTestFixture.h"

#include <archivi/DBreve.h>

#include <kernix/DByteBuffer.h>

#include <scriba/ScribaDocument.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

DByteBuffer Rich(const QString& text)
{
    ScribaDocument document;
    document.Load(text, -1);
    DByteBuffer buffer;
    document.Save(buffer);
    return buffer;
}

QString Text(const DByteBuffer& buffer)
{
    ScribaDocument document;
    document.Load(buffer);
    QString text;
    document.WriteText(text);
    return text;
}

struct BreveCase
{
    const char* name;
    int operation;
    int kind;
    int numero; // 0: off
    int primoParagrafo;
    int finoAlPunto;
    const char* before;
    const char* after; // null: unchanged
};

class BreveRules : public ::testing::TestWithParam<BreveCase>
{
};

} // namespace

TEST_P(BreveRules, MarkTheTextAsTheRuleSays)
{
    const BreveCase& c = GetParam();
    DBreve breve;
    breve.m_nOperation = c.operation;
    breve.m_nKind = c.kind;
    breve.m_bNumero = c.numero > 0;
    breve.m_nNumero = c.numero;
    breve.m_bPrimoParagrafo = c.primoParagrafo;
    breve.m_bFinoAlPunto = c.finoAlPunto;
    DByteBuffer rich = Rich(QString::fromUtf8(c.before));
    const QByteArray original = rich.ToByteArray();
    const int result = breve.DoBreve(rich);
    if (!c.after) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(rich.ToByteArray(), original) << "an unchanged text is not saved";
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Text(rich), QString::fromUtf8(c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BreveRules,
    ::testing::Values(
        // The default rule: right after the first full stop (the 18th character).
        BreveCase {"FinoAlPunto", 0, 0, 0, 0, 1, "Scavo di sbancamen. Eseguito a mano.",
            "{Breve}Scavo di sbancamen.{Fine Breve} Eseguito a mano."},
        // Ten characters: an eight-letter word and a blank.
        BreveCase {"NumeroCaratteri", 0, 0, 10, 0, 0, "Muratura portante in mattoni",
            "{Breve}Muratura{Fine Breve} portante in mattoni"},
        BreveCase {"NumeroSenzaSpazi", 0, 0, 10, 0, 0, "Calcestruzzoarmato\nSecondo",
            "{Breve}Calcestruzzoarmato{Fine Breve}\r\nSecondo"},
        BreveCase {"PrimoParagrafo", 0, 0, 0, 1, 0, "Primo\nSecondo.",
            "{Breve}Primo{Fine Breve}\r\nSecondo."},
        // The earliest of the three.
        BreveCase {"TutteLeRegole", 0, 0, 12, 1, 1, "Un testo. Lungo ancora\nAltro",
            "{Breve}Un testo.{Fine Breve} Lungo ancora\r\nAltro"},
        // A summary passes over the blanks at its end.
        BreveCase {"Riassunto", 0, 1, 0, 0, 1, "Prima frase.  Poi il resto.",
            "{Riassunto}Prima frase.  {Fine Riassunto}Poi il resto."},
        // A description that already has a summary gets no short description.
        BreveCase {"GiaRiassunto", 0, 0, 0, 0, 1, "{Riassunto}Uno.{Fine Riassunto} Due.", nullptr},
        BreveCase {"GiaBreve", 0, 1, 0, 0, 1, "{breve}Uno.{fine breve} Due.", nullptr},
        BreveCase {"Vuoto", 0, 0, 0, 0, 1, "", nullptr},
        // Removing the short description leaves the summary.
        BreveCase {"Rimuovi", 1, 0, 0, 0, 1,
            "{Breve}Uno.{Fine Breve} {Riassunto}Due.{Fine Riassunto} {fine  BREVE}",
            "Uno. {Riassunto}Due.{Fine Riassunto} "},
        BreveCase {"RimuoviNiente", 1, 0, 0, 0, 1, "Nessun marcatore.", nullptr},
        // Language sections: the rest first, each section wrapped again.
        BreveCase {"Lingue", 0, 0, 0, 0, 1,
            "{lingua: Inglese}Short one. Text.{fine lingua}Testo italiano. Altro.",
            "{Breve}Testo italiano.{Fine Breve} Altro.\r\n"
            "{lingua:inglese}{Breve}Short one.{Fine Breve} Text.{fine lingua}"},
        // An empty section disappears.
        BreveCase {"LinguaVuota", 0, 0, 0, 0, 1, "{lingua: de}{fine lingua}Solo. Questo.",
            "{Breve}Solo.{Fine Breve} Questo."},
        // A language marker that nothing closes stays in the text.
        BreveCase {"LinguaNonChiusa", 0, 0, 0, 0, 1, "Testo. {lingua: en}Text.",
            "{Breve}Testo.{Fine Breve} {lingua: en}Text."}),
    [](const ::testing::TestParamInfo<BreveCase>& info) { return std::string(info.param.name); });

TEST(Breve, TheWizardAsksForARuleAndRunsOverTheRecords)
{
    struct Records : DBreve
    {
        int selected = 0;
        QStringList loops;
        int IsElementSelected() override { return selected; }
        void LoopSelected(DProgress&) override { loops << QStringLiteral("selezionati"); }
        void LoopAll(DProgress&) override { loops << QStringLiteral("tutti"); }
    };
    MessageWatcher messages;
    Records wizard;
    wizard.selected = 1;
    QTimer::singleShot(0, &wizard, [&wizard] {
        EXPECT_EQ(wizard.currentId(), int(DBreve::pageType));
        wizard.m_pPageType->m_pRiassunto->setChecked(true);
        wizard.next();
        EXPECT_EQ(wizard.currentId(), int(DBreve::pageElement));
        EXPECT_TRUE(wizard.m_pPageElement->m_pSelezionati->isChecked());
        wizard.next();
        ASSERT_EQ(wizard.currentId(), int(DBreve::pageRule));
        EXPECT_TRUE(wizard.m_pPageRule->m_pFinoAlPunto->isChecked());
        EXPECT_EQ(wizard.m_pPageRule->m_pCaratteri->value(), 80);
        // Without a rule the page stays.
        wizard.m_pPageRule->m_pFinoAlPunto->setChecked(false);
        EXPECT_FALSE(wizard.validateCurrentPage());
        wizard.m_pPageRule->m_pNumero->setChecked(true);
        wizard.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(wizard.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.texts, QStringList {QStringLiteral("Selezionare un criterio")});
    EXPECT_EQ(wizard.loops, QStringList {QStringLiteral("selezionati")});
    EXPECT_EQ(wizard.m_nKind, 1);
    EXPECT_EQ(wizard.m_bNumero, 1);
    EXPECT_EQ(wizard.m_bFinoAlPunto, 0);

    // Removing: no rule page, and without a selection only all records.
    Records remove;
    QTimer::singleShot(0, &remove, [&remove] {
        remove.m_pPageType->m_pRimuovi->setChecked(true);
        remove.next();
        EXPECT_FALSE(remove.m_pPageElement->m_pSelezionati->isEnabled());
        EXPECT_EQ(remove.m_pPageElement->nextId(), -1);
        remove.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(remove.exec(), QDialog::Accepted);
    EXPECT_EQ(remove.loops, QStringList {QStringLiteral("tutti")});
    EXPECT_EQ(remove.m_nOperation, 1);
}
