#include <folion/DPFixedTextGrid.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DDockingPaneManagerLayout.h>

#include <lattix/DGEditData.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataRow.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>

#include <QInputDialog>

#include <algorithm>

namespace {

// Removing, adding and moving rows, the append row and the bits 0x20 and 0x80.
constexpr unsigned noRowChanges = 0x4A7;

QString DocumentText(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    return text;
}

} // namespace

DPFixedTextGrid::DPFixedTextGrid(QWidget* parent)
    : Lattix(parent)
{
    ColAdd(colStandard, QStringLiteral("Standard"), 150);
    TreeSetCol(colStandard);
    RowResetAttrib(noRowChanges);
    RowResetDefaultAttrib(noRowChanges);
}

DPFixedTextGrid::~DPFixedTextGrid()
{
    RemoveAll();
}

std::function<int(ScribaDocument&, const QString&, QWidget*)>& DPFixedTextGrid::RichTextEditor()
{
    static std::function<int(ScribaDocument&, const QString&, QWidget*)> editor
        = [](ScribaDocument& document, const QString& title, QWidget* parent) {
              DByteBuffer buffer;
              document.Save(buffer);
              if (!ScribaFrameEdit(buffer, title, nullptr, parent))
                  return 0;
              document.Load(buffer);
              return 1;
          };
    return editor;
}

std::function<int(QString&, const QString&, bool, QWidget*)>& DPFixedTextGrid::TextEditor()
{
    static std::function<int(QString&, const QString&, bool, QWidget*)> editor
        = [](QString& text, const QString& title, bool multiLine, QWidget* parent) {
              bool ok = false;
              const QString result = multiLine
                  ? QInputDialog::getMultiLineText(parent, title, QString(), text, &ok)
                  : QInputDialog::getText(parent, title, QString(), QLineEdit::Normal, text, &ok);
              if (ok)
                  text = result;
              return ok ? 1 : 0;
          };
    return editor;
}

QString DPFixedTextGrid::OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

int DPFixedTextGrid::ReadText(
    const FixedTextObject& object, int kind, const QStringList* languages, QString& text)
{
    text.clear();
    if (!object.object)
        return 0;
    int exact = 0;
    if (kind == 0) {
        ScribaDocument document;
        exact = object.object->FTGetDocument(object.index, document, languages);
        text = DocumentText(document);
    } else if (kind == 1 || kind == 2) {
        exact = object.object->FTGet(object.index, text, languages);
    }
    text = OneLine(text);
    return exact;
}

void DPFixedTextGrid::WriteText(FixedText& text, const QStringList* languages, const QString& value)
{
    for (const FixedTextObject& object : text.objects) {
        if (text.kind == 0) {
            ScribaDocument document;
            document.Load(value);
            object.object->FTSetDocument(object.index, document, languages);
        } else {
            object.object->FTSet(object.index, value, languages);
        }
        object.object->SetProperty(3);
    }
}

void DPFixedTextGrid::Collect(DPObject* object, PrintFixedText& list)
{
    for (int i = 0; i < object->FTCount(); ++i) {
        const int kind = object->FTType(i);
        QString text;
        ReadText({object, i}, kind, nullptr, text);
        auto found = std::find_if(list.begin(), list.end(), [&](const FixedText& t) {
            return t.kind == kind && t.text.compare(text, Qt::CaseInsensitive) == 0;
        });
        if (found != list.end()) {
            found->objects.append({object, i});
            continue;
        }
        FixedText entry;
        entry.text = text;
        entry.kind = kind;
        entry.objects.append({object, i});
        list.append(entry);
    }
}

void DPFixedTextGrid::RemoveAll()
{
    MoveFocus(0x7FFFFFFF, 0x7FFFFFFF, 1, 1, 0);
    DataRowUnload();
    DataRowRemoveAll();
    m_texts.clear();
    m_rows.clear();
}

