#include <archivi/DArchiviAbout.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviImages.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <quarvel_build_stamp.h>

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

const char* const CAboutDlg::s_lpszProduct = "QUARVEL";
const char* const CAboutDlg::s_lpszVersion = "19.6";

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    m_pIcon = new QLabel(this);
    m_pTitle = new QLabel(this);
    head->addWidget(m_pIcon);
    head->addWidget(m_pTitle, 1);
    layout->addLayout(head);
    m_pList = new QListWidget(this);
    m_pList->setViewMode(QListView::ListMode);
    layout->addWidget(m_pList, 1);
    layout->addWidget(new QLabel(QStringLiteral("(C)opyright Brontel Srl"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(640, 400);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog()
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(12);
    font.setBold(true);
    const QString title = QString::fromLatin1(s_lpszProduct) + m_strCaption;
    setWindowTitle(ArchiviLoadString(ArchiviString::InformazioniSu) + title);
    const QByteArray prefix = (title + u' ' + QString::fromLatin1(s_lpszVersion)).toUtf8();
    m_pTitle->setText(DCreateTextVersion(QUARVEL_BUILD_STAMP, prefix.constData(), nullptr));
    m_pTitle->setFont(font);
    const QIcon icon = m_icon.isNull() ? QIcon(DArchiviBitmap(8077).value(0)) : m_icon;
    m_pIcon->setPixmap(icon.pixmap(32, 32));
    DArchiviImageList images;
    DArchiviLoadImage(images, 8077, 10, 0);
    m_pList->clear();
    int i = 0;
    for (DArchiviCreate* type : DArchiviCreate::s_aArchiviCreate()) {
        QString version;
        type->GetVersion(version);
        auto* item = new QListWidgetItem(QIcon(images.value(i + 10)), version, m_pList);
        item->setData(Qt::UserRole, i + 10);
        ++i;
    }
}

void DArchiviAbout(const QString& caption, const QIcon& icon)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    CAboutDlg dialog;
    dialog.m_strCaption = caption;
    dialog.m_icon = icon;
    dialog.OnInitDialog();
    dialog.exec();
}
