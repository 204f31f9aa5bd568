// The number-format dialog and wizard and the date-format dialog, driven as a
// user would.

#include <kernix/DDate.h>
#include <kernix/DDateSelect.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberSelect.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the steps on the modal dialog of type T once it shows.
template <typename T> void WhenShown(std::function<void(T*)> steps)
{
    QTimer::singleShot(0, [steps] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        steps(dialog);
    });
}

void PressOk(QDialog* dialog)
{
    QTest::mouseClick(
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void PressCancel(QDialog* dialog)
{
    QTest::mouseClick(
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Closes the next message box and keeps its text.
QString* CloseNextMessageBox()
{
    static QString text;
    text.clear();
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            text = box->text();
            box->accept();
        }
    });
    return &text;
}

class FormatDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = DNumberGetInternational();
        DNumberInternationalInfo info;
        info.m_strDecimal = QStringLiteral(",");
        info.m_strThousand = QStringLiteral(".");
        info.m_nDecimals = 2;
        DNumberSetInternational(info);
    }
    void TearDown() override { DNumberSetInternational(m_saved); }

private:
    DNumberInternationalInfo m_saved;
};

int Count(QListWidget* list, const QString& text)
{
    return int(list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).size());
}

TEST_F(FormatDialogs, NumberSelectAddsAnUnlistedFormatOnce)
{
    const QString own = QStringLiteral("0,000 \"m\"");
    QString format = own;
    WhenShown<DNumberFormatDlg>([own](DNumberFormatDlg* dialog) {
        EXPECT_EQ(dialog->GetEdit()->text(), own);
        EXPECT_EQ(Count(dialog->GetList(), own), 1);
        EXPECT_EQ(dialog->GetExamples()->RowText(0), QStringLiteral("12345,679 m"));
        PressOk(dialog);
    });
    EXPECT_EQ(DNumberSelect(nullptr, format), 1);
    EXPECT_EQ(format, own);

    QString other = QStringLiteral("0");
    WhenShown<DNumberFormatDlg>([own](DNumberFormatDlg* dialog) {
        EXPECT_EQ(Count(dialog->GetList(), own), 1);
        // Choosing a row puts it in the edit.
        auto rows = dialog->GetList()->findItems(own, Qt::MatchExactly);
        dialog->GetList()->setCurrentItem(rows.value(0));
        EXPECT_EQ(dialog->GetEdit()->text(), own);
        PressCancel(dialog);
    });
    EXPECT_EQ(DNumberSelect(nullptr, other), 0);
    EXPECT_EQ(other, QStringLiteral("0"));
}

TEST_F(FormatDialogs, AnInvalidFormatShowsInRedAndIsRefused)
{
    QString format = QStringLiteral("0");
    WhenShown<DNumberFormatDlg>([](DNumberFormatDlg* dialog) {
        dialog->GetEdit()->selectAll();
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("0;0;0;0"));
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(dialog->GetExamples()->RowText(row), QStringLiteral("#FORMATO"));
            EXPECT_EQ(dialog->GetExamples()->RowColor(row), DNumberColor(4, Qt::black));
        }
        PressOk(dialog);
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetEdit()->selectAll();
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("0,0"));
        PressOk(dialog);
    });
    EXPECT_EQ(DNumberSelect(nullptr, format, 10), 1);
    EXPECT_EQ(format, QStringLiteral("0,0"));
}

