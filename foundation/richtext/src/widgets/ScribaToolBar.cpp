#include <scriba/ScribaToolBar.h>

#include <scriba/ScribaCore.h>

#include "library/ScribaStrings.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextList>

namespace {

// Tool icons are drawn rather than loaded: a letter or a few lines on a 16x16
// square, so that the bar needs no image files and follows the palette.
QIcon letterIcon(const QString& letter, const QFont& font)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

QIcon alignIcon(int justify)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    for (int i = 0; i < 4; ++i) {
        const int w = (i % 2) && justify != 3 ? 9 : 14;
        int x = 1;
        if (justify == 1)
            x = 15 - w;
        else if (justify == 2)
            x = (16 - w) / 2;
        p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(pixmap);
}

QIcon listIcon(bool numbers)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setPixelSize(5);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        if (numbers)
            p.drawText(QRect(0, 1 + i * 5, 4, 5), Qt::AlignCenter, QString::number(i + 1));
        else
            p.drawRect(1, 3 + i * 5, 1, 1);
        p.drawLine(6, 3 + i * 5, 15, 3 + i * 5);
    }
    return QIcon(pixmap);
}

QIcon colorIcon(const QColor& color, bool hilight)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (hilight) {
        p.fillRect(1, 1, 14, 10, color);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("ab"));
    } else {
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(1, 12, 14, 3, color);
    }
    return QIcon(pixmap);
}

} // namespace

QFontComboBox* ScribaCreateControlFontName(QToolBar* bar, ScribaCore* editor)
{
    auto* combo = new QFontComboBox(bar);
    combo->setObjectName(QStringLiteral("ScribaFontName"));
    combo->setToolTip(ScribaLoadString(ScribaString::FontName));
    combo->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(combo, &QFontComboBox::textActivated, editor, [editor](const QString& family) {
        editor->SetFontName(family);
        editor->setFocus();
    });
    bar->addWidget(combo);
    return combo;
}

QComboBox* ScribaCreateControlFontSize(QToolBar* bar, ScribaCore* editor)
{
    auto* combo = new QComboBox(bar);
    combo->setObjectName(QStringLiteral("ScribaFontSize"));
    combo->setToolTip(ScribaLoadString(ScribaString::FontSize));
    combo->setEditable(true);
    combo->setFocusPolicy(Qt::ClickFocus);
    for (const int size : QFontDatabase::standardSizes())
        combo->addItem(QString::number(size));
    QObject::connect(combo, &QComboBox::textActivated, editor, [editor](const QString& text) {
        bool ok = false;
        const qreal size = QLocale().toDouble(text, &ok);
        if (ok && size > 0 && size <= 1638)
            editor->SetFontSize(size);
        editor->setFocus();
    });
    bar->addWidget(combo);
    return combo;
}

QAction* ScribaCreateControlFontPickColor(QToolBar* bar, ScribaCore* editor)
{
    QAction* action
        = bar->addAction(colorIcon(Qt::red, false), ScribaLoadString(ScribaString::ForeColor));
    action->setObjectName(QStringLiteral("ScribaForeColor"));
    QObject::connect(action, &QAction::triggered, editor, [editor, action] {
        const QColor color = QColorDialog::getColor(editor->textColor(), editor);
        if (!color.isValid())
            return;
        action->setIcon(colorIcon(color, false));
        editor->SetFontForeColor(color);
    });
    return action;
}

QAction* ScribaCreateControlFontHilightPickColor(QToolBar* bar, ScribaCore* editor)
{
    QAction* action
        = bar->addAction(colorIcon(Qt::yellow, true), ScribaLoadString(ScribaString::HilightColor));
    action->setObjectName(QStringLiteral("ScribaHilightColor"));
    QObject::connect(action, &QAction::triggered, editor, [editor, action] {
        const QColor color = QColorDialog::getColor(Qt::yellow, editor);
        if (!color.isValid())
            return;
        action->setIcon(colorIcon(color, true));
        editor->SetFontHilightColor(color);
    });
    return action;
}

