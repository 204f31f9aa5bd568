// Units and twips: texts of measurements, the current unit and its setting, the
// edit and spin helpers and the unit selection page.

#include <kernix/DNumber.h>
#include <kernix/DUnit.h>
#include <kernix/DUnitControls.h>
#include <kernix/DUnitSelectPage.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Clicks a radio button on its indicator, where a click always checks it.
void ClickRadio(QRadioButton* radio)
{
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Runs the action on the modal window as soon as one is open (for code that
// calls exec()); gives up after a few seconds so that a test cannot hang.
void OnModal(std::function<void(QWidget*)> action, int triesLeft = 300)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else if (triesLeft > 0)
            OnModal(action, triesLeft - 1);
    });
}

class Units : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = DNumberGetInternational();
        DNumberInternationalInfo info;
        info.m_strDecimal = QStringLiteral(",");
        info.m_strThousand = QStringLiteral(".");
        DNumberSetInternational(info);
        QSettings().setValue(QStringLiteral("Program/Unit"), 1);
        DUnit::ResetUnit();
        DUnit::InitUnit();
    }
    void TearDown() override
    {
        DNumberSetInternational(m_saved);
        QSettings().remove(QStringLiteral("Program/Unit"));
        DUnit::ResetUnit();
    }

private:
    DNumberInternationalInfo m_saved;
};

