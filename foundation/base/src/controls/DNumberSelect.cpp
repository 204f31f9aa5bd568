// The number-format dialog and wizard.

#include <kernix/DNumberSelect.h>

#include <kernix/DNumberControl.h>
#include <kernix/DResourceLanguage.h>

#include "controls/DFormatExchange.h"
#include "library/KernixStrings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Formats that the user brought to the dialog and that are not predefined: they
// are offered by every later opening until the process ends.
QStringList& addedFormats()
{
    static QStringList list;
    return list;
}

QStringList offeredFormats()
{
    return DNumberPredefinedFormats() + addedFormats();
}

QString loadString(unsigned id)
{
    return KernixLoadString(id);
}

} // namespace

// ---- DNumberExampleList --------------------------------------------------------

DNumberExampleList::DNumberExampleList(QList<double> values, QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(values))
{
}

DNumberExampleList::~DNumberExampleList() = default;

void DNumberExampleList::SetFormat(const QString& format)
{
    m_strFormat = format;
    update();
}

QString DNumberExampleList::RowText(int row) const
{
    // A format that is wrong in any section is wrong for every row.
    if (!DNumberCheck(m_strFormat))
        return KernixLoadString(KernixString::InvalidFormat);
    const QFontMetrics metrics(font());
    DNumberDraw draw(&metrics, width() - 2);
    QString text;
    DNumber(m_values.value(row), m_strFormat, text, &draw);
    return text;
}

QColor DNumberExampleList::RowColor(int row) const
{
    if (!DNumberCheck(m_strFormat))
        return DNumberColor(4, Qt::black);
    const QFontMetrics metrics(font());
    DNumberDraw draw(&metrics, width() - 2);
    QString text;
    DNumber(m_values.value(row), m_strFormat, text, &draw);
    return DNumberColor(draw.m_nColor, Qt::black);
}

QSize DNumberExampleList::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QLatin1Char('0')) * 20,
        int(m_values.size()) * (metrics.height() + 2));
}

void DNumberExampleList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const int rowHeight = fontMetrics().height() + 2;
    for (int row = 0; row < m_values.size(); ++row) {
        painter.setPen(RowColor(row));
        painter.drawText(QRect(1, row * rowHeight, width() - 2, rowHeight),
            Qt::AlignRight | Qt::AlignVCenter, RowText(row));
    }
}

// ---- DNumberFormatDlg ----------------------------------------------------------

DNumberFormatDlg::DNumberFormatDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(loadString(KernixString::NumberFormatCaption));
    m_pExamples = new DNumberExampleList({12345.6789, -12345.6789, 0}, this);
    auto* example = new QGroupBox(loadString(KernixString::FormatExample), this);
    auto* exampleLayout = new QVBoxLayout(example);
    exampleLayout->addWidget(m_pExamples);
    m_pEdit = new QLineEdit(this);
    m_pList = new QListWidget(this);
    auto* compose = new QPushButton(loadString(KernixString::NumberCompose), this);
    compose->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(example);
    layout->addWidget(new QLabel(loadString(KernixString::FormatType), this));
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pList, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(compose);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isNull())
            m_pEdit->setText(text);
    });
    connect(m_pEdit, &QLineEdit::textChanged, m_pExamples, &DNumberExampleList::SetFormat);
    connect(compose, &QPushButton::clicked, this, [this] {
        QString format = m_pEdit->text();
        if (DNumberWizard(this, format)) {
            m_strFormat = format;
            LoadData();
        }
    });
}

DNumberFormatDlg::~DNumberFormatDlg() = default;

void DNumberFormatDlg::LoadData()
{
    if (m_nMaxLength > 0)
        m_pEdit->setMaxLength(m_nMaxLength);
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    if (!offeredFormats().contains(m_strFormat))
        addedFormats().append(m_strFormat);
    m_pList->addItems(offeredFormats());
    m_pEdit->setText(m_strFormat);
    m_pExamples->SetFormat(m_strFormat);
}

void DNumberFormatDlg::accept()
{
    const QString format = m_pEdit->text();
    if (!DNumberCheck(format)) {
        m_pEdit->setFocus();
        return;
    }
    m_strFormat = format;
    QDialog::accept();
}

int DNumberSelect(QWidget* parent, QString& format, int maxLength)
{
    if (!DFormatDialogRun<DNumberFormatDlg>(parent, format, maxLength))
        return 0;
    if (maxLength > 0)
        format.truncate(maxLength);
    return 1;
}

// ---- CNumberWizard -------------------------------------------------------------

