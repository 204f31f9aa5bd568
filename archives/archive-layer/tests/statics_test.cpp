#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviPrintProcess.h>
#include <archivi/DArchiviStatic.h>

#include <gtest/gtest.h>

TEST(Statics, StringTablesGiveTheLibraryTexts)
{
    EXPECT_TRUE(DArchiviComponents::GetName(19).isEmpty());
    EXPECT_TRUE(DArchiviComponents::GetName(60).isEmpty());
    EXPECT_EQ(DArchiviComponents::GetName(20), QStringLiteral("Analisi"));
    EXPECT_EQ(DArchiviComponents::GetName(56), QStringLiteral("Scadenzario"));
    EXPECT_EQ(DArchiviComponents::GetName(57), QStringLiteral("Categorie standard"));
    EXPECT_EQ(DArchiviComponents::GetName(59), QStringLiteral("Pianificazione economica"));
    EXPECT_EQ(
        DArchiviFormat::s_TipiName(3), QStringLiteral("% Capitoli Standard  computo/contabilità"));
    EXPECT_EQ(DArchiviFormat::s_TipiName(4), QStringLiteral("% Capitoli Standard elenco prezzi"));
    EXPECT_EQ(DArchiviFormat::s_TipiName(5), QStringLiteral("Incremento capitolo"));
    EXPECT_EQ(DArchiviFormat::s_TipiName(33), QStringLiteral("CAM: Percentuale"));
    EXPECT_FALSE(DArchiviFormat::IsFormatNumber(14));
    EXPECT_FALSE(DArchiviFormat::IsFormatNumber(26));
    EXPECT_EQ(DCategorieStandardAttributiTypeName(4), QStringLiteral("Lista"));
    EXPECT_EQ(DCategorieStandardAttributiTypeName(5), QStringLiteral("???"));
    EXPECT_EQ(DArchiviProgramName(0), QStringLiteral("Pelvora"));
    EXPECT_EQ(DArchiviProgramName(8), QStringLiteral("Altro..."));
    EXPECT_TRUE(DArchiviProgramName(9).isEmpty());
    EXPECT_TRUE(DArchiviProgramName(-1).isEmpty());
    EXPECT_EQ(DFilterItemTexts::s_lpszNull(), QStringLiteral("(vuoto)"));
    EXPECT_EQ(DArchiviPrintProcess::s_lpszErrorArchiveNameUnknown(),
        QStringLiteral("L'archivo specificato non esiste"));
}

TEST(Statics, ClassificationOfWorksOfTheDecree)
{
    EXPECT_EQ(DCategorieDM14313::Tree().size(), 106);
    const int u03 = DCategorieDM14313::GetTipoOperaByCode(QStringLiteral("u.03"));
    EXPECT_EQ(u03, 60);
    EXPECT_DOUBLE_EQ(DCategorieDM14313::GetOperaGrado(u03), 1.0);
    EXPECT_EQ(DCategorieDM14313::GetIdFromOpera(60), 104);
    EXPECT_EQ(DCategorieDM14313::GetOperaFromId(104), 60);
    EXPECT_EQ(DCategorieDM14313::GetIdFromOpera(59), 102);
    EXPECT_EQ(DCategorieDM14313::GetOperaCode(59), QStringLiteral("U.02"));
    EXPECT_FALSE(DCategorieDM14313::IsIdOpera(0));
    EXPECT_TRUE(DCategorieDM14313::GetTextId(0).isEmpty());
    EXPECT_TRUE(DCategorieDM14313::GetTextId(105).isEmpty());
    EXPECT_EQ(DCategorieDM14313::GetTipoOperaByCode(QStringLiteral("IB.01")), -1);
    const int ib04 = DCategorieDM14313::GetTipoOperaByCode(QStringLiteral("IB.04"));
    EXPECT_EQ(DCategorieDM14313::GetOperaText(ib04),
        QStringLiteral("Depositi e discariche senza trattamento dei rifiuti."));
    EXPECT_EQ(DCategorieDM14313::GetAssocedCategoria(
                  DCategorieDM14313::GetAssocedDestinazioneFunzionale(u03)),
        8);
    EXPECT_EQ(DCategorieDM14313::GetCodeTextId(104),
        QStringLiteral("U.03 - ") + DCategorieDM14313::GetOperaText(60));
    const int e01 = DCategorieDM14313::GetIdFromOpera(0);
    EXPECT_EQ(DCategorieDM14313::GetIdParent(e01), e01 - 1);
    EXPECT_EQ(DCategorieDM14313::GetIdParent(e01 - 1), 1);
    EXPECT_EQ(DCategorieDM14313::TipoCategoria()[6].lpszText,
        std::string("PAESAGGIO, AMBIENTE, NATURALIZZA ZIONE, AGROALIMEN TARE, ZOOTECNICA, "
                    "RURALITA\u2019, FORESTE"));
}

TEST(Statics, StandardCategoryFramesShowTheirPanesOnlyWithTheComponent)
{
    EXPECT_EQ(DCategorieStandardView::GetFrameInfo(20), nullptr);
    const DDockingPaneFrameInfo* frame = DCategorieStandardView::GetFrameInfo(19);
    ASSERT_TRUE(frame);
    EXPECT_STREQ(frame->pPane[1].lpszViewClass, "DCategorieStandard20View");
    EXPECT_STREQ(frame->pPane[2].lpszViewClass, "DCategorieStandardAttributi20View");
    EXPECT_EQ(frame->pPane[0].nLeft, 3);
    EXPECT_EQ(frame->pPane[4].nKind, 0);

    struct Manager : DDockingPaneFrameManager
    {
        bool allow = false;
        bool IsPermission(int what, int item) override { return allow && what == 5 && item == 57; }
    } manager;
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(manager.OnCanShowPane(frame, &frame->pPane[i]));
    manager.allow = true;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(manager.OnCanShowPane(frame, &frame->pPane[i]));
    EXPECT_FALSE(DStaticPrint::sizeImporto() != DPSize(1420));
}
