#include <kernix/DResourceLanguage.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWizard>

#include <memory>

namespace {

QStringList captions(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ResourceLanguage : public ::testing::Test
{
protected:
    void TearDown() override { DResourceLanguage::SetLanguage("IT"); }
};

} // namespace

TEST_F(ResourceLanguage, CodesAndIds)
{
    EXPECT_EQ(DResourceLanguage::GetLanguage(false), "IT");
    EXPECT_EQ(DResourceLanguage::GetLanguage(true), "");
    EXPECT_EQ(DResourceLanguage::GetLanguageID(), 0x10);
    DResourceLanguage::SetLanguage("en");
    EXPECT_EQ(DResourceLanguage::GetLanguage(true), "EN");
    EXPECT_EQ(DResourceLanguage::GetLanguageID(), 0x09);
    DResourceLanguage::SetLanguage("DE");
    EXPECT_EQ(DResourceLanguage::GetLanguage(), "DE");
    EXPECT_EQ(DResourceLanguage::GetLanguageID(), 0);

    // Codes from the settings name folders: anything but two letters is refused.
    for (const char* bad : {"", "E", "ENG", "..", "E/", "\xc3\xa8n", "1A"}) {
        DResourceLanguage::SetLanguage(QString::fromUtf8(bad));
        EXPECT_EQ(DResourceLanguage::GetLanguage(), "DE") << bad;
    }
}

TEST_F(ResourceLanguage, KernixStringsFollowTheLanguage)
{
    DResourceLanguage& kernix = KernixResourceLanguage();
    EXPECT_EQ(kernix.GetResourceHandle(), kernix.GetModuleHandleA());
    EXPECT_EQ(kernix.LoadStringA(1054), "Versione sconosciuta");
    DResourceLanguage::SetLanguage("EN");
    EXPECT_NE(kernix.GetResourceHandle(), kernix.GetModuleHandleA());
    EXPECT_EQ(kernix.LoadStringA(1054), "Unknown version");
    EXPECT_EQ(kernix.FormatString(1015, "Verifica", 2, 3), "Verifica (step 2 of 3)");
    // A language without resources uses the library's own.
    DResourceLanguage::SetLanguage("FR");
    EXPECT_EQ(kernix.GetResourceHandle(), kernix.GetModuleHandleA());
    EXPECT_EQ(kernix.LoadStringA(1054), "Versione sconosciuta");
}

TEST_F(ResourceLanguage, LanguageFolderOnDiskAndFallback)
{
    // A library's table for another language may sit beside the program.
    const QString folder
        = QDir(QCoreApplication::applicationDirPath()).filePath("lang/DE/ModTestDE");
    writeFile(folder + "/strings.txt", "1\tEins\n");
    writeFile(folder + "/RTF/7", "deutsch");
    QTemporaryDir base;
    writeFile(base.filePath("strings.txt"), "1\tUno\n2\tDue\n");
    writeFile(base.filePath("RTF/7"), "italiano");
    writeFile(base.filePath("RTF/8"), "solo");
    DResourceHandle own(base.path());
    auto module = std::make_unique<DResourceLanguage>(own, "ModTest");

    DResourceLanguage::SetLanguage("DE");
    EXPECT_EQ(module->LoadStringA(1), "Eins");
    EXPECT_EQ(module->LoadStringA(2), "Due");
    EXPECT_EQ(module->LoadStringA(3), "");
    EXPECT_EQ(module->LoadStringA(7, "RTF"), "deutsch");
    EXPECT_EQ(module->LoadStringA(8, "RTF"), "solo");
    EXPECT_EQ(module->LoadStringA(9, "RTF"), "");

    // Each change drops the old resources; the next use finds the new ones.
    DResourceLanguage::SetLanguage("IT");
    EXPECT_EQ(module->GetResourceHandle(), &own);
    EXPECT_EQ(module->LoadStringA(1), "Uno");
    module.reset();
    QDir(QDir(QCoreApplication::applicationDirPath()).filePath("lang/DE")).removeRecursively();
}

TEST_F(ResourceLanguage, ResourceStrings)
{
    DResourceLanguage& kernix = KernixResourceLanguage();
    DResourceString none(&kernix, 0);
    EXPECT_EQ(QString(none), "");
    EXPECT_TRUE(none.IsEmpty());
    DResourceString later(&kernix, 1054);
    EXPECT_TRUE(later.IsEmpty());
    DResourceLanguage::SetLanguage("EN");
    EXPECT_EQ(QString(later), "Unknown version");
    DResourceLanguage::SetLanguage("IT");
    // Loaded once: it keeps the text of its first use.
    EXPECT_EQ(QString(later), "Unknown version");
    DResourceString fixed(QStringLiteral("fisso"));
    EXPECT_EQ(QString(fixed), "fisso");
    DResourceString copy = later;
    EXPECT_EQ(QString(copy), "Unknown version");
}

TEST_F(ResourceLanguage, ProgramResourcesBecomeCurrent)
{
    QTemporaryDir base;
    writeFile(base.filePath("strings.txt"), "1\tUno\n");
    DResourceHandle own(base.path());
    {
        DResourceLanguage program(own, "Prog", true);
        DResourceLanguage::SetLanguage("EN");
        EXPECT_EQ(DGetResourceHandle(), &own);
        EXPECT_EQ(DResourceLanguage::GetAppResourceHandle(), &own);
        {
            DUseResourceLanguage use(KernixResourceLanguage());
            EXPECT_EQ(DGetResourceHandle(), KernixResourceLanguage().GetResourceHandle());
        }
        EXPECT_EQ(DGetResourceHandle(), &own);
    }
    EXPECT_EQ(DGetResourceHandle(), nullptr);
    EXPECT_EQ(DResourceLanguage::GetAppResourceHandle(), nullptr);
}

TEST_F(ResourceLanguage, MessageBoxButtonsAndIcons)
{
    struct Case
    {
        unsigned style;
        QStringList captions;
        QMessageBox::Icon icon;
    } cases[] = {
        {DMB::OK, {"&OK"}, QMessageBox::Warning},
        {DMB::OKCANCEL, {"&Annulla", "&OK"}, QMessageBox::Warning},
        {DMB::YESNO, {"&No", "&Si"}, QMessageBox::Question},
        {DMB::YESNOCANCEL, {"&Annulla", "&No", "&Si"}, QMessageBox::Question},
        {DMB::ABORTRETRYIGNORE, {"&Annulla", "&Ignora", "&Riprova"}, QMessageBox::NoIcon},
        {DMB::RETRYCANCEL | DMB::ICONERROR, {"&Annulla", "&Riprova"}, QMessageBox::Critical},
        {DMB::CANCELTRYCONTINUE | DMB::ICONINFORMATION,
            {"&Annulla", "&Continua", "&Riprova di nuovo"}, QMessageBox::Information},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMessageBox> box(
            DResourceLanguage::CreateMessageBox(nullptr, "t", c.style));
        EXPECT_EQ(captions(box.get()), c.captions) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->windowTitle(), QCoreApplication::applicationName());
    }
    std::unique_ptr<QMessageBox> box(
        DResourceLanguage::CreateMessageBox(nullptr, "t", DMB::YESNOCANCEL | DMB::DEFBUTTON2));
    EXPECT_EQ(box->defaultButton()->text(), "&No");