CNumberWizard::CNumberWizard(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(loadString(KernixString::NumberWizardCaption));
    DNumberDefaultCreateInfo(dnumberNumber, m_Info);
    m_Info.m_cFill = QLatin1Char(' ');

    m_pPages = new QTabWidget(this);

    auto* general = new QWidget;
    auto* generalLayout = new QFormLayout(general);
    m_pDecimal = new QLineEdit(general);
    m_pDecimals = new QComboBox(general);
    m_pDecimals->addItem(loadString(KernixString::NumberNoDecimals));
    for (int i = 1; i <= 9; ++i)
        m_pDecimals->addItem(QString::number(i));
    m_pDecimals->addItem(loadString(KernixString::NumberFloating));
    m_pLeadingZero = new QComboBox(general);
    m_pLeadingZero->addItems({QStringLiteral(",1"), QStringLiteral("0,1")});
    m_pThousand = new QLineEdit(general);
    m_pCurrency = new QLineEdit(general);
    m_pPositive = new QComboBox(general);
    m_pNegative = new QComboBox(general);
    generalLayout->addRow(loadString(KernixString::NumberDecimalLabel), m_pDecimal);
    generalLayout->addRow(loadString(KernixString::NumberDecimalsLabel), m_pDecimals);
    generalLayout->addRow(loadString(KernixString::NumberLeadingZeroLabel), m_pLeadingZero);
    generalLayout->addRow(loadString(KernixString::NumberThousandLabel), m_pThousand);
    generalLayout->addRow(loadString(KernixString::NumberCurrencyLabel), m_pCurrency);
    generalLayout->addRow(loadString(KernixString::NumberPositiveLabel), m_pPositive);
    generalLayout->addRow(loadString(KernixString::NumberNegativeLabel), m_pNegative);
    generalLayout->addRow(new QLabel(loadString(KernixString::NumberCurrencyNote), general));
    m_pPages->addTab(general, loadString(KernixString::NumberPageGeneral));

    auto* rounding = new QWidget;
    auto* roundingLayout = new QVBoxLayout(rounding);
    m_pRound = new QRadioButton(loadString(KernixString::NumberRound), rounding);
    m_pTruncate = new QRadioButton(loadString(KernixString::NumberTruncate), rounding);
    m_pExcess = new QRadioButton(loadString(KernixString::NumberExcess), rounding);
    m_pThreshold = new QComboBox(rounding);
    for (int i = 1; i <= 9; ++i)
        m_pThreshold->addItem(QString::number(i));
    auto* roundRow = new QHBoxLayout;
    roundRow->addWidget(m_pRound);
    roundRow->addWidget(m_pThreshold);
    roundingLayout->addLayout(roundRow);
    roundingLayout->addWidget(m_pTruncate);
    roundingLayout->addWidget(m_pExcess);
    roundingLayout->addStretch(1);
    m_pPages->addTab(rounding, loadString(KernixString::NumberPageRounding));

    auto* layoutPage = new QWidget;
    auto* layoutLayout = new QFormLayout(layoutPage);
    m_pFill = new QLineEdit(layoutPage);
    m_pFill->setMaxLength(1);
    const QStringList colors {loadString(KernixString::ColorAutomatic),
        loadString(KernixString::ColorBlack), loadString(KernixString::ColorBlue),
        loadString(KernixString::ColorGreen), loadString(KernixString::ColorRed),
        loadString(KernixString::ColorWhite), loadString(KernixString::ColorYellow)};
    m_pPositiveColor = new QComboBox(layoutPage);
    m_pPositiveColor->addItems(colors);
    m_pNegativeColor = new QComboBox(layoutPage);
    m_pNegativeColor->addItems(colors);
    layoutLayout->addRow(loadString(KernixString::NumberFillLabel), m_pFill);
    layoutLayout->addRow(loadString(KernixString::NumberPositiveLabel), m_pPositiveColor);
    layoutLayout->addRow(loadString(KernixString::NumberNegativeLabel), m_pNegativeColor);
    m_pPages->addTab(layoutPage, loadString(KernixString::NumberPageLayout));

    m_pExamples = new DNumberExampleList({12345.6789, -12345.6789}, this);
    auto* examples = new QGroupBox(loadString(KernixString::NumberExamples), this);
    auto* examplesLayout = new QVBoxLayout(examples);
    examplesLayout->addWidget(m_pExamples);
    examplesLayout->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pPages, 1);
    top->addWidget(examples);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    LoadData();

    for (QLineEdit* edit : {m_pDecimal, m_pThousand, m_pCurrency, m_pFill})
        connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
    for (QComboBox* combo : {m_pDecimals, m_pLeadingZero, m_pPositive, m_pNegative, m_pThreshold,
             m_pPositiveColor, m_pNegativeColor})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    for (QRadioButton* radio : {m_pRound, m_pTruncate, m_pExcess})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Changed();
        });
}

CNumberWizard::~CNumberWizard() = default;

