#include <scriba/ScribaDialogs.h>

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include "library/ScribaStrings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat charFormatOf(const ScribaFontInfo& info)
{
    QTextCharFormat f;
    const int mask = info.m_nMask;
    if ((mask & ScribaFontInfo::MaskFace) && !info.m_strFamily.isEmpty())
        f.setFontFamilies(QStringList {info.m_strFamily});
    if ((mask & ScribaFontInfo::MaskSize) && info.m_dPointSize > 0)
        f.setFontPointSize(info.m_dPointSize);
    if (mask & ScribaFontInfo::MaskStyle) {
        if (info.m_nBold >= 0)
            f.setFontWeight(info.m_nBold ? QFont::Bold : QFont::Normal);
        if (info.m_nItalic >= 0)
            f.setFontItalic(info.m_nItalic != 0);
        if (info.m_nUnderline >= 0)
            f.setFontUnderline(info.m_nUnderline != 0);
    }
    if ((mask & ScribaFontInfo::MaskColor) && info.m_color.isValid())
        f.setForeground(info.m_color);
    if ((mask & ScribaFontInfo::MaskSpacing) && info.m_dSpacing >= 0) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(info.m_dSpacing);
    }
    return f;
}

void applyBlock(const ScribaParagraphInfo& info, QTextBlockFormat& f)
{
    static const Qt::Alignment kinds[]
        = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    const int mask = info.m_nMask;
    if ((mask & ScribaParagraphInfo::MaskAlignment) && info.m_nJustify >= 0 && info.m_nJustify <= 3)
        f.setAlignment(kinds[info.m_nJustify]);
    const auto set = [&f](int twips, void (QTextBlockFormat::*setter)(qreal)) {
        if (twips != ScribaParagraphInfo::kUnchanged)
            (f.*setter)(twips / kScribaTwipsPerUnit);
    };
    if (mask & ScribaParagraphInfo::MaskIndents) {
        set(info.m_nLeftTwips, &QTextBlockFormat::setLeftMargin);
        set(info.m_nRightTwips, &QTextBlockFormat::setRightMargin);
        set(info.m_nFirstTwips, &QTextBlockFormat::setTextIndent);
    }
    if (mask & ScribaParagraphInfo::MaskSpacing) {
        set(info.m_nBeforeTwips, &QTextBlockFormat::setTopMargin);
        set(info.m_nAfterTwips, &QTextBlockFormat::setBottomMargin);
    }
}

void applyBlocks(const ScribaParagraphInfo& info, QTextDocument& document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock b = document.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        applyBlock(info, f);
        QTextCursor(b).setBlockFormat(f);
    }
    cursor.endEditBlock();
}

} // namespace

ScribaFontInfo::ScribaFontInfo() = default;
ScribaFontInfo::~ScribaFontInfo() = default;

bool ScribaFontInfo::Ask(QWidget* parent)
{
    QFont initial;
    if (!m_strFamily.isEmpty())
        initial.setFamily(m_strFamily);
    if (m_dPointSize > 0)
        initial.setPointSizeF(m_dPointSize);
    initial.setBold(m_nBold > 0);
    initial.setItalic(m_nItalic > 0);
    initial.setUnderline(m_nUnderline > 0);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return false;
    m_strFamily = font.family();
    m_dPointSize = font.pointSizeF();
    m_nBold = font.bold() ? 1 : 0;
    m_nItalic = font.italic() ? 1 : 0;
    m_nUnderline = font.underline() ? 1 : 0;
    m_dSpacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    m_nMask = kMaskAll;
    return true;
}

void ScribaFontInfo::Set(ScribaCore* editor) const
{
    if (!editor)
        return;
    const QTextCharFormat f = charFormatOf(*this);
    QTextCursor cursor = editor->textCursor();
    cursor.mergeCharFormat(f);
    editor->mergeCurrentCharFormat(f);
}

void ScribaFontInfo::Set(ScribaDocument& document) const
{
    QTextCursor cursor(&document.GetTextDocument());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(charFormatOf(*this));
}

ScribaParagraphInfo::ScribaParagraphInfo() = default;
ScribaParagraphInfo::~ScribaParagraphInfo() = default;

