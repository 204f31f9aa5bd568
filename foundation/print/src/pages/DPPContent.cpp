#include <folion/DPPContent.h>

#include <folion/Folion.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

DPPContent::DPPContent(QWidget* parent)
    : QDialog(parent)
    , m_pText(new QLineEdit(this))
    , m_pNumbering(new QLineEdit(this))
    , m_pPage(new QLineEdit(this))
{
    setWindowTitle(FolionLoadString(15128).section(QLatin1Char('\n'), 0, 0));
    auto* form = new QFormLayout(this);
    for (QLineEdit* edit : {m_pText, m_pNumbering, m_pPage})
        edit->setReadOnly(true);
    form->addRow(FolionLoadString(15227), m_pText);
    form->addRow(FolionLoadString(15228), m_pNumbering);
    form->addRow(FolionLoadString(15229), m_pPage);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(FolionLoadString(6065), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

DPPContent::~DPPContent() = default;

void DPPContent::SetContent(const QString& text, const QString& numbering, int page)
{
    m_pText->setText(text);
    m_pNumbering->setText(numbering.startsWith(QLatin1Char('.')) ? numbering.mid(1) : numbering);
    m_pPage->setText(QString::number(page));
}

QString DPPContent::GetText() const
{
    return m_pText->text();
}

QString DPPContent::GetNumbering() const
{
    return m_pNumbering->text();
}

int DPPContent::GetPage() const
{
    return m_pPage->text().toInt();
}
