#include <lattix/DGEditData.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataParserColumn.h>
#include <lattix/LattixEdit.h>

#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DParserToken.h>
#include <kernix/DResourceHandle.h>

#include <memory>

#include "core/LattixStrings.h"

namespace {

constexpr unsigned EditEventButton = 2;

// The keyword a function item stands for: its text without blanks and
// mnemonic marks, in lower case ("Somma Se" gives "sommase").
QString functionKeyword(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    QString keyword;
    for (const QChar c : text)
        if (!c.isSpace())
            keyword += c;
    return keyword.toLower();
}

} // namespace

LattixDataParserColumn::LattixDataParserColumn() = default;

LattixDataParserColumn::~LattixDataParserColumn() = default;

DParserExpression* LattixDataParserColumn::GetParser(void* record)
{
    if (m_source)
        return m_source(*this, record);
    LattixCore* grid = GetGrid();
    return grid ? grid->OnColParserGet(this, record) : nullptr;
}

void LattixDataParserColumn::SetDefaultFormula(const QString& formula)
{
    m_strDefaultFormula = formula;
    if (!formula.isEmpty())
        ResetDefaultNull();
}

void LattixDataParserColumn::SetFormula(void* record, const QString& text, bool evaluate)
{
    if (evaluate) {
        LattixDbParserColumn::SetFormula(record, text, nullptr);
        return;
    }
    if (text.isEmpty()) {
        if (!IsNullable())
            DThrowGenericException(LattixLoadString(LattixString::NotNullable));
        SetNull(record);
        return;
    }
    static_cast<Value_t*>(LattixDataColumn::GetValue(record))->formula = text;
    ModifyState(record, stateNull, stateModified);
}

void LattixDataParserColumn::SetFxButton(unsigned menuId)
{
    m_nFxMenu = menuId;
    m_pFxModule = DGetResourceHandle();
}

void LattixDataParserColumn::DataExchange(LattixData& data)
{
    if (data.GetType() == LattixData::typeButtonType) {
        if (m_nFxMenu)
            DGExtendedButtonData(data, LattixCore::buttonFormula);
        return;
    }
    LattixDbParserColumn::DataExchange(data);
}

long LattixDataParserColumn::OnEditEvent(LattixCore* grid, unsigned code, unsigned a, long b)
{
    if (code != EditEventButton || !m_nFxMenu || !grid)
        return LattixDbParserColumn::OnEditEvent(grid, code, a, b);
    // The menu belongs to the module that asked for the button.
    DUseResource use(m_pFxModule);
    DMenu menu;
    if (std::unique_ptr<QMenu> registered(DMenu::LoadMenu(m_nFxMenu)); registered)
        menu.AddMenu(*registered, -1, -1, 0);
    else if (m_pFxModule)
        LattixCore::LoadMenuText(
            menu, QString::fromUtf8(m_pFxModule->LoadResource(QStringLiteral("MENU"), m_nFxMenu)));
    if (menu.isEmpty())
        return 1;
    // A click on the button of a cell not yet in edit opens its editor, which
    // the function goes into.
    if (!grid->GetCurrentEdit())
        grid->BeginEdit(1, 0);
    const QRect cell = grid->CellGetPosition(grid->RowGetFocus(), grid->ColGetFocus(), 0, 0);
    QWidget* window = grid->GetWnd();
    const QPoint at = window ? window->mapToGlobal(cell.topRight()) : cell.topRight();
    grid->LoseFocusEdit();
    const unsigned chosen = menu.WaitTrackMenu(at, window, -1);
    grid->SetFocusEdit();
    if (!chosen)
        return 1;
    DMenu::ItemPosition_t path;
    if (!menu.FindItem(chosen, path))
        return 1;
    const DMenu::Item_t place = path.last();
    const QString keyword = functionKeyword(place.m_pMenu->actions().at(place.m_nPosition)->text());
    if (auto* edit = dynamic_cast<DGCtrlEdit*>(grid->GetCurrentEdit())) {
        // Typed over the selection, so the user can take it back with undo.
        edit->insertPlainText(keyword);
        grid->SetEditModify(1);
    }
    return 1;
}

void LattixDataParserColumn::NewRecord(void* record)
{
    LattixDbParserColumn::NewRecord(record);
    if (!m_strDefaultFormula.isEmpty()) {
        LoadFormula(record, m_strDefaultFormula, m_dDefaultValue);
    } else if (m_dDefaultValue != 0.0) {
        SetValue(record, m_dDefaultValue);
    } else {
        SetNull(record);
    }
    ModifyState(record, 0xFF, m_strDefaultFormula.isEmpty() && IsNullable() ? stateNull : 0);
}

void LattixDataParserColumn::LoadFormula(void* record, const QString& stored, double value)
{
    if (stored.isEmpty()) {
        SetNull(record);
        return;
    }
    try {
        SetFormula(record, DParserConvert(stored, GetFormat(record)), nullptr);
    } catch (const DException&) {
        // A formula that can no longer be evaluated keeps the value it had;
        // the number written from it stands in for the formula.
        SetValue(record, value);
    }
}

void LattixDataParserColumn::RecalcFormula(void* record)
{
    const QString display = GetFormula(record, 1);
    if (!display.isEmpty())
        SetFormula(record, display, nullptr);
}
