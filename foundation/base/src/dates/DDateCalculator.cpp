// The date calculator.

#include <kernix/DDateCalculator.h>

#include <kernix/DDateControl.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>

#include "library/KernixStrings.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

int& openFlag()
{
    static int flag = 1;
    return flag;
}

QPointer<DDateCalculatorDlg>& openWindow()
{
    static QPointer<DDateCalculatorDlg> window;
    return window;
}

// Dates beyond what a day count can be written for are shown as not valid.
CDate checked(const CDate& date)
{
    const int year = date.GetYear();
    if (date.GetStatus() != CDate::valid || year < 100 || year > 9999)
        return CDate(date.m_dt, CDate::invalid);
    return date;
}

QString numberText(int value)
{
    QString text;
    DNumberLong(int32_t(value), text);
    return text;
}

} // namespace

int DDateWorkingDays(const CDate& start, int count)
{
    if (count <= 0 || start.GetStatus() != CDate::valid)
        return 0;
    int working = (count / 7) * 5;
    const int weekday = start.GetDayOfWeek(); // 1 Sunday
    for (int i = 0; i < count % 7; ++i) {
        const int day = (weekday - 1 + i) % 7; // 0 Sunday
        if (day != 0 && day != 6)
            ++working;
    }
    return working;
}

DDateCalculation DDateCalculate(
    const CDate& first, int subtract, int modeDays, const CDate& second, double days)
{
    DDateCalculation result;
    if (modeDays) {
        // Counts beyond ten thousand years lead outside the calendar anyway; they
        // are held there so that the day arithmetic cannot overflow.
        double whole = std::isnan(days) ? 0 : std::trunc(days);
        whole = qBound(-3650000.0, whole, 3650000.0);
        int n = int(whole);
        if (n < 0) {
            n = -n;
            subtract = !subtract;
        }
        result.m_bHasDate = 1;
        result.m_result = checked(subtract ? first - n : first + n);
        result.m_end = checked(result.m_result - 1);
        result.m_nNatural = subtract ? -n : n;
        result.m_nWorking = DDateWorkingDays(first, result.m_nNatural);
        return result;
    }
    result.m_nDays = first - second;
    result.m_end = checked(first - 1);
    result.m_nNatural = result.m_nDays;
    result.m_nWorking = result.m_nDays > 0 ? DDateWorkingDays(second, result.m_nDays) : 0;
    return result;
}

DDateCalculatorDlg::DDateCalculatorDlg(const QString& format, int* flag, QWidget* parent)
    : QDialog(parent)
    , m_strFormat(format)
    , m_pOpenFlag(flag)
{
    setWindowTitle(KernixLoadString(KernixString::CalculatorCaption));
    setAttribute(Qt::WA_DeleteOnClose);

    m_pFirst = new DOleDateTimeControl(nullptr, &m_strFormat, this);
    m_pOperation = new QComboBox(this);
    m_pOperation->addItems({QStringLiteral("   +"), QStringLiteral("   -")});
    m_pMode = new QComboBox(this);
    m_pMode->addItems({KernixLoadString(KernixString::CalculatorModeDate),
        KernixLoadString(KernixString::CalculatorModeDays)});
    m_pSecond = new DOleDateTimeControl(nullptr, &m_strFormat, this);
    const QString daysFormat = QStringLiteral("* 0");
    m_pDays = new DNumberControl(nullptr, &daysFormat, this);
    m_pEquals = new QPushButton(QStringLiteral("="), this);
    m_pEquals->setEnabled(false);
    m_pEquals->setAutoDefault(false);
    m_pDaysLabel = new QLabel(KernixLoadString(KernixString::CalculatorDaysLabel), this);
    auto makeResult = [this] {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        return edit;
    };
    m_pResult = makeResult();
    m_pWorking = makeResult();
    m_pNatural = makeResult();
    m_pEnd = makeResult();
    m_pClose = new QPushButton(KernixLoadString(KernixString::CalculatorClose), this);
    m_pClose->setDefault(true);
    m_pClose->setProperty("kernixCancel", true);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(KernixLoadString(KernixString::CalculatorDateLabel), this), 0, 0);
    grid->addWidget(m_pFirst, 0, 1);
    grid->addWidget(m_pOperation, 1, 0);
    grid->addWidget(m_pMode, 1, 1);
    grid->addWidget(m_pSecond, 2, 1);
    grid->addWidget(m_pDays, 3, 1);
    grid->addWidget(m_pEquals, 2, 2);
    grid->addWidget(rule, 4, 0, 1, 3);
    grid->addWidget(m_pDaysLabel, 5, 0);
    grid->addWidget(m_pResult, 5, 1);
    grid->addWidget(new QLabel(KernixLoadString(KernixString::CalculatorWorking), this), 6, 0);
    grid->addWidget(m_pWorking, 6, 1);
    grid->addWidget(new QLabel(KernixLoadString(KernixString::CalculatorNatural), this), 7, 0);
    grid->addWidget(m_pNatural, 7, 1);
    grid->addWidget(new QLabel(KernixLoadString(KernixString::CalculatorEnd), this), 8, 0);
    grid->addWidget(m_pEnd, 8, 1);
    grid->addWidget(m_pClose, 9, 1);

    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pEquals, &QPushButton::clicked, this, [this] { Compute(); });
    connect(m_pFirst, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_bFirstEntered = !text.isEmpty();
        UpdateEquals();
    });
    connect(m_pSecond, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_bSecondEntered = !text.isEmpty();
        UpdateEquals();
    });

    m_pOperation->setCurrentIndex(0);
    m_pMode->setCurrentIndex(1);
    OnModeChange();
    connect(m_pMode, &QComboBox::currentIndexChanged, this, [this] { OnModeChange(); });
    connect(m_pOperation, &QComboBox::currentIndexChanged, this, [this] { OnOperationChange(); });
}