bool ScribaParagraphInfo::Ask(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ScribaParagraphInfo"));
    dialog.setWindowTitle(ScribaLoadString(ScribaString::Paragraph));
    auto* form = new QFormLayout(&dialog);

    auto* justify = new QComboBox(&dialog);
    justify->setObjectName(QStringLiteral("ScribaJustify"));
    for (const unsigned id : {ScribaString::JustifyLeft, ScribaString::JustifyRight,
             ScribaString::JustifyCenter, ScribaString::JustifyFull})
        justify->addItem(ScribaLoadString(id));
    justify->setCurrentIndex(std::clamp(m_nJustify, 0, 3));
    form->addRow(ScribaLoadString(ScribaString::Alignment), justify);

    // Indents in centimetres, spacing in points: the units people set them in.
    const struct
    {
        const int* value;
        unsigned label;
        double twipsPerUnit;
        double minimum;
        const char* name;
    } fields[] = {
        {&m_nLeftTwips, ScribaString::LeftIndent, 1440 / 2.54, 0, "ScribaLeft"},
        {&m_nRightTwips, ScribaString::RightIndent, 1440 / 2.54, 0, "ScribaRight"},
        {&m_nFirstTwips, ScribaString::FirstIndent, 1440 / 2.54, -20, "ScribaFirst"},
        {&m_nBeforeTwips, ScribaString::SpaceBefore, 20, 0, "ScribaBefore"},
        {&m_nAfterTwips, ScribaString::SpaceAfter, 20, 0, "ScribaAfter"},
    };
    QList<QDoubleSpinBox*> boxes;
    for (const auto& field : fields) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setObjectName(QLatin1String(field.name));
        box->setRange(field.minimum, field.twipsPerUnit == 20 ? 1584 : 55);
        box->setDecimals(2);
        box->setValue(*field.value == kUnchanged ? 0 : *field.value / field.twipsPerUnit);
        form->addRow(ScribaLoadString(field.label), box);
        boxes.append(box);
    }

    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QDialogButtonBox::Ok)->setText(ScribaLoadString(ScribaString::Ok));
    buttons->addButton(QDialogButtonBox::Cancel)->setText(ScribaLoadString(ScribaString::Cancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_nJustify = justify->currentIndex();
    int* targets[]
        = {&m_nLeftTwips, &m_nRightTwips, &m_nFirstTwips, &m_nBeforeTwips, &m_nAfterTwips};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        *targets[i] = qRound(boxes[i]->value() * fields[i].twipsPerUnit);
    m_nMask = kMaskAll;
    return true;
}

void ScribaParagraphInfo::Set(ScribaCore* editor) const
{
    if (!editor)
        return;
    const QTextCursor cursor = editor->textCursor();
    applyBlocks(*this, *editor->document(), cursor.selectionStart(), cursor.selectionEnd());
}

void ScribaParagraphInfo::Set(ScribaDocument& document) const
{
    QTextDocument& text = document.GetTextDocument();
    applyBlocks(*this, text, 0, text.characterCount());
}

QString SelectLanguageSel(QWidget* parent, const QString& current)
{
    QStringList languages {QStringLiteral("Italiano"), QStringLiteral("English"),
        QStringLiteral("Deutsch"), QStringLiteral("Français"), QStringLiteral("Español")};
    if (!current.isEmpty() && !languages.contains(current))
        languages.prepend(current);
    const qsizetype index = current.isEmpty() ? 0 : languages.indexOf(current);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, ScribaLoadString(ScribaString::Language),
        ScribaLoadString(ScribaString::LanguagePrompt), languages,
        int(std::max<qsizetype>(0, index)), true, &ok);
    return ok ? chosen.trimmed() : QString();
}

QString SelectLanguage(QWidget* parent)
{
    return SelectLanguageSel(parent, QString());
}

bool ScribaFontDefault::Ask(QWidget* parent)
{
    QFontDialog dialog(Get(), parent);
    dialog.setWindowTitle(ScribaLoadString(ScribaString::FontDefault));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Set(dialog.selectedFont());
    return true;
}

QFont ScribaFontDefault::Get()
{
    QSettings settings;
    QString family = settings.value(QStringLiteral("Scriba/FontDefault")).toString();
    bool ok = false;
    double size = settings.value(QStringLiteral("Scriba/FontDefaultSize")).toDouble(&ok);
    if (family.trimmed().isEmpty())
        family = QStringLiteral("Arial");
    if (!ok || size < 1 || size > 1638)
        size = 10;
    QFont font(family);
    font.setPointSizeF(size);
    return font;
}

void ScribaFontDefault::Set(const QFont& font)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Scriba/FontDefault"), font.family());
    if (font.pointSizeF() > 0)
        settings.setValue(QStringLiteral("Scriba/FontDefaultSize"), font.pointSizeF());
}
