// The printer's layout tools. Each builds its wizard (the elements page, the
// model loading page, its own pages, the model saving page), runs it or
// applies a model without it, and then walks every document of the printer
// with its sections, rows, columns, head and foot lines and elements, changing
// each object that is in scope on its own: a parent out of scope does not keep
// its children out.

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPFont.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPPStruct.h>
#include <folion/DPPTools.h>
#include <folion/DPPreview.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DResourceLanguage.h>

#include <scriba/ScribaDocument.h>

#include <functional>

namespace {

void Walk(DAvedeer& printer, const std::function<void(DPObject*)>& visit)
{
    for (int p = 0; p < printer.PrintCount(); ++p) {
        Folion* print = printer.PrintGet(p);
        visit(print);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            visit(section);
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                visit(row);
                for (int c = 0; c < row->ColumnCount(); ++c)
                    visit(row->ColumnGet(c));
                for (DPHeadFootList* list : {&row->GetHead(), &row->GetFoot()})
                    for (int line = 0; line < list->LineCount(); ++line) {
                        if (DPObject* object = list->LineObject(line))
                            visit(object);
                        for (int i = 0; i < list->HeadFootCount(line); ++i)
                            visit(list->HeadFootGet(line, i));
                    }
            }
        }
    }
}

DPRow::BorderPage_t BorderPage(const DPPBorder& page)
{
    DPRow::BorderPage_t result;
    page.GetLeft(result.left);
    page.GetRight(result.right);
    page.GetTop(result.top);
    page.GetBottom(result.bottom);
    page.GetVCenter(result.vertical);
    page.GetHCenter(result.horizontal);
    unsigned long back = 0xFFFFFFFFul;
    page.GetBackColor(back);
    result.back = static_cast<unsigned>(back);
    return result;
}

// Every line offered as none and marked changed, no background, and the
// margins when given.
void OfferLines(DPPBorder& page, unsigned char lines, bool margins)
{
    for (unsigned char bit = 1; bit <= DPPBorder::lineVCenter; bit <<= 1)
        if (lines & bit) {
            page.SetLine(bit, DPBorder());
            page.SetLineModified(bit, 1);
        }
    if (margins) {
        page.SetMargin(QRect(QPoint(40, 40), QPoint(40, 40)), 2, 0, 620);
        page.SetMarginModified(1);
    }
    page.SetBackColor(0xFFFFFFFFul);
    page.SetBackColorModified(1);
}

} // namespace

int DAvedeer::ToolIsApply(int scope, const DPObject* object)
{
    if (!object)
        return 0;
    switch (scope) {
    case toolApplyAll:
        return 1;
    case toolApplySelected:
        return (object->GetPropertyByte() & DPObject::propertySelected) ? 1 : 0;
    default:
        return (object->GetPropertyByte() & DPObject::propertyUsed) ? 1 : 0;
    }
}

int DAvedeer::ToolFontFixedTextObject(DPObject* object, const DPFont& font)
{
    const QStringList* languages = m_languages.isEmpty() ? nullptr : &m_languages;
    int result = 0;
    for (int i = 0; i < object->FTCount(); ++i) {
        if (object->FTType(i) != 0)
            continue;
        ScribaDocument document;
        object->FTGetDocument(i, document, languages);
        DPStyleFormat(document, font, 0xF);
        object->FTSetDocument(i, document, languages);
        object->SetProperty(3);
        result = 1;
    }
    return result;
}

int DAvedeer::ToolFontFixedText(QWidget* parent)
{
    // The font page resolves the styles through the first document.
    if (PrintCount() == 0)
        return 0;
    DUseResourceLanguage use(FolionResource());
    DPPFont font;
    font.SetFont(PrintGet(0), DPFont(DPFont::sizeDefault), nullptr);
    DPPLoadFixedTextObject load(&font);
    DPPSaveFixedTextObject save(&load);
    DPPToolsSheet sheet(6004, parent);
    sheet.AddElementsPage(this);
    sheet.AddTitledPage(&load, FolionLoadString(15042));
    sheet.AddTitledPage(&font, FolionLoadString(15043));
    sheet.AddTitledPage(&save, FolionLoadString(15044));
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    DPFont chosen(DPFont::sizeDefault);
    font.GetFont(chosen, nullptr);
    const DPFont resolved = GetFont(chosen);
    const int scope = sheet.GetApplyTo();
    int result = 0;
    Walk(*this, [&](DPObject* object) {
        if (ToolIsApply(scope, object))
            result |= ToolFontFixedTextObject(object, resolved);
    });
    return result;
}

