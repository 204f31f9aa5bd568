#pragma once

// The main program's resources: its string table in the interface language (the
// Italian table built in, the other languages beside it), its menus, registered
// with the foundation's menu registry by number, and its command icons.
//
// Command numbers are those of the suite's command bars: the standard file,
// edit, window and help commands of the 57600 range, the program's own from
// 11000 up, and the shared ones of the libraries (49xxx).

#include <QString>

class DException;
class DResourceLanguage;

DResourceLanguage& SuiteResourceLanguage();
QString SuiteLoadString(unsigned id);
// The caption of a command's string: the text after its line feed (the whole
// text when it has none).
QString SuiteCommandCaption(unsigned id);
// Shows a failure with its own message (nothing for a failure without text).
void SuiteReport(const DException& error);
// Registers the program's menus and command icons; once, at start.
void SuiteRegisterResources();

namespace SuiteCmd {
enum : unsigned {
    // standard commands
    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    PrintSetup = 57606,
    Print = 57607,
    PrintPreview = 57609,
    RecentFirst = 57616,
    RecentLast = 57631,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    EditRedo = 57644,
    WindowArrange = 57649,
    WindowCascade = 57650,
    WindowTileHorz = 57651,
    WindowTileVert = 57652,
    AppAbout = 57664,
    AppExit = 57665,
    HelpFinder = 57667,
    Help = 57670,
    WindowList = 35000,
    Customize = 35001,
    CustomizeQuickAccess = 9607,
    // the program's own
    ImportArchives = 11021,
    FindArchives = 11022,
    StartPage = 11023,
    SectionsPane = 11024,
    ExportArchives = 11025,
    DefaultFont = 11027,
    OpenSpesario = 11031,
    OpenUfficio = 11032,
    Properties = 11033,
    OpenBanks = 11034,
    CheckUpdates = 11038,
    Calendar = 11054,
    GridDataPane = 11061,
    EmptyAllBins = 11062,
    EmptyArchiveBins = 11063,
    SaveAsModel = 11067,
    OpenAnagrafica = 11069,
    FoldersPane = 11071,
    FolderOpen = 11072,
    Manage = 11080,
    ExternalDataLabel = 11085,
    ExternalData = 11086,
    ManageLabel = 11092,
    Panes = 11099,
    OpenStandardList = 11102,
    OpenExamples = 11104,
    ResetOpenArchives = 11107,
    Windows = 11114,
    Sections = 11115,
    SectionsGallery = 11127,
    Configure = 11128,
    Laws = 11136,
    OpenScadenzario = 11138,
    Users = 11140,
    OpenExamples2 = 11142,
    RemoteAssistance = 11144,
    OnlineGuide = 11147,
    Tags = 11151,
    DateCalculator = 11015,
    Export = 11450,
    Components = 11600,
    NumberFormats = 49122,
    Refresh = 49130,
    Save = 49108,
    ChangeDatabase = 49319,
    Options = 49325,
    Optimize = 49504,
    RestoreSections = 49506,
    FilterPane = 49507,
    Import = 49509,
    ImportFirst = 49510,
    ImportLast = 49529,
    Delete = 49104,
    Rename = 49119,
    Spelling = 49213,
    FullFont = 49245,
    ShowFilters = 31898,
};
}

// Tabs, groups and panes.
namespace SuiteId {
enum : unsigned {
    TabHome = 11100,
    TabInsert = 11101,
    TabTools = 11110,
    TabPreview = 11111,
    TabTable = 49277,
    GroupArchive = 11102,
    GroupView = 11112,
    GroupPrint = 11105,
    GroupItems = 11126,
    PaneFolders = 11223,
    PaneGridData = 11224,
    IndicatorUser = 15096,
    IndicatorProgress = 11007,
};
}

// Menus of the program.
namespace SuiteMenu {
enum : unsigned {
    Main = 11009,
    Categories = 11010,
    Folders = 137,
    Print = 139,
    Open = 140,
    Manage = 143,
    ExternalData = 144,
    Sections = 147,
    Windows = 154,
    Properties = 155,
    Panes = 156,
    Filters = 170,
    Banks = 11014,
    BanksNames = 164,
    Search = 11059,
};
}