TEST_F(Units, WritesMeasurements)
{
    const struct
    {
        long twips;
        int unit;
        const char16_t* text;
    } cases[] = {
        {1440, dunitInch, u"1\""},
        {720, dunitInch, u"0,5\""},
        {2835, dunitCentimetre, u"4,99 cm"},
        {300, dunitPoint, u"15 pt"},
        {360, dunitPica, u"1,5 pi"},
        {-284, -1, u"-0,5 cm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DUnit::PrintTwips(c.twips, 2, c.unit), QString::fromUtf16(c.text)) << c.twips;
    EXPECT_EQ(DUnit::PrintTwips(2835, 0, dunitCentimetre), QStringLiteral("5 cm"));
}

TEST_F(Units, ReadsMeasurements)
{
    const struct
    {
        const char16_t* text;
        int unit;
        bool ok;
        long twips;
    } cases[] = {
        {u"2,5", -1, true, 1420},
        {u"2,5 cm", dunitPoint, true, 1420},
        {u"2,5cm", -1, true, 1420},
        {u"2,5 CM", -1, true, 1420},
        {u"2,5 mm", -1, false, 0},
        {u"1\"", dunitPoint, true, 1440},
        {u"-0,001 cm", -1, true, -1},
        {u"15 pt", -1, true, 300},
        {u"1,5 Pi", -1, true, 360},
        {u"", -1, false, 0},
        {u"cm", -1, false, 0},
        {u"2,5 cm x", -1, false, 0},
        {u"99999999999", -1, false, 0},
    };
    for (const auto& c : cases) {
        long twips = 7;
        EXPECT_EQ(DUnit::ParseMeasurement(QString::fromUtf16(c.text), twips, c.unit), c.ok)
            << qPrintable(QString::fromUtf16(c.text));
        EXPECT_EQ(twips, c.ok ? c.twips : 7) << qPrintable(QString::fromUtf16(c.text));
    }
}

TEST_F(Units, ChoosesTheCurrentUnitFromTheSetting)
{
    const int cases[][2] = {{7, dunitPica}, {-2, dunitInch}, {2, dunitPoint}};
    for (const auto& c : cases) {
        QSettings().setValue(QStringLiteral("Program/Unit"), c[0]);
        DUnit::ResetUnit();
        EXPECT_EQ(DUnit::GetUnits(), c[1]) << c[0];
    }
    DUnit::SetUnits(dunitInch);
    EXPECT_EQ(QSettings().value(QStringLiteral("Program/Unit")).toInt(), 0);
    EXPECT_EQ(DUnit::GetTPU(), 1440);
    EXPECT_EQ(DUnit::GetTPU(dunitCentimetre), 568);
    EXPECT_EQ(DUnit::GetAbbrev(dunitPoint), QStringLiteral("pt"));
    EXPECT_EQ(DUnit::GetUnit(dunitPica).m_nLargeDiv, 1440);
}

TEST_F(Units, EditFieldsAndSpins)
{
    QLineEdit edit;
    QSpinBox spin;
    long twips = 0;
    EXPECT_TRUE(DUnitGetTwips(&edit, twips, -1));
    EXPECT_EQ(twips, DUNIT_NO_MEASURE);
    EXPECT_TRUE(DUnitEditChange(&edit, -1, nullptr, &twips));
    EXPECT_EQ(twips, 0);

    edit.setText(QStringLiteral("2,504"));
    ASSERT_TRUE(DUnitGetTwips(&edit, twips, -1));
    EXPECT_EQ(twips, 1420); // rounded to hundredths of the unit first
    edit.setText(QStringLiteral("abc"));
    twips = 5;
    EXPECT_FALSE(DUnitGetTwips(&edit, twips, -1));
    EXPECT_FALSE(DUnitEditChange(&edit, -1, &spin, &twips));
    EXPECT_EQ(twips, 5);

    long value = 1136; // 2 cm
    ASSERT_TRUE(DDX_Twips(false, &edit, value, -1, &spin));
    EXPECT_EQ(edit.text(), QStringLiteral("2 cm"));
    EXPECT_EQ(spin.value(), 200);
    EXPECT_EQ(spin.minimum(), -5577); // -31680 twips in hundredths of a centimetre
    EXPECT_EQ(spin.maximum(), 5577);
    ASSERT_TRUE(DDV_MinMaxTwips(false, &edit, value, 0, 5680, -1, &spin));
    EXPECT_EQ(spin.maximum(), 1000);

    EXPECT_EQ(DUnitSpinDeltaPos(&spin, &edit, 50, -1, 1), 1420);
    EXPECT_EQ(edit.text(), QStringLiteral("2,5 cm"));
    EXPECT_EQ(DUnitSpinDeltaPos(&spin, &edit, 5000, -1, 1), 5680); // clamped to the range
    EXPECT_EQ(spin.value(), 1000);

    edit.setText(QStringLiteral("3 cm"));
    ASSERT_TRUE(DUnitEditChange(&edit, -1, &spin, &twips));
    EXPECT_EQ(twips, 1704);
    EXPECT_EQ(spin.value(), 300);
    ASSERT_TRUE(DDX_Twips(true, &edit, value, -1, &spin));
    EXPECT_EQ(value, 1704);
    EXPECT_TRUE(DUnitMinMaxTwips(1704, 0, 5680, -1));

    long none = DUNIT_NO_MEASURE;
    edit.setText(QStringLiteral("keep"));
    DDX_Twips(false, &edit, none, -1, &spin);
    EXPECT_EQ(edit.text(), QStringLiteral("keep"));
    EXPECT_EQ(spin.value(), 0);

    // Points: ±31680 twips are ±158400 hundredths, beyond 16 bits but within range.
    QSpinBox points;
    long pt = 31680;
    DDX_Twips(false, &edit, pt, dunitPoint, &points);
    EXPECT_EQ(points.maximum(), 158400);
    EXPECT_EQ(points.value(), 158400);
}

TEST_F(Units, RefusedMeasurementWarnsAndKeepsTheFocus)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2,5 mm"));
    long value = 99;
    OnModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_FALSE(DDX_Twips(true, &edit, value, -1, nullptr));
    EXPECT_EQ(value, 99);
}

TEST_F(Units, SelectPageAsDialog)
{
    DUnitSelectPage page;
    page.SetPage(false);
    page.show();
    auto* centimetres = page.findChild<QRadioButton*>(QStringLiteral("1069"));
    auto* inches = page.findChild<QRadioButton*>(QStringLiteral("1068"));
    ASSERT_TRUE(centimetres && inches);
    EXPECT_TRUE(centimetres->isChecked());

    ClickRadio(inches);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(page.result(), QDialog::Rejected);
    EXPECT_EQ(DUnit::GetUnits(), dunitCentimetre); // Annulla takes nothing
    EXPECT_EQ(QSettings().value(QStringLiteral("Program/Unit")).toInt(), 1);

    DUnitSelectPage again;
    again.SetPage(false);
    again.show();
    ClickRadio(again.findChild<QRadioButton*>(QStringLiteral("1070")));
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(DUnit::GetUnits(), dunitPoint);
    EXPECT_EQ(QSettings().value(QStringLiteral("Program/Unit")).toInt(), 2);
}

TEST_F(Units, SelectPageInASheet)
{
    QDialog sheetDialog;
    auto* sheet = new QTabWidget(&sheetDialog);
    DUnitSelectPage* page = DUnitSelect(sheet);
    ASSERT_EQ(sheet->count(), 1);
    EXPECT_EQ(sheet->tabText(0), QStringLiteral("Unità di misura"));
    EXPECT_TRUE(page->IsPage());
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("1")), nullptr);
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("2")), nullptr);
    sheetDialog.show();
    ClickRadio(page->findChild<QRadioButton*>(QStringLiteral("1071")));
    sheetDialog.accept();
    EXPECT_EQ(DUnit::GetUnits(), dunitPica);
    EXPECT_EQ(QSettings().value(QStringLiteral("Program/Unit")).toInt(), 3);
}

TEST_F(Units, SelectModalDialog)
{
    OnModal([](QWidget* modal) {
        auto* page = qobject_cast<DUnitSelectPage*>(modal);
        ASSERT_NE(page, nullptr);
        ClickRadio(page->findChild<QRadioButton*>(QStringLiteral("1068")));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    EXPECT_TRUE(DUnitSelect());
    EXPECT_EQ(DUnit::GetUnits(), dunitInch);
}

} // namespace
