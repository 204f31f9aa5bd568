#pragma once

// The library's own strings: loaded from its string table in the interface
// language (falling back to Italian) and formatted with it. Every message of the
// library goes through these two helpers.

#include <QString>

class DResourceHandle;

const DResourceHandle& KernixResources();

QString KernixLoadString(unsigned id);

// The string used as a printf-style format.
QString KernixFormatString(unsigned id, ...);

// Numbers of the library's own strings.
namespace KernixString {
enum : unsigned {
    Elementi = 1000,
    SheetBack = 1004,
    SheetNext = 1005,
    SheetCancel = 1006,
    SheetFinish = 1007,
    ProgressStep = 1015,
    ProgressEscHint = 1016,
    SheetApply = 1030,
    CaptionAbort = 1031,
    CaptionCancel = 1032,
    CaptionContinue = 1033,
    CaptionDontAsk = 1034,
    CaptionDontTell = 1035,
    CaptionDontShow = 1036,
    CaptionHelp = 1037,
    CaptionIgnore = 1039,
    CaptionIgnoreAll = 1041,
    CaptionNo = 1048,
    ColorAutomatic = 1019,
    InvalidFormat = 1021,
    UnitInch = 1025,
    UnitCentimetre = 1026,
    UnitPoint = 1027,
    UnitPica = 1028,
    DateInvalid = 1038,
    MeasureInvalid = 1040,
    MeasureRange = 1042,
    DateTypeDate = 1075,
    ColorBlack = 1079,
    ColorBlue = 1080,
    ColorGreen = 1081,
    ColorRed = 1082,
    ColorWhite = 1083,
    ColorYellow = 1084,
    DateTypeTime = 1134,
    DateTypeDateTime = 1135,
    CompressMemory = 1049,
    CompressBuffer = 1050,
    CompressLevel = 1051,
    CompressCorrupt = 1052,
    CompressGeneral = 1053,
    VersionUnknown = 1054,
    CaptionNoToAll = 1055,
    CaptionOk = 1056,
    CaptionReport = 1057,
    CaptionRetry = 1058,
    CaptionSkip = 1059,
    CaptionSkipAll = 1060,
    CaptionTryAgain = 1061,
    CaptionYes = 1062,
    CaptionYesToAll = 1063,
    NumberType = 1072,
    MenuEdit = 10080,
    MenuUndo = 10081,
    MenuCut = 10082,
    MenuCopy = 10083,
    MenuPaste = 10084,
    MenuClear = 10085,
    MenuSelectAll = 10086,
    MenuFormat = 10087,
    MenuCalendar = 10088,
    EditErrorCaption = 10100,
    CalendarCaption = 10180,
    CalculatorCaption = 10560,
    CalculatorDateLabel = 10561,
    CalculatorModeDate = 10562,
    CalculatorModeDays = 10563,
    CalculatorDaysLabel = 10564,
    CalculatorWorking = 10565,
    CalculatorNatural = 10566,
    CalculatorEnd = 10567,
    CalculatorClose = 10568,
    VersionDate = 15000,
    ClipboardEmpty = 15001,
    ProgressEscHintRead = 15006,
    ProgressStepRead = 15007,
    ArchiveGeneric = 19000,
    ArchiveEndOfFile = 19001,
    ArchiveWrongMode = 19002,
    ArchiveBadData = 19003,
    FileGeneric = 19004,
    FileWriteFailed = 19005,
    FileRemoveFailed = 19006,
};
}