ScribaToolBar::ScribaToolBar(ScribaCore* editor, QWidget* parent)
    : QToolBar(ScribaLoadString(ScribaString::Format), parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("ScribaToolBar"));
    setIconSize(QSize(16, 16));

    m_font = ScribaCreateControlFontName(this, editor);
    m_size = ScribaCreateControlFontSize(this, editor);
    addSeparator();

    QFont bold = font();
    bold.setBold(true);
    m_bold = addAction(letterIcon(ScribaLoadString(ScribaString::BoldShort), bold),
        ScribaLoadString(ScribaString::Bold));
    m_bold->setObjectName(QStringLiteral("ScribaBold"));
    m_bold->setShortcut(QKeySequence::Bold);
    QFont italic = font();
    italic.setItalic(true);
    m_italic = addAction(letterIcon(ScribaLoadString(ScribaString::ItalicShort), italic),
        ScribaLoadString(ScribaString::Italic));
    m_italic->setObjectName(QStringLiteral("ScribaItalic"));
    m_italic->setShortcut(QKeySequence::Italic);
    QFont underline = font();
    underline.setUnderline(true);
    m_underline = addAction(letterIcon(ScribaLoadString(ScribaString::UnderlineShort), underline),
        ScribaLoadString(ScribaString::Underline));
    m_underline->setObjectName(QStringLiteral("ScribaUnderline"));
    m_underline->setShortcut(QKeySequence::Underline);
    for (QAction* a : {m_bold, m_italic, m_underline}) {
        a->setCheckable(true);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(m_bold, &QAction::triggered, editor, [editor](bool on) { editor->SetBold(on); });
    connect(m_italic, &QAction::triggered, editor, [editor](bool on) { editor->SetItalic(on); });
    connect(
        m_underline, &QAction::triggered, editor, [editor](bool on) { editor->SetUnderline(on); });

    ScribaCreateControlFontPickColor(this, editor);
    ScribaCreateControlFontHilightPickColor(this, editor);
    addSeparator();

    m_align = new QActionGroup(this);
    const struct
    {
        QAction** action;
        int justify;
        unsigned text;
        const char* name;
    } aligns[] = {
        {&m_left, 0, ScribaString::AlignLeft, "ScribaAlignLeft"},
        {&m_center, 2, ScribaString::AlignCenter, "ScribaAlignCenter"},
        {&m_right, 1, ScribaString::AlignRight, "ScribaAlignRight"},
        {&m_justify, 3, ScribaString::AlignJustify, "ScribaAlignJustify"},
    };
    for (const auto& a : aligns) {
        QAction* action = addAction(alignIcon(a.justify), ScribaLoadString(a.text));
        action->setObjectName(QLatin1String(a.name));
        action->setCheckable(true);
        m_align->addAction(action);
        const int justify = a.justify;
        connect(action, &QAction::triggered, editor,
            [editor, justify] { editor->SetJustify(justify); });
        *a.action = action;
    }
    addSeparator();

    m_bullets = addAction(listIcon(false), ScribaLoadString(ScribaString::ListBullet));
    m_bullets->setObjectName(QStringLiteral("ScribaListBullet"));
    m_numbers = addAction(listIcon(true), ScribaLoadString(ScribaString::ListNumber));
    m_numbers->setObjectName(QStringLiteral("ScribaListNumber"));
    m_bullets->setCheckable(true);
    m_numbers->setCheckable(true);
    connect(m_bullets, &QAction::triggered, editor,
        [editor](bool on) { editor->SetList(on ? QTextListFormat::ListDisc : 0); });
    connect(m_numbers, &QAction::triggered, editor,
        [editor](bool on) { editor->SetList(on ? QTextListFormat::ListDecimal : 0); });

    connect(editor, &QTextEdit::currentCharFormatChanged, this, &ScribaToolBar::follow);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &ScribaToolBar::followBlock);
    connect(editor, &ScribaCore::readOnlyChanged, this,
        [this](bool) { setEnabled(!m_editor->isReadOnly()); });
    follow(editor->currentCharFormat());
    followBlock();
}

ScribaToolBar::~ScribaToolBar() = default;

// The bar sits inside the editor: keys that its controls leave (Enter in the size
// box) must not travel on to the text.
void ScribaToolBar::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void ScribaToolBar::follow(const QTextCharFormat& format)
{
    const QFont f = format.font();
    m_font->blockSignals(true);
    m_font->setCurrentFont(f);
    m_font->blockSignals(false);
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : f.pointSizeF();
    m_size->setEditText(QString::number(size));
    m_bold->setChecked(format.fontWeight() >= QFont::DemiBold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
}

void ScribaToolBar::followBlock()
{
    const Qt::Alignment a = m_editor->alignment();
    if (a & Qt::AlignRight)
        m_right->setChecked(true);
    else if (a & Qt::AlignHCenter)
        m_center->setChecked(true);
    else if (a & Qt::AlignJustify)
        m_justify->setChecked(true);
    else
        m_left->setChecked(true);
    const QTextList* list = m_editor->textCursor().currentList();
    const int style = list ? list->format().style() : 0;
    m_bullets->setChecked(style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare);
    m_numbers->setChecked(list && !m_bullets->isChecked());
}
