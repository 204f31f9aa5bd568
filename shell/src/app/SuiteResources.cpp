// The program's strings, menus and icons.

#include "app/SuiteResources.h"

#include <kernix/DException.h>
#include <kernix/DImageManager.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>

namespace {

const DResourceHandle& suiteResources()
{
    static const DResourceHandle resources(QStringLiteral(":/quarvel"));
    return resources;
}

// A menu item: the text of a string of the program, the command as data.
QAction* item(QMenu* menu, unsigned text, unsigned id)
{
    QAction* action = menu->addAction(SuiteLoadString(text));
    action->setData(id);
    return action;
}

QAction* itemText(QMenu* menu, const QString& text, unsigned id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// A menu resource of one popup.
QMenu* popupMenu(QWidget* parent, unsigned title, QMenu** popup)
{
    auto* top = new QMenu(parent);
    *popup = top->addMenu(SuiteLoadString(title));
    return top;
}

void registerMenus()
{
    // The first popup "&File" is the application menu of the system button.
    DMenu::RegisterMenu(SuiteMenu::Main, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15165, &p);
        item(p, 15166, SuiteCmd::FileNew);
        item(p, 15167, SuiteCmd::FileOpen);
        item(p, 15168, SuiteCmd::OpenBanks);
        itemText(p, SuiteCommandCaption(SuiteCmd::OpenAnagrafica) + QStringLiteral("..."),
            SuiteCmd::OpenAnagrafica);
        item(p, 15169, SuiteCmd::OpenStandardList);
        item(p, 15170, SuiteCmd::OpenSpesario);
        item(p, 15171, SuiteCmd::OpenUfficio);
        item(p, 15172, SuiteCmd::OpenScadenzario);
        p->addSeparator();
        item(p, 15173, SuiteCmd::Print);
        item(p, 15181, SuiteCmd::ExternalData);
        item(p, 15180, SuiteCmd::Manage);
        item(p, 15174, SuiteCmd::FileClose);
        p->addSeparator();
        QAction* recent = item(p, 15139, SuiteCmd::RecentFirst);
        recent->setEnabled(false);
        item(p, 15140, SuiteCmd::Options);
        item(p, 15141, SuiteCmd::AppExit);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Properties, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 11033, &p);
        p->setTitle(SuiteCommandCaption(SuiteCmd::Properties));
        itemText(p, SuiteCommandCaption(SuiteCmd::Properties), SuiteCmd::Properties);
        item(p, 15164, SuiteCmd::NumberFormats);
        item(p, 11600, SuiteCmd::Components);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Sections, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 11115, &p);
        item(p, 11127, SuiteCmd::SectionsGallery);
        p->addSeparator();
        item(p, 15155, SuiteCmd::SectionsPane);
        item(p, 15156, SuiteCmd::RestoreSections);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Windows, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 11114, &p);
        item(p, 15157, SuiteCmd::WindowCascade);
        item(p, 15158, SuiteCmd::WindowTileHorz);
        item(p, 15159, SuiteCmd::WindowTileVert);
        item(p, 15160, SuiteCmd::WindowArrange);
        item(p, 15161, SuiteCmd::WindowList);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Panes, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 11099, &p);
        item(p, 11600, SuiteCmd::Panes);
        p->addSeparator();
        item(p, 15162, SuiteCmd::GridDataPane);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Filters, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15163, &p);
        item(p, 15163, SuiteCmd::ShowFilters);
        return top;
    });
    // The pages of the application menu.
    DMenu::RegisterMenu(SuiteMenu::Open, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15178, &p);
        item(p, 15175, SuiteCmd::FileOpen);
        item(p, 15142, SuiteCmd::FoldersPane);
        item(p, 15143, SuiteCmd::FindArchives);
        item(p, 15144, SuiteCmd::OpenExamples);
        itemText(p, SuiteCommandCaption(SuiteCmd::OpenExamples2), SuiteCmd::OpenExamples2);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::ExternalData, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15181, &p);
        item(p, 15145, SuiteCmd::ImportArchives);
        item(p, 15146, SuiteCmd::ExportArchives);
        itemText(
            p, SuiteLoadString(SuiteCmd::ExternalDataLabel).mid(1), SuiteCmd::ExternalDataLabel);
        item(p, 15049, SuiteCmd::Import);
        itemText(p, SuiteCommandCaption(SuiteCmd::Export), SuiteCmd::Export);
        item(p, 15182, SuiteCmd::SaveAsModel);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Print, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15179, &p);
        item(p, 15147, SuiteCmd::PrintPreview);
        item(p, 15148, SuiteCmd::Print);
        item(p, 15149, SuiteCmd::PrintSetup);
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Manage, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15180, &p);
        item(p, 15150, SuiteCmd::ChangeDatabase);
        itemText(p, SuiteCommandCaption(SuiteCmd::Users), SuiteCmd::Users);
        item(p, 15151, SuiteCmd::ResetOpenArchives);
        item(p, 15152, SuiteCmd::EmptyAllBins);
        itemText(p, SuiteCommandCaption(SuiteCmd::Laws), SuiteCmd::Laws);
        itemText(p, SuiteCommandCaption(SuiteCmd::Tags), SuiteCmd::Tags);
        itemText(p, SuiteLoadString(SuiteCmd::ManageLabel).mid(1), SuiteCmd::ManageLabel);
        item(p, 15138, SuiteCmd::Properties);
        item(p, 15153, SuiteCmd::Optimize);
        item(p, 15154, SuiteCmd::EmptyArchiveBins);
        return top;
    });
    // The context menu of the folders pane.
    DMenu::RegisterMenu(SuiteMenu::Folders, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15187, &p);
        item(p, 15134, SuiteCmd::FolderOpen);
        p->addSeparator();
        item(p, 15135, SuiteCmd::EditCut);
        item(p, 15132, SuiteCmd::EditCopy);
        item(p, 15136, SuiteCmd::EditPaste);
        p->addSeparator();
        item(p, 15131, SuiteCmd::Delete);
        p->addSeparator();
        item(p, 15137, SuiteCmd::Rename);
        p->addSeparator();
        item(p, 15138, SuiteCmd::Properties);
        return top;
    });
    // The context menu of the reference data banks' tree.
    DMenu::RegisterMenu(SuiteMenu::Banks, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15002, &p);
        item(p, 15130, 49101);
        item(p, 15131, SuiteCmd::Delete);
        p->addSeparator();
        item(p, 15132, SuiteCmd::EditCopy);
        item(p, 15133, SuiteCmd::EditPaste);
        return top;
    });
    // The names of the search frame of the data banks window.
    DMenu::RegisterMenu(SuiteMenu::BanksNames, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15002, &p);
        p->addAction(SuiteLoadString(15001));
        return top;
    });
    DMenu::RegisterMenu(SuiteMenu::Search, [](QWidget* parent) {
        QMenu* p = nullptr;
        QMenu* top = popupMenu(parent, 15001, &p);
        p->setTitle(SuiteLoadString(15001) + QStringLiteral("\tSearch"));
        return top;
    });
}

