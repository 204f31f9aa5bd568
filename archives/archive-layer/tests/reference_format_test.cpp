// The number formats of an archive: defaults, rounding by sections, the export
// section against hand-built bytes, storage on both back ends and the dialog.

#include "ReferenceTestSupport.h"

#include <archivi/DArchiviFormat.h>
#include <archivi/DArchiviFormatiSelectDlg.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DExist.h>
#include <kernix/DNumber.h>

#include <QApplication>
#include <QBuffer>
#include <QTimer>

namespace {

using reftest::int32;
using reftest::text;

DExist typesOf(std::initializer_list<int> list)
{
    DExist types;
    for (const int t : list)
        types.Set(t);
    return types;
}

DExist allTypes()
{
    DExist types;
    for (int t = 0; t < DArchiviFormat::formatTypes; ++t)
        types.Set(t);
    return types;
}

QByteArray exportBytes(DArchiviFormat& formats, DExist& types)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    EXPECT_EQ(formats.Export(ar, nullptr, types), 1);
    ar.Flush();
    return bytes;
}

int importBytes(DArchiviFormat& formats, QByteArray bytes, DExist& types)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    return formats.Import(ar, nullptr, types);
}

} // namespace

TEST(ArchiviFormat, DefaultsComeFromTheRegionalSettings)
{
    DArchiviFormat formats;
    EXPECT_EQ(formats.Get(0), DNumberNumber());
    EXPECT_EQ(formats.Get(1), DNumberCurrency());
    EXPECT_EQ(formats.Get(3), DNumberNumber() + u'%');
    EXPECT_EQ(formats.Get(14), DDateShort());
    EXPECT_EQ(formats.Get(16),
        QStringLiteral("* ")
            + DNumberNumber(0, DNumberSeparator::SystemNumber(), DNumberSeparator(), 2));
    EXPECT_EQ(formats.Get(22), QStringLiteral("* 0"));
    EXPECT_EQ(formats.Get(26), QStringLiteral("hh.mm"));
    EXPECT_EQ(formats.Get(29), QStringLiteral("0,00"));
    EXPECT_EQ(formats.Get(30), QStringLiteral("gg/MM/aaaa HH:mm"));
    EXPECT_TRUE(formats.Get(27).endsWith(QStringLiteral(" %")));
    EXPECT_FALSE(formats.IsModified());
    formats.Init();
    EXPECT_TRUE(formats.IsModified());
}

TEST(ArchiviFormat, NamesAndTypesOutsideTheRange)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{0, "Quantità"}, {4, "% Capitoli Standard elenco prezzi"},
        {5, "Incremento capitolo"}, {14, "Data"}, {30, "Data creazione/Data Import"},
        {31, "Aliquote"}, {32, "CAM: Peso"}, {33, "CAM: Percentuale"}, {34, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DArchiviFormat::GetFormatName(c.type), QString::fromUtf8(c.name)) << c.type;
    DArchiviFormat formats;
    EXPECT_THROW(formats.Get(34), std::out_of_range);
    EXPECT_THROW(formats.Set(34, QStringLiteral("0")), std::out_of_range);
    EXPECT_THROW(formats.Round(1.0, 34), std::out_of_range);
    EXPECT_THROW(formats.Format(1.0, -1), std::out_of_range);
}

