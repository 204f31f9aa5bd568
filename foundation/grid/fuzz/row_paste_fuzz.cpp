// Pasting rows is reading outside input: whatever bytes arrive as the grid
// stream, as XML or as text, the paste inserts rows or stops, and never reads beyond the
// data or leaves a half-filled row behind.

#include <lattix/Lattix.h>
#include <lattix/LattixDataObject.h>
#include <lattix/LattixTypedColumns.h>

#include <QApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class PasteGrid : public Lattix
{
public:
    LattixDataTextColumn text;
    LattixDataLongColumn number;
    LattixDataDoubleColumn amount;
    LattixDataDateColumn date;

    PasteGrid()
    {
        text.GetStyle().flags |= DGEditStyle::flagPassword;
        number.SetRange(-1000, 1000);
        ColAdd(1, &text, QStringLiteral("T"), 50);
        ColAdd(2, &number, QStringLiteral("N"), 50);
        ColAdd(3, &amount, QStringLiteral("A"), 50);
        ColAdd(4, &date, QStringLiteral("D"), 50);
        ColFromId(1)->SetXMLNodeName(QStringLiteral("t"));
        ColFromId(2)->SetXMLNodeName(QStringLiteral("n"));
        ColFromId(3)->SetXMLNodeName(QStringLiteral("a"));
        ColFromId(4)->SetXMLNodeName(QStringLiteral("d"));
        DataRowAdd(nullptr, nullptr)->SetId(1);
        DataRowLoad(rowEdit | rowInsert | rowAppend | rowRemove, 1);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray data(
        reinterpret_cast<const char*>(bytes + 1), static_cast<qsizetype>(size - 1));
    QMimeData mime;
    if (bytes[0] & 4)
        mime.setData(LattixCore::ClipboardXmlMime(), data);
    else if (bytes[0] & 1)
        mime.setData(LattixCore::ClipboardMime(), data);
    else
        mime.setText(QString::fromLatin1(data));
    PasteGrid grid;
    const int before = grid.RowLast();
    LattixDataObject object(&grid, bytes[0] & 2 ? grid.RowLast() : 1, LattixCore::NoIndex, &mime, 0,
        Qt::CopyAction, Qt::CopyAction);
    grid.RowAskHasData(object);
    const int effect = grid.RowDataLoad(object);
    // Rows are kept only by a paste that reports them.
    const int inserted = grid.RowLast() - before;
    if (inserted < 0 || (effect == 0) != (inserted == 0)) {
        fprintf(stderr, "before %d effect %d last %d first byte %d\n", before, effect,
            grid.RowLast(), bytes[0]);
        std::abort();
    }
    return 0;
}