DDateCalculatorDlg::~DDateCalculatorDlg()
{
    if (m_pOpenFlag)
        *m_pOpenFlag = 1;
}

void DDateCalculatorDlg::OnModeChange()
{
    const int mode = m_pMode->currentIndex();
    if (mode == 0) {
        {
            const QSignalBlocker block(m_pOperation);
            m_pOperation->setCurrentIndex(1);
        }
        m_pSecond->setEnabled(true);
        m_pSecond->show();
        m_pDaysLabel->setEnabled(true);
        m_pDaysLabel->show();
        m_pDays->setEnabled(false);
        m_pDays->hide();
    } else if (mode == 1) {
        m_pSecond->setEnabled(false);
        m_pSecond->hide();
        m_pDaysLabel->setEnabled(false);
        m_pDaysLabel->hide();
        m_pDays->setEnabled(true);
        m_pDays->show();
    }
    if (mode >= 0)
        UpdateEquals();
    m_pResult->clear();
}

void DDateCalculatorDlg::OnOperationChange()
{
    if (m_pOperation->currentIndex() == 0) {
        // Two dates cannot be added.
        const QSignalBlocker block(m_pMode);
        m_pMode->setCurrentIndex(1);
        OnModeChange();
    } else {
        m_pResult->clear();
    }
}

void DDateCalculatorDlg::UpdateEquals()
{
    const bool days = m_pMode->currentIndex() == 1;
    m_pEquals->setEnabled(days ? m_bFirstEntered : (m_bFirstEntered && m_bSecondEntered));
}

void DDateCalculatorDlg::Compute()
{
    // Typed text that is still being edited counts.
    m_pFirst->Parse(0);
    m_pSecond->Parse(0);
    m_pDays->Parse(0);
    const int modeDays = m_pMode->currentIndex() == 1;
    const DDateCalculation r = DDateCalculate(m_pFirst->GetDate(),
        m_pOperation->currentIndex() == 1, modeDays, m_pSecond->GetDate(), m_pDays->GetNumber());
    QString text;
    if (r.m_bHasDate)
        DDate(r.m_result, m_strFormat, text);
    else
        text = QString::number(r.m_nDays);
    m_pResult->setText(text);
    DDate(r.m_end, m_strFormat, text);
    m_pEnd->setText(text);
    m_pWorking->setText(numberText(r.m_nWorking));
    m_pNatural->setText(numberText(r.m_nNatural));
}

void DDateCalculator(const QString& format)
{
    int& flag = openFlag();
    if (!flag)
        return;
    flag = 0;
    auto* dialog = new DDateCalculatorDlg(format, &flag);
    openWindow() = dialog;
    dialog->show();
}

DDateCalculatorDlg* DDateCalculatorWindow()
{
    return openWindow();
}