TEST_F(FormatDialogs, WizardComposesTheFormatFromItsSettings)
{
    CNumberWizard wizard;
    wizard.m_pDecimals->setCurrentIndex(10);
    EXPECT_TRUE(wizard.GetFormat().endsWith(QLatin1Char('?'))) << wizard.GetFormat().toStdString();
    wizard.m_pDecimals->setCurrentIndex(2);
    EXPECT_FALSE(wizard.GetFormat().contains(QLatin1Char('&')));

    wizard.m_pTruncate->setChecked(true);
    EXPECT_TRUE(wizard.GetFormat().contains(QStringLiteral("&D")));
    wizard.m_pExcess->setChecked(true);
    EXPECT_TRUE(wizard.GetFormat().contains(QStringLiteral("&E")));
    wizard.m_pRound->setChecked(true);
    wizard.m_pThreshold->setCurrentIndex(2);
    EXPECT_TRUE(wizard.GetFormat().contains(QStringLiteral("&3")));
    wizard.m_pThreshold->setCurrentIndex(4);
    EXPECT_FALSE(wizard.GetFormat().contains(QLatin1Char('&')));

    wizard.m_pNegativeColor->setCurrentIndex(4);
    const QStringList sections = wizard.GetFormat().split(QLatin1Char(';'));
    ASSERT_GE(sections.size(), 2);
    EXPECT_TRUE(sections[1].startsWith(QStringLiteral("[Rosso]")))
        << wizard.GetFormat().toStdString();
    EXPECT_EQ(wizard.m_pPositive->count(), 4);
    EXPECT_EQ(wizard.m_pNegative->count(), 12);
    EXPECT_TRUE(wizard.m_pPositive->itemText(0).contains(QStringLiteral("¤")));
}

TEST_F(FormatDialogs, WizardChecksTheSeparators)
{
    CNumberWizard wizard;
    struct Case
    {
        const char16_t* decimal;
        const char16_t* thousand;
        const char* message;
    };
    const Case cases[] = {
        {u"e", u".", "Ci sono caratteri non validi nel punto decimale"},
        {u"", u".", "Il punto decimale non può essere nullo"},
        {u",", u"1", "Ci sono caratteri non validi nel separatore delle migliaia"},
        {u"x", u"X", "Il punto decimale è uguale al separatore delle migliaia"},
    };
    for (const Case& c : cases) {
        wizard.m_pDecimal->setText(QString::fromUtf16(c.decimal));
        wizard.m_pThousand->setText(QString::fromUtf16(c.thousand));
        QString* message = CloseNextMessageBox();
        EXPECT_FALSE(wizard.SaveData());
        EXPECT_EQ(*message, QString::fromUtf8(c.message));
    }
    wizard.m_pDecimal->setText(QStringLiteral(","));
    wizard.m_pThousand->setText(QStringLiteral("'"));
    EXPECT_TRUE(wizard.SaveData());
    EXPECT_EQ(wizard.m_Info.m_strThousand, QStringLiteral("'"));
}

TEST_F(FormatDialogs, DateSelectListsSamplesAndLimits)
{
    QString format = QStringLiteral("gg MMMM aaaa");
    WhenShown<DDateFormatDlg>([](DDateFormatDlg* dialog) {
        EXPECT_EQ(Count(dialog->GetList(), QStringLiteral("gg MMMM aaaa")), 1);
        dialog->GetEdit()->clear();
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("aaaa"));
        EXPECT_EQ(dialog->GetSample()->text(), QString::number(QDate::currentDate().year()));
        PressCancel(dialog);
    });
    EXPECT_EQ(DDateSelect(nullptr, format), 0);
    EXPECT_EQ(format, QStringLiteral("gg MMMM aaaa"));

    // Again: listed once; a format differing in case is added.
    QString upper = QStringLiteral("GG MMMM aaaa");
    WhenShown<DDateFormatDlg>([](DDateFormatDlg* dialog) {
        EXPECT_EQ(Count(dialog->GetList(), QStringLiteral("gg MMMM aaaa")), 1);
        EXPECT_EQ(Count(dialog->GetList(), QStringLiteral("GG MMMM aaaa")), 1);
        PressOk(dialog);
    });
    EXPECT_EQ(DDateSelect(nullptr, upper), 1);

    // A limit of 9 characters refuses 10.
    QString limited = QStringLiteral("gg/MM/aa");
    WhenShown<DDateFormatDlg>([](DDateFormatDlg* dialog) {
        dialog->GetEdit()->setText(QStringLiteral("gg/MM/aaaa"));
        QString* message = CloseNextMessageBox();
        PressOk(dialog);
        EXPECT_FALSE(message->isEmpty());
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetEdit()->setText(QStringLiteral("g/MM/aaaa"));
        PressOk(dialog);
    });
    EXPECT_EQ(DDateSelect(nullptr, limited, 9), 1);
    EXPECT_EQ(limited, QStringLiteral("g/MM/aaaa"));
}

} // namespace
