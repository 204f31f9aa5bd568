#pragma once

// Settings that the bulk change of rich texts asks once and applies to many
// texts: a font and a paragraph format, each with its dialog (Ask) and its
// application (Set) to an editor's selection or to a whole document. A setting
// applies when its group is in the mask and it is set; otherwise that property
// of the text stays as it is. Also the language
// chooser of the language markers.

#include <scriba/scriba_export.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <climits>

class QWidget;
class ScribaCore;
class ScribaDocument;

class SCRIBA_EXPORT ScribaFontInfo
{
public:
    enum Mask { MaskFace = 1, MaskSize = 2, MaskStyle = 4, MaskColor = 8, MaskSpacing = 16 };
    static constexpr int kMaskAll = 0x1F;

    ScribaFontInfo();
    virtual ~ScribaFontInfo();

    // The font dialog; true when confirmed (the dialog's font is then set whole
    // and the mask takes every group).
    bool Ask(QWidget* parent);
    void Set(ScribaCore* editor) const;
    void Set(ScribaDocument& document) const;

    int m_nMask = kMaskAll;
    QString m_strFamily; // empty: unchanged
    double m_dPointSize = 0; // 0: unchanged
    int m_nBold = -1; // -1 unchanged, 0 off, 1 on; likewise below
    int m_nItalic = -1;
    int m_nUnderline = -1;
    QColor m_color; // invalid: unchanged
    double m_dSpacing = -1; // points between letters, 0 normal; -1 unchanged
};

class SCRIBA_EXPORT ScribaParagraphInfo
{
public:
    static constexpr int kUnchanged = INT_MIN;
    enum Mask { MaskAlignment = 1, MaskIndents = 2, MaskSpacing = 4 };
    static constexpr int kMaskAll = 7;

    ScribaParagraphInfo();
    virtual ~ScribaParagraphInfo();

    // The paragraph dialog; true when confirmed (every value is then set and the
    // mask takes every group).
    bool Ask(QWidget* parent);
    void Set(ScribaCore* editor) const;
    void Set(ScribaDocument& document) const;

    int m_nMask = kMaskAll;
    int m_nJustify = -1; // 0 left, 1 right, 2 centre, 3 justified, -1 unchanged
    int m_nLeftTwips = kUnchanged;
    int m_nRightTwips = kUnchanged;
    int m_nFirstTwips = kUnchanged;
    int m_nBeforeTwips = kUnchanged;
    int m_nAfterTwips = kUnchanged;
};

// The font of new text in new editors: a user setting ("FontDefault" and
// "FontDefaultSize" of section "Scriba"; Arial 10 when never set).
class SCRIBA_EXPORT ScribaFontDefault
{
public:
    // The font dialog on the default font; true when confirmed, the font then
    // saved.
    static bool Ask(QWidget* parent);
    static QFont Get();
    static void Set(const QFont& font);
};

// Asks for a language (any text, or one of the usual ones); empty when cancelled.
SCRIBA_EXPORT QString SelectLanguage(QWidget* parent);
SCRIBA_EXPORT QString SelectLanguageSel(QWidget* parent, const QString& current);