TEST(ArchiviFormat, RoundingUsesTheSectionOfTheSign)
{
    DArchiviFormat formats;
    formats.Set(0, QStringLiteral("0,0;-0,00;0,000"));
    formats.Set(1, QStringLiteral("0,0"));
    formats.Set(2, QStringLiteral("0,0&9"));
    formats.Set(14, QStringLiteral("0,0"));
    const struct
    {
        int type;
        double value;
        double expected;
    } cases[] = {
        {0, 2.46, 2.5},
        {0, -2.456, -2.46},
        {0, 1e-17, 0.0},
        {1, 2.46, 2.5},
        {1, -2.46, -2.5},
        {1, 0.0, 0.0},
        {2, 2.46, 2.4}, // threshold 9 tenths: 0.6 does not go up
        {2, 2.49, 2.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(formats.Round(c.value, c.type), c.expected) << c.type << " " << c.value;
    // The date type never parses its text as a number: system defaults.
    EXPECT_EQ(formats.GetNumberInfo(14).sections[0].nDecimals, DNumberDefaultDigits());
    EXPECT_EQ(formats.GetNumberInfo(14).sections[0].strDecimal, DNumberDefaultDecimal());
    // An unparsable number format is kept, with the defaults for rounding.
    formats.Set(3, QStringLiteral("[Rosso"));
    EXPECT_EQ(formats.Get(3), QStringLiteral("[Rosso"));
    EXPECT_EQ(formats.GetNumberInfo(3).sections[1].nRound, 5);
}

TEST(ArchiviFormat, FormatWritesThroughTheFoundation)
{
    DArchiviFormat formats;
    formats.Set(0, QStringLiteral("#.##0,00"));
    QString direct;
    DNumber(1234.567, QStringLiteral("#.##0,00"), direct);
    EXPECT_EQ(formats.Format(1234.567, 0), direct);
    EXPECT_EQ(formats.ParserConvert(QStringLiteral("1\\d5*2"), 0), QStringLiteral("1,5*2"));
}

TEST(ArchiviFormat, ExportSectionHasTheDocumentedBytes)
{
    DArchiviFormat formats;
    const QString longText(300, u'0');
    formats.Set(2, QStringLiteral("€ 0,00"));
    formats.Set(26, longText);
    DExist types = typesOf({26, 2});
    const QByteArray expected = int32(100) + int32(2) + text("\x80 0,00") + int32(26)
        + text(longText.toLatin1()) + int32(-1);
    EXPECT_EQ(exportBytes(formats, types), expected);

    DArchiviFormat read;
    DExist only2 = typesOf({2});
    EXPECT_EQ(importBytes(read, expected, only2), 1);
    EXPECT_EQ(read.Get(2), QStringLiteral("€ 0,00"));
    EXPECT_EQ(read.Get(26), QStringLiteral("hh.mm")); // read and dropped
    EXPECT_TRUE(read.IsModified());
}

TEST(ArchiviFormat, OldOrDamagedSectionsAreRefused)
{
    DArchiviFormat formats;
    DExist types = allTypes();
    EXPECT_EQ(importBytes(formats, int32(99) + int32(0) + text("0") + int32(-1), types), 0);
    EXPECT_EQ(formats.Get(0), DNumberNumber());
    EXPECT_FALSE(formats.IsModified());
    EXPECT_EQ(importBytes(formats,
                  int32(100) + int32(0)
                      + QByteArray("\x05"
                                   "ab"),
                  types),
        0);
    EXPECT_EQ(importBytes(formats, QByteArray("\x64"), types), 0);
}

class ArchiviFormatDb : public ReferenceBackendTest
{
};

TEST_P(ArchiviFormatDb, StoresOnlyTheAllowedTypes)
{
    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    DArchiviFormat formats;
    DExist all = allTypes();
    formats.Load(m_db, id, all);
    formats.SetFormat(0, QStringLiteral("0,000"));
    formats.SetFormat(5, QStringLiteral("0,0"));
    formats.Save(m_db, id, all);
    EXPECT_FALSE(formats.IsModified());
    EXPECT_EQ(
        Count(QStringLiteral("ArchiviFormati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)}),
        34);

    DExist some = typesOf({0, 1});
    DArchiviFormat again;
    again.Load(m_db, id, some);
    EXPECT_EQ(again.Get(0), QStringLiteral("0,000"));
    EXPECT_EQ(again.Get(5), DArchiviFormat::GetDefault(5)); // not allowed: not read
    // Saving writes nothing while unchanged; once modified the others go.
    again.Save(m_db, id, some);
    EXPECT_EQ(
        Count(QStringLiteral("ArchiviFormati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)}),
        34);
    again.SetModified(1);
    again.Save(m_db, id, some);
    EXPECT_EQ(
        Count(QStringLiteral("ArchiviFormati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)}),
        2);

    // A new archive shows the defaults.
    DArchiviFormat fresh;
    fresh.Load(m_db, AddRow(0, 1, QStringLiteral("Nuova")), all);
    EXPECT_EQ(fresh.Get(0), DNumberNumber());
}

TEST_P(ArchiviFormatDb, CopiesToTheOtherBackEnd)
{
    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    DExist all = allTypes();
    DArchiviFormat formats;
    formats.Load(m_db, id, all);
    formats.SetFormat(7, QStringLiteral("0,0000"));
    formats.Save(m_db, id, all);

    TabexDatabase* other = OpenOther();
    if (!other)
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    const long otherId = AddArchive(other, QStringLiteral("Copia"));
    DExist some = typesOf({7, 8});
    DArchiviFormat::Copy(m_db, id, other, otherId, some);
    DArchiviFormat read;
    read.Load(other, otherId, all);
    EXPECT_EQ(read.Get(7), QStringLiteral("0,0000")) << m_messages->texts.join(u'|').toStdString();
    long n = 0;
    other->Lookup(n, QStringLiteral("COUNT(*)"), QStringLiteral("ArchiviFormati"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(otherId)});
    EXPECT_EQ(n, 2);
}

ARCHIVI_BACKENDS(ArchiviFormatDb);

TEST(ArchiviFormatDialog, PickedFormatsComeBackAfterOk)
{
    DArchiviFormat formats;
    DExist types = typesOf({0, 14, 26});
    int picked = 0;
    DArchiviFormatiSelectGrid::SetPicker([&](QWidget*, int type, QString& format) {
        ++picked;
        format = type == 14 ? QStringLiteral("gg.MM.aa") : QStringLiteral("0,0");
        return true;
    });
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DArchiviFormatiSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        DArchiviFormatiSelectGrid* grid = dialog->GetGrid();
        QList<int> rows;
        QList<int> listed;
        for (int r = grid->RowFirst(); r <= grid->RowLast(); ++r)
            if (grid->TypeOfRow(r) >= 0) {
                rows << r;
                listed << grid->TypeOfRow(r);
            }
        EXPECT_EQ(listed, QList<int>({0, 14, 26}));
        ASSERT_EQ(rows.size(), 3);
        EXPECT_TRUE(grid->EditFormat(rows[1]));
        EXPECT_TRUE(grid->EditFormat(rows[0]));
        dialog->accept();
    });
    EXPECT_EQ(formats.Show(types, nullptr), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(formats.Get(14), QStringLiteral("gg.MM.aa"));
    EXPECT_EQ(formats.Get(0), QStringLiteral("0,0"));
    EXPECT_TRUE(formats.IsModified());

    // Annulla keeps everything; OK without changes answers 1 and marks nothing.
    DArchiviFormat plain;
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(plain.Show(types, nullptr), 0);
    QTimer::singleShot(
        0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
    EXPECT_EQ(plain.Show(types, nullptr), 1);
    EXPECT_FALSE(plain.IsModified());
    DArchiviFormatiSelectGrid::SetPicker({});
}
