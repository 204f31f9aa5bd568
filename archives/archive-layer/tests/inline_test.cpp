#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviBancheDati.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviData.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DArchiviLavoro.h>
#include <archivi/DArchiviPrintProcess.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DFilter.h>

#include <memory>
#include <stdexcept>

namespace {

class DatiContati : public DArchiviData
{
public:
    int changes = 0;
    void ChangeData() override
    {
        ++changes;
        DArchiviData::ChangeData();
    }
};

} // namespace

TEST(InlineInterface, RangeTestedAccessesRefuseMinusOneAndTheCount)
{
    std::unique_ptr<DArchivi> archive(DArchiviCreate::Find(1)->Create());
    EXPECT_EQ(archive->CountChildArchive(), 0);
    EXPECT_THROW(archive->GetChildArchive(-1), std::out_of_range);
    EXPECT_THROW(archive->GetChildArchive(0), std::out_of_range);

    DArchiviComponents components;
    components.Add(25);
    components.Add(26);
    EXPECT_EQ(components[1], 26);
    EXPECT_THROW(components[-1], std::out_of_range);
    EXPECT_THROW(components[2], std::out_of_range);
    components.Copy(components);
    EXPECT_EQ(components.GetSize(), 2);
    EXPECT_EQ(components[0], 25);

    DArchiviImportExport list;
    list.m_aList = {{1, QStringLiteral("*.cmp")}};
    list.m_nIndex = -1;
    EXPECT_THROW(list.GetType(), std::out_of_range);
    list.m_nIndex = 1;
    EXPECT_THROW(list.GetFileNameType(), std::out_of_range);
    list.m_nIndex = 0;
    EXPECT_EQ(list.GetType(), 1);
    EXPECT_EQ(list.GetFileNameType(), QStringLiteral("*.cmp"));
    EXPECT_TRUE(list.IsExport());

    DArchiviFormat format;
    format.SetFormat(3, QStringLiteral("#.##0,00"));
    EXPECT_EQ(format.Get(3), QStringLiteral("#.##0,00"));
    EXPECT_THROW(format.Get(-1), std::out_of_range);
    EXPECT_THROW(format.Get(DArchiviFormat::formatTypes), std::out_of_range);
    EXPECT_FALSE(DArchiviFormat::IsFormatNumber(14));
    EXPECT_FALSE(DArchiviFormat::IsFormatNumber(26));
}

TEST(InlineInterface, SmallMembersAnswerAsTheirClassesSay)
{
    DArchiviTableItem item;
    item.m_nFlags = 0x0A;
    EXPECT_TRUE(item.IsDeleted());
    EXPECT_TRUE(item.IsBancaDati());
    EXPECT_FALSE(item.IsLavoro());
    EXPECT_FALSE(item.IsUnico());

    DatiContati data;
    data.OnFilterSinkChange();
    EXPECT_EQ(data.changes, 1);
    EXPECT_TRUE(data.IsModified());

    std::unique_ptr<DArchivi> archive(DArchiviCreate::Find(0)->Create());
    EXPECT_EQ(archive->GetMainType(), 255);
    EXPECT_TRUE(archive->IsOpenAs());
    EXPECT_EQ(archive->GetTypeCreate(), DArchiviCreate::Find(0));
    EXPECT_EQ(archive->AllineaFile(QStringLiteral("x")), 1);
    archive->SetOpenInBancaDati();
    EXPECT_TRUE(archive->IsOpenInBancaDati());
    DArchiviLavoro folder;
    EXPECT_EQ(folder.OnOpenArchive(), 1);
    EXPECT_EQ(folder.Import(QStringLiteral("a")), 1);
    EXPECT_EQ(folder.Export(QStringLiteral("a")), 1);

    // A copy of a type object is one more registered type, gone with it.
    const qsizetype before = DArchiviCreate::s_aArchiviCreate().size();
    {
        DArchiviCreateCartella copy(DArchiviCreateCartella::Get());
        EXPECT_EQ(DArchiviCreate::s_aArchiviCreate().size(), before + 1);
        EXPECT_EQ(DArchiviCreate::Find(255), &DArchiviCreateCartella::Get());
        EXPECT_EQ(copy.Move(nullptr, 0, nullptr, 0, 0), 1);
    }
    EXPECT_EQ(DArchiviCreate::s_aArchiviCreate().size(), before);

    DArchiviPrintCommands_t commands;
    commands.SetLevel(2);
    commands.AddLevel(3);
    commands.RemoveLevel(1);
    EXPECT_EQ(commands.GetLevel(), 4);
    commands.AddName(QStringLiteral("a"));
    commands.AddName(QStringLiteral("b"));
    commands.RemoveName();
    EXPECT_EQ(commands.GetNames(), QStringList {QStringLiteral("a")});
    DArchiviPrintProcess process;
    EXPECT_TRUE(process.CanEvaluate());
    process.SetError(7, QStringLiteral("errore"));
    EXPECT_FALSE(process.CanEvaluate());
    EXPECT_EQ(process.GetErrorId(), 7);

    DFilterDBTree tree;
    tree.SetOptions(5);
    EXPECT_TRUE(tree.IsEditable());
    EXPECT_FALSE(tree.IsDataTree());
    EXPECT_TRUE(tree.IsLabelProperty());
    EXPECT_FALSE(tree.IsRecycledSupported());
    EXPECT_EQ(tree.OnButtonChanged(), 1);

    DArchiviBancaDatiRifInfo info;
    EXPECT_EQ(info.m_lId, 0);
    EXPECT_EQ(info.m_bFlag, 0);
    EXPECT_EQ(info.m_lIdRif, 0);
    DArchiviBancheDatiModify modify;
    modify.SetInsertPos(2, nullptr, nullptr);
    DArchiviBancheDatiModify copy(modify);
    DArchiviBancheDatiModify assigned;
    assigned = modify;
    EXPECT_EQ(copy.SetInsertPos(2, nullptr, nullptr), 0);
}
