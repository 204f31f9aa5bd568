#pragma once

// Cells the user does not type into: static cells show a read-only text, number
// or date; hyperlink cells show a text drawn as a link (blue, underlined under
// the mouse) whose activation (a click on the link, or Space in the open cell)
// reaches the column as edit event 1, where the module decides what it opens.

#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <QFont>
#include <QRgb>
#include <QWidget>

class CDate;

struct LATTIX_EXPORT DGStaticStyle
{
    const QFont* font = nullptr;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    QRgb back = 0xFFFFFFFF;
    QRgb text = 0xFFFFFFFF;
};

struct LATTIX_EXPORT DGHyperLinkStyle
{
    const QFont* font = nullptr;
    int align = Qt::AlignCenter;
    QRgb back = 0xFFFFFFFF;
    QRgb link = 0xFFFFFFFF; // blue by default
    QRgb hot = 0xFFFFFFFF; // blue by default
};

LATTIX_EXPORT void DGStaticData(
    LattixData& data, const QString& text, const DGStaticStyle* style = nullptr);
LATTIX_EXPORT void DGStaticData(LattixData& data, long value, const DGStaticStyle* style = nullptr);
LATTIX_EXPORT void DGStaticData(
    LattixData& data, unsigned long value, const DGStaticStyle* style = nullptr);
LATTIX_EXPORT void DGStaticData(
    LattixData& data, double value, const QString& format, const DGStaticStyle* style = nullptr);
LATTIX_EXPORT void DGStaticData(
    LattixData& data, double value, int decimals, const DGStaticStyle* style = nullptr);
LATTIX_EXPORT void DGStaticData(LattixData& data, const CDate& value, const QString& format,
    const DGStaticStyle* style = nullptr);

class LATTIX_EXPORT DGCtrlHyperLink : public QWidget, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlHyperLink : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlHyperLink()
            : LattixEditCreate(numberHyperLink)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlHyperLink s_create;

    DGCtrlHyperLink();
    ~DGCtrlHyperLink() override;

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;
    void EditButtonEvent() override;

    void SetText(LattixData& data, const QString& text, const DGHyperLinkStyle* style);
    bool IsPtOnLink(QPoint point) const;
    // Where the link's text stands in a cell (empty for an empty text).
    static QRect GetLinkRect(const QString& text, const QRect& cell, const QFont& font, int align);
    static void Paint(QPainter& dc, const QRect& rect, const QString& text,
        const DGHyperLinkStyle& style, bool hot);
    static DGCtrlHyperLink* Get(LattixCore* grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DGHyperLinkStyle m_style;
    QFont m_font;
    QString m_strText;
};

LATTIX_EXPORT void DGHyperLinkData(
    LattixData& data, const QString& text, const DGHyperLinkStyle* style = nullptr);
