#include <folion/DPWaitPaginating.h>
#include <folion/Folion.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DPWaitPaginating::DPWaitPaginating(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("waitPaginating"));
    setWindowTitle(FolionLoadString(15330));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(FolionLoadString(15391), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* cancel = new QPushButton(FolionLoadString(15392), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setDefault(true);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    connect(cancel, &QPushButton::clicked, this, &DPWaitPaginating::reject);
}

DPWaitPaginating::~DPWaitPaginating() = default;

void DPWaitPaginating::reject()
{
    if (m_cancel)
        m_cancel();
    QDialog::reject();
}
