// A saved grid state and a saved sort order are texts that come back from files,
// settings and databases: whatever the text, loading it parses it through the
// foundation's guarded XML reader and leaves a grid whose layout is usable.

#include <lattix/Lattix.h>

#include <kernix/DState.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    LattixOrderState order;
    Lattix grid;
    for (int c = 1; c <= 3; ++c)
        grid.ColAdd(c, QStringLiteral("C%1").arg(c), 50, 0);
    order.FromText(text, &grid);
    for (int i = 0; i < order.Count(); ++i)
        if (order[i].type == 0
            || (order[i].column != 0 && grid.ColIsNull(grid.ColFindId(order[i].column))))
            std::abort();
    DState state;
    state.SetText(text);
    grid.StateLoad(state);
    if (grid.ColCount() != 3 || grid.ColGetHidden() < 0 || grid.ColGetHidden() > 3)
        std::abort();
    return 0;
}
