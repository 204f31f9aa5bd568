#pragma once

// The formatting tool bar of the editors: font, size, bold, italic, underline,
// text and highlight colours, alignment and lists. It follows the format at the
// editor's caret.

#include <scriba/scriba_export.h>

#include <QToolBar>

class QActionGroup;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class ScribaCore;

// The tool-bar controls, each working on the editor; added to the bar.
SCRIBA_EXPORT QFontComboBox* ScribaCreateControlFontName(QToolBar* bar, ScribaCore* editor);
SCRIBA_EXPORT QComboBox* ScribaCreateControlFontSize(QToolBar* bar, ScribaCore* editor);
SCRIBA_EXPORT QAction* ScribaCreateControlFontPickColor(QToolBar* bar, ScribaCore* editor);
SCRIBA_EXPORT QAction* ScribaCreateControlFontHilightPickColor(QToolBar* bar, ScribaCore* editor);

class SCRIBA_EXPORT ScribaToolBar : public QToolBar
{
    Q_OBJECT

public:
    ScribaToolBar(ScribaCore* editor, QWidget* parent = nullptr);
    ~ScribaToolBar() override;

    QAction* GetBoldAction() const { return m_bold; }
    QAction* GetItalicAction() const { return m_italic; }
    QAction* GetUnderlineAction() const { return m_underline; }
    QFontComboBox* GetFontCombo() const { return m_font; }
    QComboBox* GetSizeCombo() const { return m_size; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow(const QTextCharFormat& format);
    void followBlock();

    ScribaCore* m_editor;
    QFontComboBox* m_font;
    QComboBox* m_size;
    QAction* m_bold;
    QAction* m_italic;
    QAction* m_underline;
    QActionGroup* m_align;
    QAction* m_left;
    QAction* m_center;
    QAction* m_right;
    QAction* m_justify;
    QAction* m_bullets;
    QAction* m_numbers;
};