int DAvedeer::ToolFontDefault(QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPToolsSheet sheet(6005, parent);
    sheet.AddElementsPage(this);
    if (sheet.exec() != QDialog::Accepted || PrintCount() == 0)
        return 0;
    const int scope = sheet.GetApplyTo();
    Walk(*this, [&](DPObject* object) {
        if (ToolIsApply(scope, object))
            object->ToolsSetDefaultFont();
    });
    return 1;
}

int DAvedeer::ToolFont(QWidget* parent, const QString& model)
{
    if (PrintCount() == 0)
        return 0;
    DUseResourceLanguage use(FolionResource());
    DPPMultiFont fonts;
    fonts.SetPrint(PrintGet(0));
    fonts.AddElement(FolionLoadString(15045), DPFont(DPFont::sizeDefault), nullptr,
        QStringLiteral("ColumnFont"));
    fonts.AddElement(
        FolionLoadString(15046), DPFont(DPFont::sizeHead), nullptr, QStringLiteral("HeadFootFont"));
    DPPFontRtf rtf;
    DPPLoadFont load(&fonts, &rtf);
    DPPSaveFont save(&load);
    DPPToolsSheet sheet(6007, parent);
    sheet.AddElementsPage(this);
    sheet.AddTitledPage(&load, FolionLoadString(15042));
    sheet.AddTitledPage(&fonts, FolionLoadString(15043));
    sheet.AddTitledPage(&rtf, FolionLoadString(15047));
    sheet.AddTitledPage(&save, FolionLoadString(15044));
    if (!model.isEmpty()) {
        if (!load.LoadModelFile(model))
            return 0;
        sheet.SetApplyTo(toolApplyAll);
    } else if (sheet.exec() != QDialog::Accepted) {
        return 0;
    }
    DPFont column(DPFont::sizeDefault);
    DPFont headFoot(DPFont::sizeHead);
    fonts.GetElement(0, column, nullptr);
    fonts.GetElement(1, headFoot, nullptr);
    const int flag = rtf.m_nFlag;
    const int scope = sheet.GetApplyTo();
    Walk(*this, [&](DPObject* object) {
        if (ToolIsApply(scope, object))
            object->ToolsSetFont(column, headFoot, flag);
    });
    return 1;
}

