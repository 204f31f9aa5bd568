// Typed numbers, number-format texts, typed dates and date formats from arbitrary
// text: none may crash, loop or read outside the text, and what the reader
// accepts must format back.
//
// The first byte chooses what the rest is taken as; the rest is UTF-8.

#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString out;
    switch (data[0] % 4) {
    case 0: {
        qsizetype end = -1;
        const double value = DNumber(text, &end);
        if (end < 0 || end > text.size())
            __builtin_trap();
        int32_t whole = 0;
        DNumberLong(text, whole);
        DNumber(value, u"#.##0,00;[Rosso]-#.##0,00", out);
        DNumberRound(value, 2, 5);
        break;
    }
    case 1: {
        DNumberInfo info;
        for (int k = 0; k < 5 && DNumberGetInfo(text, info); ++k) { }
        DNumberCheck(text);
        DNumberRoundInfo round;
        DNumberGetRoundInfo(text, round);
        const double values[] = {0.0, -1234.5678, 98765432.1, 1e300, -1e-300, std::nan("")};
        for (double v : values) {
            DNumber(v, text, out);
            DNumberStruct parts;
            DNumber(v, text, &parts);
            DNumberEdit(v, text, out);
            double read = 0;
            DNumberEdit(out, text, read);
        }
        break;
    }
    case 2: {
        CDate date;
        DDateEdit(text, QStringLiteral("gg/MM/aaaa HH:mm"), date);
        DDateTyped typed;
        qsizetype end = -1;
        if (DDateReadGroups(text, 1, typed, &end) && (end < 0 || end > text.size()))
            __builtin_trap();
        break;
    }
    default: {
        const CDate date(2005, 3, 5);
        DDate(date, text, out);
        const QString picture = DDateGetEditPicture(text);
        DDateEdit(date, text, out);
        CDate back;
        if (DDateEdit(out, text, back) && back.GetDay() != 5 && picture.contains(u'g'))
            __builtin_trap();
        DDateMessage(text);
        break;
    }
    }
    return 0;
}
