#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <gtest/gtest.h>

TEST(RegisteredNames, AnotherLibraryRegisteringTheSameNamesGetsTheSameNumbers)
{
    // The library registered its names while it loaded; a second module that
    // registers them itself meets the same numbers.
    EXPECT_EQ(DRegisterWindowMessage(QStringLiteral("DDockingPaneFrame::CREATE")),
        DDockingPaneFrameMessages::s_msgCreate());
    EXPECT_EQ(DRegisterWindowMessage(QStringLiteral("BrontelSearchNotify")),
        DArchiviCreate::s_nMsgSearchNotify());
    EXPECT_EQ(DRegisterWindowMessage(QStringLiteral("DFilterViewApply")),
        DDockingPaneFrameMessages::s_evtFilterApply());
    EXPECT_NE(DDockingPaneFrameMessages::s_msgCreate(), DDockingPaneFrameMessages::s_msgDestroy());
    EXPECT_EQ(DRegisteredMessageName(DDockingPaneFrameMessages::s_msgLayoutLoad()),
        QStringLiteral("DDockingPaneFrame::LAYOUTLOAD"));
    EXPECT_EQ(DArchiviRegisteredMessageNames().size(), 18);
    EXPECT_EQ(DRegisterClipboardFormat(QStringLiteral("BrontelArchivi")),
        DArchiviClipboardFormats::s_nArchivi());
    EXPECT_EQ(DArchiviClipboardFormats::s_nArchivi(),
        QStringLiteral("application/x-quarvel-BrontelArchivi"));
}

TEST(CatalogueNames, NamesThatCouldLeaveTheDocumentFoldersAreRefused)
{
    const struct
    {
        const char* name;
        bool valid;
    } cases[]
        = {{"Scuola", true}, {"Nuovo Lavoro (1)", true}, {"~Prezzario", true}, {"L'asilo", true},
            {"", false}, {".", false}, {"..", false}, {"A\\B", false}, {"../fuori", false},
            {"a/b", false}, {"Stima.", false}, {"Stima ", false}, {"riga\nnuova", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DArchiviIsValidName(QString::fromUtf8(c.name)), c.valid) << c.name;
}
