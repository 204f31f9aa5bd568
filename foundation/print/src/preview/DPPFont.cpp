#include <folion/DAvedeer.h>
#include <folion/DPPFont.h>

#include <folion/Folion.h>
#include <kernix/DXMLDocument.h>

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

DPPFont::DPPFont(QWidget* parent)
    : QWidget(parent)
    , m_pType(new QComboBox(this))
    , m_pDescription(new QLabel(this))
    , m_pChoose(new QPushButton(QStringLiteral("Carattere..."), this))
{
    setWindowTitle(QStringLiteral("Carattere"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pType, 0, 0);
    layout->addWidget(m_pChoose, 0, 1);
    layout->addWidget(m_pDescription, 1, 0, 1, 2);
    m_pType->addItems({QStringLiteral("Stile standard"), QStringLiteral("Stile intestazione"),
        QStringLiteral("Personalizza...")});
    connect(m_pType, &QComboBox::activated, this, &DPPFont::Choose);
    connect(m_pChoose, &QPushButton::clicked, this, &DPPFont::ChooseFont);
}

std::function<bool(DPFont&, Folion*)>& DPPFont::FontDialog()
{
    static std::function<bool(DPFont&, Folion*)> dialog = [](DPFont& font, Folion* print) {
        const DPFont resolved = print ? print->GetFont(font) : font;
        QFont start;
        resolved.GetLogFont(start);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start);
        if (!ok)
            return false;
        const unsigned long color = resolved.GetColor();
        font.SetLogFont(chosen);
        font.SetColor(color);
        return true;
    };
    return dialog;
}

void DPPFont::Describe()
{
    if (m_nChoice == 3)
        m_strDescription = QStringLiteral("Automatico");
    else
        m_strDescription = (m_pPrint ? m_pPrint->GetFont(m_font) : m_font).GetText();
}

void DPPFont::Show()
{
    while (m_pType->count() > 3)
        m_pType->removeItem(3);
    if (m_bAutomatic)
        m_pType->addItem(QStringLiteral("Automatico"));
    m_pType->setCurrentIndex(m_nChoice);
    m_pChoose->setEnabled(m_nChoice == 2);
    m_pDescription->setText(m_strDescription);
}

void DPPFont::SetFont(Folion* print, const DPFont& font, int* automatic)
{
    m_pPrint = print;
    m_font = font;
    m_bModified = false;
    m_bAutomatic = automatic != nullptr;
    if (automatic && *automatic == 0)
        m_nChoice = 3;
    else
        m_nChoice = font.IsHead() ? 1 : (font.IsDefault() ? 0 : 2);
    Describe();
    Show();
}

void DPPFont::GetFont(DPFont& font, int* automatic) const
{
    if (!m_bModified)
        return;
    if (automatic)
        *automatic = m_nChoice != 3 ? 1 : 0;
    font = m_nChoice == 3 ? DPFont(DPFont::sizeDefault) : m_font;
}

void DPPFont::Choose(int choice)
{
    if (choice == 2) {
        ChooseFont();
        return;
    }
    m_nChoice = choice;
    m_font = choice == 1 ? DPFont(DPFont::sizeHead) : DPFont(DPFont::sizeDefault);
    m_bModified = true;
    Describe();
    Show();
}

void DPPFont::ChooseFont()
{
    DPFont font = m_font;
    if (!FontDialog()(font, m_pPrint)) {
        // Cancelled: the font and the modified flag stay; the list says what the
        // user picked.
        m_pType->setCurrentIndex(2);
        return;
    }
    m_font = font;
    m_nChoice = 2;
    m_bModified = true;
    Describe();
    Show();
}

void DPPOrientation::SetAngle(int angle)
{
    switch (angle) {
    case 0:
        m_nChoice = 0;
        break;
    case 900:
        m_nChoice = 1;
        break;
    case 1800:
        m_nChoice = 2;
        break;
    case 2700:
        m_nChoice = 3;
        break;
    default:
        break;
    }
}

int DPPOrientation::GetAngle() const
{
    static const int angles[] = {0, 900, 1800, 2700};
    return m_nChoice >= 1 && m_nChoice <= 3 ? angles[m_nChoice] : 0;
}

void DPPFont::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    if (!DXMLSelectSingle(node, name))
        return;
    m_font.XMLLoad(node, name);
    m_bModified = true;
    m_nChoice = m_font.IsHead() ? 1 : (m_font.IsDefault() ? 0 : 2);
    Describe();
    Show();
}

void DPPFont::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    m_font.XMLWrite(node, name);
}