void CNumberWizard::LoadData()
{
    m_bLoading = true;
    m_pDecimal->setText(m_Info.m_strDecimal);
    int decimals = m_Info.m_nDecimals;
    if (decimals == DNUMBER_NUMBER_DIGITS)
        decimals = DNumberDefaultDigits(dnumberNumber);
    else if (decimals == DNUMBER_CURRENCY_DIGITS)
        decimals = DNumberDefaultDigits(dnumberCurrency);
    m_pDecimals->setCurrentIndex(decimals == DNUMBER_VARIABLE ? 10 : qBound(0, decimals, 9));
    m_pLeadingZero->setCurrentIndex(m_Info.m_nLeadingZero == 0 ? 0 : 1);
    m_pThousand->setText(m_Info.m_strThousand);
    m_pCurrency->setText(m_Info.m_strCurrency);
    // The currency patterns, shown with 1 as the number and the universal
    // currency sign.
    m_pPositive->clear();
    m_pNegative->clear();
    auto sample = [](double value, int DNumberCreateInfo::*pattern, int mode) {
        DNumberCreateInfo info;
        info.m_nDecimals = 0;
        info.m_strCurrency = QStringLiteral("¤");
        info.*pattern = mode;
        QString text;
        DNumber(value, DNumberCreate(info), text);
        return text;
    };
    for (int mode = 0; mode < 4; ++mode)
        m_pPositive->addItem(sample(1, &DNumberCreateInfo::m_nPositiveFormat, mode));
    for (int mode = 0; mode < 12; ++mode)
        m_pNegative->addItem(sample(-1, &DNumberCreateInfo::m_nNegativeFormat, mode));
    m_pPositive->setCurrentIndex(m_Info.m_nPositiveFormat);
    m_pNegative->setCurrentIndex(m_Info.m_nNegativeFormat);
    m_pTruncate->setChecked(m_Info.m_nRound == 10);
    m_pExcess->setChecked(m_Info.m_nRound == 0);
    m_pRound->setChecked(m_Info.m_nRound > 0 && m_Info.m_nRound < 10);
    m_pThreshold->setCurrentIndex(
        m_Info.m_nRound > 0 && m_Info.m_nRound < 10 ? m_Info.m_nRound - 1 : 4);
    m_pFill->setText(m_Info.m_cFill.isNull() ? QString() : QString(m_Info.m_cFill));
    m_pPositiveColor->setCurrentIndex(m_Info.m_nPositiveColor);
    m_pNegativeColor->setCurrentIndex(m_Info.m_nNegativeColor);
    m_pExamples->SetFormat(GetFormat());
    m_bLoading = false;
}

bool CNumberWizard::SaveData()
{
    auto refuse = [this](unsigned id, QWidget* control) {
        KernixResourceLanguage().MessageBoxA(id, DMB::OK);
        m_pPages->setCurrentIndex(0);
        control->setFocus();
        return false;
    };
    auto badSeparator = [](const QString& text) {
        for (QChar c : text)
            if (c.isDigit() || QStringLiteral("+-eEdD").contains(c))
                return true;
        return false;
    };
    const QString decimal = m_pDecimal->text();
    const QString thousand = m_pThousand->text();
    if (badSeparator(decimal))
        return refuse(KernixString::NumberDecimalInvalid, m_pDecimal);
    if (decimal.isEmpty())
        return refuse(KernixString::NumberDecimalEmpty, m_pDecimal);
    if (badSeparator(thousand))
        return refuse(KernixString::NumberThousandInvalid, m_pThousand);
    if (decimal.compare(thousand, Qt::CaseInsensitive) == 0)
        return refuse(KernixString::NumberSeparatorsEqual, m_pDecimal);

    m_Info.m_strDecimal = decimal;
    m_Info.m_strThousand = thousand;
    const int decimals = m_pDecimals->currentIndex();
    m_Info.m_nDecimals = decimals == 10 ? DNUMBER_VARIABLE : decimals;
    m_Info.m_nLeadingZero = m_pLeadingZero->currentIndex();
    m_Info.m_strCurrency = m_pCurrency->text();
    m_Info.m_nPositiveFormat = qMax(0, m_pPositive->currentIndex());
    m_Info.m_nNegativeFormat = qMax(0, m_pNegative->currentIndex());
    m_Info.m_nRound = m_pTruncate->isChecked() ? 10
        : m_pExcess->isChecked()               ? 0
                                               : m_pThreshold->currentIndex() + 1;
    const QString fill = m_pFill->text();
    m_Info.m_cFill = fill.isEmpty() ? QChar() : fill.at(0);
    m_Info.m_nPositiveColor = qMax(0, m_pPositiveColor->currentIndex());
    m_Info.m_nNegativeColor = qMax(0, m_pNegativeColor->currentIndex());
    return true;
}

void CNumberWizard::Changed()
{
    if (m_bLoading)
        return;
    if (SaveData())
        m_pExamples->SetFormat(GetFormat());
}

void CNumberWizard::accept()
{
    if (SaveData())
        QDialog::accept();
}

int DNumberWizard(QWidget* parent, QString& format)
{
    CNumberWizard wizard(parent);
    if (wizard.exec() != QDialog::Accepted)
        return 0;
    format = wizard.GetFormat();
    return 1;
}

void DDX_NumberFormat(DDataExchange* dx, QWidget* item, QString& format)
{
    DFormatExchange(dx, item, format,
        [](QWidget* parent, QString& chosen) { return DNumberSelect(parent, chosen); });
}
