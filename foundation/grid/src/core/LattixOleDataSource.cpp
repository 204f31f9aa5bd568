// Delayed rendering of row and column copies.
//
// The forms are written all together the first time one of them is asked for:
// they come from one pass over the marked rows, and a program that pastes one
// form usually asks for another right after.

#include <lattix/LattixCore.h>
#include <lattix/LattixOleDataSource.h>

namespace {
LattixOleDataSource* s_pClipboardSource = nullptr;

QString PlainForm(const QString& format)
{
    // The platform asks for the text under its encoded name as well.
    return format.startsWith(QLatin1String("text/plain")) ? QStringLiteral("text/plain") : format;
}
} // namespace

LattixOleDataSource::LattixOleDataSource(LattixCore* grid, int column, int clipboard)
    : m_pGrid(grid)
    , m_bClipboard(clipboard)
{
    if (!grid)
        return;
    m_nColId = grid->ColIsNull(column) ? 0 : grid->ColGetId(column);
    grid->RowResetState(LattixCore::stateCopied);
    const bool selection = grid->RowIsSelected();
    int last = grid->RowLast();
    if (!selection && grid->RowHasAttrib(LattixCore::rowAppend))
        --last;
    for (int row = grid->RowFirst(); row <= last; ++row)
        if (!selection || grid->RowIsSelected(row))
            grid->RowSetState(row, LattixCore::stateCopied);
}

LattixOleDataSource::LattixOleDataSource(
    LattixCore* grid, int first, int last, int clipboard, int rowRender)
    : m_pGrid(grid)
    , m_bClipboard(clipboard)
    , m_nRowRender(rowRender)
{
    if (!grid)
        return;
    grid->RowResetState(LattixCore::stateCopied);
    if (!grid->RowIsNull(first) && !grid->RowIsNull(last)) {
        for (int row = first; row <= last; ++row)
            grid->RowSetState(row, LattixCore::stateCopied);
    } else {
        for (int row = grid->RowFirst(); row <= grid->RowLast(); ++row)
            if (grid->RowIsSelected(row))
                grid->RowSetState(row, LattixCore::stateCopied);
    }
}

LattixOleDataSource::~LattixOleDataSource()
{
    if (s_pClipboardSource == this)
        s_pClipboardSource = nullptr;
}

LattixOleDataSource* LattixOleDataSource::GetClipboardSource()
{
    return s_pClipboardSource;
}

void LattixOleDataSource::SetClipboardSource(LattixOleDataSource* source)
{
    s_pClipboardSource = source;
}

bool LattixOleDataSource::hasFormat(const QString& format) const
{
    return m_formats.contains(PlainForm(format));
}

bool LattixOleDataSource::Render(const QString& format) const
{
    if (m_bRendered)
        return m_rendered.contains(format);
    if (!m_pGrid)
        return false;
    // A source that another copy replaced on the clipboard no longer stands for
    // the marked rows: the marks now belong to the newer copy.
    if (m_bClipboard && s_pClipboardSource != this)
        return false;
    // The grid may change its rows while it writes them and ask for a flush.
    if (m_bRendering)
        return false;
    m_bRendering = true;
    QHash<QString, QByteArray> forms;
    const int done = m_nColId != 0 ? m_pGrid->OnColDataRender(this, nullptr, forms)
                                   : m_pGrid->OnRowDataRender(this, nullptr, forms, m_nRowRender);
    m_bRendering = false;
    if (!done)
        return false;
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        if (m_formats.contains(it.key()))
            m_rendered.insert(it.key(), it.value());
    m_bRendered = true;
    return m_rendered.contains(format);
}

void LattixOleDataSource::Flush()
{
    if (!m_formats.isEmpty())
        Render(m_formats.first());
}

QVariant LattixOleDataSource::retrieveData(const QString& format, QMetaType type) const
{
    const QString form = PlainForm(format);
    if (!m_formats.contains(form) || !Render(form))
        return {};
    const QByteArray bytes = m_rendered.value(form);
    if (form == QLatin1String("text/plain") && type.id() == QMetaType::QString)
        return QString::fromUtf8(bytes);
    return bytes;
}