void DPFixedTextGrid::Load(int perDocument)
{
    RemoveAll();
    m_bPerDocument = perDocument;
    const int count = m_pPrinter ? m_pPrinter->PrintCount() : 0;
    if (count < 1) {
        DataRowLoad(8, 1);
        return;
    }
    for (int i = 0; i < (perDocument ? count : 1); ++i)
        m_texts.append(PrintFixedText());
    for (int p = 0; p < count; ++p) {
        Folion* print = m_pPrinter->PrintGet(p);
        PrintFixedText& list = m_texts[perDocument ? p : 0];
        Collect(print, list);
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                Collect(row, list);
                for (int c = 0; c < row->ColumnCount(); ++c)
                    Collect(row->ColumnGet(c), list);
                for (DPHeadFootList* heads : {&row->GetHead(), &row->GetFoot()})
                    for (int line = 0; line < heads->LineCount(); ++line)
                        for (int e = 0; e < heads->HeadFootCount(line); ++e)
                            Collect(heads->HeadFootGet(line, e), list);
            }
        }
    }
    const auto byText = [](const FixedText& a, const FixedText& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    };
    for (PrintFixedText& list : m_texts)
        std::stable_sort(list.begin(), list.end(), byText);
    LattixDataRow* last = nullptr;
    const auto addRow = [&](LattixDataRow* parent, const RowInfo_t& info) {
        LattixDataRow* row = DataRowAdd(parent ? parent->GetLastChildren() : last, parent);
        row->SetId(long(m_rows.size()));
        row->SetExpanded();
        m_rows.append(info);
        if (!parent)
            last = row;
        return row;
    };
    for (int d = 0; d < m_texts.size(); ++d) {
        LattixDataRow* parent = nullptr;
        if (perDocument)
            parent = addRow(nullptr,
                {d, d, true, FolionLoadString(15057) + m_pPrinter->PrintGet(d)->GetName(), 0});
        for (int i = 0; i < m_texts[d].size(); ++i)
            addRow(parent, {d, i, false, m_texts[d][i].text, m_texts[d][i].kind + 11});
    }
    DataRowLoad(8, 1);
}

int DPFixedTextGrid::LanguageAdd(const QStringList& languages)
{
    if (languages.isEmpty())
        return 0;
    const int id = ++m_nLastColumnId;
    m_languages.insert(id, languages);
    ColAdd(id, languages.join(QStringLiteral("; ")), 150);
    return id;
}

void DPFixedTextGrid::LanguageRemoveAll()
{
    for (auto it = m_languages.cbegin(); it != m_languages.cend(); ++it) {
        const int col = ColFindId(it.key());
        if (col >= 0)
            ColRemove(col, 1);
    }
    m_languages.clear();
}

QString DPFixedTextGrid::GetText(int document, int index) const
{
    const PrintFixedText list = m_texts.value(m_bPerDocument ? document : 0);
    return index >= 0 && index < list.size() ? list[index].text : QString();
}

int DPFixedTextGrid::GetImage(int document, int index) const
{
    const PrintFixedText list = m_texts.value(m_bPerDocument ? document : 0);
    return index >= 0 && index < list.size() ? list[index].kind + 11 : 0;
}

const DPFixedTextGrid::RowInfo_t* DPFixedTextGrid::GetRowInfo(int row) const
{
    if (RowIsNull(row))
        return nullptr;
    const LattixDataRow* data = DataRowGet(row);
    if (!data)
        return nullptr;
    const long id = data->GetId();
    return id >= 0 && id < m_rows.size() ? &m_rows[id] : nullptr;
}

int DPFixedTextGrid::FindRow(int document, int index) const
{
    for (int row = RowFirst(); row <= RowLast(); ++row) {
        const RowInfo_t* info = GetRowInfo(row);
        if (!info)
            continue;
        if (document < 0
                ? (info->isDocument && info->index == index)
                : (!info->isDocument && info->document == document && info->index == index))
            return row;
    }
    return -1;
}

void* DPFixedTextGrid::RecordLoad(int row)
{
    auto* record = new RecordData_t;
    const RowInfo_t* info = GetRowInfo(row);
    if (!info || info->isDocument || info->document >= m_texts.size()
        || info->index >= m_texts[info->document].size())
        return record;
    const FixedText& text = m_texts[info->document][info->index];
    for (auto it = m_languages.cbegin(); it != m_languages.cend(); ++it) {
        TextLanguage_t value;
        for (const FixedTextObject& object : text.objects) {
            QString own;
            if (ReadText(object, text.kind, &it.value(), own)) {
                if (value.state == 0) {
                    value.text = own;
                    value.state = 1;
                } else if (value.state == 1 && own != value.text) {
                    value.state = 2;
                }
            } else if (value.state == 1) {
                value.state = 2;
            }
        }
        record->insert(it.key(), value);
    }
    return record;
}