void registerIcons()
{
    static const unsigned commands[] = {57600, 57601, 57602, 57606, 57607, 57609, 57643, 57644,
        57664, 57665, 57667, 11015, 11021, 11022, 11023, 11024, 11025, 11031, 11032, 11033, 11034,
        11038, 11054, 11061, 11062, 11063, 11067, 11069, 11071, 11080, 11086, 11099, 11102, 11104,
        11107, 11114, 11115, 11136, 11138, 11140, 11144, 11147, 11151, 11450, 49319, 49325, 49504,
        49507, 49509};
    for (unsigned id : commands) {
        const QString path = QStringLiteral(":/quarvel/icons/%1.svg").arg(id);
        if (QFile::exists(path))
            DImageManager::SetIcon(id, QIcon(path));
    }
    // The examples in English share the picture of the Italian ones.
    DImageManager::SetIcon(11142, QIcon(QStringLiteral(":/quarvel/icons/11104.svg")));
    DImageManager::SetIcon(11072, QIcon(QStringLiteral(":/quarvel/icons/57601.svg")));
}

} // namespace

DResourceLanguage& SuiteResourceLanguage()
{
    static DResourceLanguage language(suiteResources(), QStringLiteral("quarvel"), true);
    return language;
}

QString SuiteLoadString(unsigned id)
{
    return SuiteResourceLanguage().LoadStringA(id);
}

QString SuiteCommandCaption(unsigned id)
{
    const QString text = SuiteLoadString(id);
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    return feed < 0 ? text : text.mid(feed + 1);
}

void SuiteReport(const DException& error)
{
    const QString text = error.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK);
}

void SuiteRegisterResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerMenus();
    registerIcons();
}
