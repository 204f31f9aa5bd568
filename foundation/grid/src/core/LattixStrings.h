#pragma once

// The library's own strings, loaded from its string table in the interface
// language (falling back to the built-in Italian table).

#include <QString>

class DResourceHandle;
class DResourceLanguage;

const DResourceHandle& LattixResources();
DResourceLanguage& LattixResourceLanguage();
QString LattixLoadString(unsigned id);

namespace LattixString {
enum : unsigned {
    TypeInteger = 4031,
    TypeIntegerRange = 4033,
    TypeNumberRange = 4035,
    TypePositiveInteger = 4036,
    InitError = 4079,
    WrongInput = 4080,
    TimerError = 4081,
    RecordType = 4116,
    StatusRowNew = 4117,
    StatusFiltered = 4042,
    StatusNoFilter = 4043,
    StatusOrdered = 1056,
    StatusNoOrder = 1057,
    StatusInsertOrder = 1058,
    CopyWizardTitle = 1116,
    CopyFailed = 1117,
    StatusRowCount = 4118,
    NotNullable = 4143,
    OrderActive = 4144,
    PropertyCaption = 4145,
    PropertyCategorized = 4146,
    PropertyAlphabetical = 4147,
    PropertyDescription = 4148,
    PropertyKeyboard = 4149,
    PropertyOk = 4150,
    PropertyCancel = 4151,
    PropertyColorAutomatic = 4152,
    PropertyColorOther = 4153,
    PropertyFontBold = 4154,
    PropertyFontItalic = 4155,
    StatusTipNoFilter = 15005,
    StatusTipFilter = 15006,
    StatusTipInsertOrder = 15007,
    StatusTipNoOrder = 15008,
    StatusTipOrder = 15009,
    OrderSaveInsertAsk = 15010,
    SortTitle = 15011,
    SortLoading = 15012,
    XmlReadError = 15002,
    Descending = 15013,
    Ascending = 15014,
    InsertOrder = 15015,
    UndoChanges = 15019,
    Yes = 15020,
    No = 15021,
    OrderSelectSet = 15023,
    OrderDialogTitle = 15090,
    OrderSettable = 15091,
    OrderSet = 15092,
    RowRemoveConfirm = 15036,
    RowRemoveTitle = 15037,
    RowRemoveStep = 15038,
    DataNotNull = 15039,
    DbMoveFailed = 15100,
    DbOrderSaveFailed = 15101,
    DbRenumberFailed = 15102,
    DbCodeMissing = 15103,
    DbValueRange = 15104,
    DbRtfEditorOnly = 15105,
    DbFormulaNotComputable = 15106,
    DbRtfUnreadable = 15107,
    DbPasteFailed = 15108,
    DbFormulaTooLong = 15130,
    OrderComposeTitle = 5000,
    OrderComposeColumns = 5005,
    OrderComposeOrder = 5006,
    SortInsertTitle = 15032,
    OrderSaveTitle = 15033,
    OrderSaveEdit = 15034,
    OrderSaveLoad = 15035,
};
}