void DPFixedTextGrid::RecordDestroy(int, void* record)
{
    delete static_cast<RecordData_t*>(record);
}

int DPFixedTextGrid::RecordSave(int, void*)
{
    // Edits reach the objects at once.
    return 1;
}

void DPFixedTextGrid::DataExchange(LattixData& data)
{
    const RowInfo_t* info = GetRowInfo(data.GetRow());
    if (!info)
        return;
    const int id = data.GetColumnId();
    if (id == colStandard) {
        DGStaticData(data, info->label);
        DGExtendedButtonData(data, LattixCore::buttonEllipsis);
        return;
    }
    auto* record = static_cast<RecordData_t*>(data.GetRecord());
    if (info->isDocument || !record || !record->contains(id))
        return;
    const TextLanguage_t& value = record->value(id);
    DGStaticData(data, value.text);
    DGExtendedButtonData(data, LattixCore::buttonEllipsis);
    const auto type = data.GetType();
    if ((type == LattixData::typePaint || type == LattixData::typeEditBegin
            || type == LattixData::typeRollover)
        && value.state != 1)
        data.SetBackColor(value.state == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
}

unsigned DPFixedTextGrid::OnTreeGetAttrib(int row)
{
    return Lattix::OnTreeGetAttrib(row) | 0x1000;
}

int DPFixedTextGrid::OnTreeGetImage(int row, unsigned attrib)
{
    const RowInfo_t* info = GetRowInfo(row);
    return Lattix::OnTreeGetImage(row, attrib) + (info ? info->image : 0);
}

long DPFixedTextGrid::OnEditEvent(unsigned code, unsigned, long)
{
    if (code != 2)
        return 0;
    const int row = RowGetFocus();
    const int col = ColGetFocus();
    const RowInfo_t* info = GetRowInfo(row);
    if (!info || info->isDocument || ColIsNull(col))
        return 0;
    const int document = info->document;
    const int index = info->index;
    if (document >= m_texts.size() || index >= m_texts[document].size())
        return 0;
    FixedText& text = m_texts[document][index];
    if (text.objects.isEmpty())
        return 0;
    const int id = ColGetId(col);
    const QStringList* languages = m_languages.contains(id) ? &m_languages[id] : nullptr;
    QString value;
    const QString title = FolionLoadString(15058);
    if (text.kind == 0) {
        ScribaDocument document;
        text.objects.first().object->FTGetDocument(text.objects.first().index, document, languages);
        LoseFocusEdit();
        const int confirmed = RichTextEditor()(document, title, this);
        SetFocusEdit();
        // A cancelled edit writes nothing: no language entry is made from the
        // standard text the editor was opened on.
        if (!confirmed)
            return 0;
        for (const FixedTextObject& object : text.objects) {
            object.object->FTSetDocument(object.index, document, languages);
            object.object->SetProperty(3);
        }
        value = DocumentText(document);
    } else {
        QString current;
        text.objects.first().object->FTGet(text.objects.first().index, current, languages);
        value = current;
        LoseFocusEdit();
        const int confirmed = TextEditor()(value, title, text.kind == 2, this);
        SetFocusEdit();
        if (!confirmed || value == current)
            return 0;
        for (const FixedTextObject& object : text.objects) {
            object.object->FTSet(object.index, value, languages);
            object.object->SetProperty(3);
        }
    }
    m_bModified = 1;
    value = OneLine(value);
    if (id == colStandard) {
        text.text = value;
        m_rows[int(DataRowGet(row)->GetId())].label = value;
    } else if (auto* record = static_cast<RecordData_t*>(RecordGet(row))) {
        (*record)[id] = {value, 1};
    }
    RowRedraw(row, 1);
    return 0;
}