int DAvedeer::ToolTableFormat(QWidget* parent, const QString& model)
{
    DUseResourceLanguage use(FolionResource());
    using B = DPPBorder;
    DPPBorder head, tableHead, table, tableFoot, foot;
    OfferLines(head, B::lineLeft | B::lineTop | B::lineRight | B::lineBottom, true);
    OfferLines(tableHead, 63, true);
    OfferLines(table, B::lineLeft | B::lineRight | B::lineVCenter | B::lineHCenter, true);
    OfferLines(tableFoot, 63, true);
    OfferLines(
        foot, B::lineLeft | B::lineTop | B::lineRight | B::lineBottom | B::lineHCenter, true);
    DPPInterlinea spacing;
    spacing.m_nValue = 80;
    DPPBorder* const borders[5] = {&head, &tableHead, &table, &tableFoot, &foot};
    DPPLoadTableFormat load(borders, &spacing);
    DPPSaveTableFormat save(&load);
    DPPToolsSheet sheet(6012, parent);
    sheet.LimitToRows();
    sheet.AddElementsPage(this);
    sheet.AddTitledPage(&load, FolionLoadString(15042));
    static const unsigned titles[] = {15048, 15049, 15050, 15051, 15052};
    for (int i = 0; i < 5; ++i)
        sheet.AddTitledPage(borders[i], FolionLoadString(titles[i]));
    sheet.AddTitledPage(&spacing, FolionLoadString(15053));
    sheet.AddTitledPage(&save, FolionLoadString(15044));
    if (!model.isEmpty()) {
        if (!load.LoadModelFile(model))
            return 0;
        sheet.SetApplyTo(toolApplyAll);
    } else if (sheet.exec() != QDialog::Accepted) {
        return 0;
    }
    const int scope = sheet.GetApplyTo();
    int result = 0;
    for (int p = 0; p < PrintCount(); ++p) {
        Folion* print = PrintGet(p);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                if (!ToolIsApply(scope, row))
                    continue;
                row->ArrangeColumn();
                row->SetLineSpacing(spacing.m_nValue);
                DPBorder left = row->GetLeftBorder();
                table.GetLeft(left);
                row->SetLeftBorder(left);
                DPBorder right = row->GetRightBorder();
                table.GetRight(right);
                row->SetRightBorder(right);
                for (int c = 0; c < row->ColumnCount(); ++c) {
                    DPColumn* column = row->ColumnGet(c);
                    DPBorder inner = column->GetLeftBorder();
                    table.GetVCenter(inner);
                    column->SetLeftBorder(inner);
                    inner = column->GetRightBorder();
                    table.GetVCenter(inner);
                    column->SetRightBorder(inner);
                    QRect margins = column->GetMargin();
                    table.GetMargin(margins);
                    column->SetMargin(margins);
                    unsigned long back = column->GetBackColor();
                    table.GetBackColor(back);
                    column->SetBackColor(static_cast<unsigned>(back));
                    column->SetProperty(3);
                }
                DPBorder horizontal = row->GetBorder();
                table.GetHCenter(horizontal);
                row->SetBorder(horizontal);
                DPBorder horizontal2 = row->GetBorder2();
                table.GetHCenter(horizontal2);
                row->SetBorder2(horizontal2);
                row->SetProperty(3);
                row->SetBorder(false, BorderPage(head), 1);
                row->SetBorder(false, BorderPage(tableHead), 0);
                row->SetBorder(true, BorderPage(tableFoot), 0);
                row->SetBorder(true, BorderPage(foot), 1);
                result = 1;
            }
        }
    }
    return result;
}

int DAvedeer::ToolPageSetup(QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPMargin margin;
    margin.SetMargin(QRect(QPoint(568, 568), QPoint(568, 568)));
    DPPSize size;
    size.SetData(this);
    DPPBorder border;
    OfferLines(border,
        DPPBorder::lineLeft | DPPBorder::lineTop | DPPBorder::lineRight | DPPBorder::lineBottom,
        false);
    DPPLoadPage load(&border, &margin, &size);
    DPPSavePage save(&load);
    DPPToolsSheet sheet(6015, parent);
    sheet.LimitToSections();
    sheet.AddElementsPage(this);
    sheet.AddTitledPage(&load, FolionLoadString(15042));
    sheet.AddTitledPage(&margin, FolionLoadString(15054));
    sheet.AddTitledPage(&size, FolionLoadString(15055));
    sheet.AddTitledPage(&border, FolionLoadString(15056));
    sheet.AddTitledPage(&save, FolionLoadString(15044));
    if (sheet.exec() != QDialog::Accepted || PrintCount() == 0)
        return 0;
    const int scope = sheet.GetApplyTo();
    for (int p = 0; p < PrintCount(); ++p) {
        Folion* print = PrintGet(p);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            if (!ToolIsApply(scope, section))
                continue;
            QRect margins;
            margin.GetMargin(margins);
            section->SetMargin(margins);
            size.GetData(section);
            DPBorder line = section->GetLeftBorder();
            border.GetLeft(line);
            section->SetLeftBorder(line);
            line = section->GetTopBorder();
            border.GetTop(line);
            section->SetTopBorder(line);
            line = section->GetRightBorder();
            border.GetRight(line);
            section->SetRightBorder(line);
            line = section->GetBottomBorder();
            border.GetBottom(line);
            section->SetBottomBorder(line);
            unsigned long back = section->GetBackColor();
            border.GetBackColor(back);
            section->SetBackColor(static_cast<unsigned>(back));
            section->SetProperty(3);
        }
    }
    return 1;
}

void DAvedeer::Tools(QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPStruct dialog(parent);
    dialog.SetPrinter(this);
    dialog.SetMode(DPPStruct::modeTools);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.IsModified())
        DResourceLanguage::MessageBoxA(FolionLoadString(15041), DMB::OK | DMB::ICONINFORMATION);
    if (DPPreview* preview = GetPreviewPane())
        preview->RestartPaginate(1);
}
