#include <archivi/CConfSostArchivi.h>

#include "DialogsInternal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using archivi_dialogs::Txt;

CConfSostArchivi::CConfSostArchivi(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Txt(15942, "Conferma sostituzione archivi"));
    auto* grid = new QGridLayout(this);
    m_pIcon = new QLabel(this);
    m_pIcon->setFixedSize(40, 40);
    grid->addWidget(m_pIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(
        new QLabel(Txt(15943, "La cartella lavoro contiene già un archivio di nome "), this), 0, 1);
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("8156"));
    grid->addWidget(m_pName, 0, 2);
    m_pDetail = new QLabel(this);
    m_pDetail->setObjectName(QStringLiteral("8154"));
    grid->addWidget(m_pDetail, 1, 1, 1, 2);
    grid->addWidget(
        new QLabel(Txt(15944, "Vuoi creare un nuovo archivio con un altro nome ?"), this), 2, 1, 1,
        2);
    auto* row = new QHBoxLayout;
    const struct
    {
        const char* text;
        int result;
    } buttons[]
        = {{"Si", Accepted}, {"Si t&utti", resultYesAll}, {"&No", resultNo}, {"Annulla", Rejected}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setProperty("kernixResult", b.result);
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        if (b.result == Accepted)
            button->setDefault(true);
    }
    grid->addLayout(row, 3, 0, 1, 3);
}

CConfSostArchivi::~CConfSostArchivi() = default;

void CConfSostArchivi::Init()
{
    m_pName->setText(m_strName);
    m_pDetail->setText(m_strDetail);
    if (m_pImage && !m_pImage->isNull())
        m_pIcon->setPixmap(*m_pImage);
}

int CConfSostArchivi::DoModal()
{
    Init();
    return exec();
}