    DResourceLanguage::SetLanguage("EN");
    box.reset(DResourceLanguage::CreateMessageBox(nullptr, "t", DMB::YESNOCANCEL));
    EXPECT_EQ(captions(box.get()), QStringList({"&No", "&Yes", "Cancel"}));
}

TEST_F(ResourceLanguage, MessageBoxReturnsTheButton)
{
    auto answer = [](const QString& caption) {
        QTimer::singleShot(0, [caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == caption)
                    button->click();
            }
        });
    };
    answer("&No");
    EXPECT_EQ(DResourceLanguage::MessageBoxA("Continuare?", DMB::YESNO), DID::NO);
    answer("&OK");
    EXPECT_EQ(KernixResourceLanguage().MessageBoxA(1054, DMB::OK), DID::OK);
}

TEST_F(ResourceLanguage, SheetButtons)
{
    DResourceLanguage::SetLanguage("EN");
    QWizard wizard;
    DResourceLanguage::InitPropertySheet(&wizard);
    EXPECT_EQ(wizard.buttonText(QWizard::BackButton), "< Back");
    EXPECT_EQ(wizard.buttonText(QWizard::NextButton), "Next >");
    EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), "Finish");
    DResourceLanguage::SetLanguage("IT");
    DResourceLanguage::SetPropertySheetText(&wizard);
    EXPECT_EQ(wizard.buttonText(QWizard::BackButton), "< Indietro");
    EXPECT_EQ(wizard.buttonText(QWizard::CancelButton), "Annulla");
    QDialogButtonBox buttons(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    DResourceLanguage::SetPropertySheetText(&buttons);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Apply)->text(), "Applica");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Annulla");
}
