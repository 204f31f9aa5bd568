#pragma once

// Colour cells: the cell is painted in its colour (a colour value in the stored
// form 0x00BBGGRR; 0xFFFFFFFF is no colour, and the background shows); editing
// opens a colour chooser from the cell's drop-down button or the space bar.
// Percentage cells show a read-only bar.

#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <QWidget>

class LATTIX_EXPORT DGCtrlColor : public QWidget, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlColor : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlColor()
            : LattixEditCreate(numberColor)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlColor s_create;

    DGCtrlColor();
    ~DGCtrlColor() override;

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;
    int EditButtonGet() override;
    // Opens the colour chooser; a choice marks the row modified.
    void EditButtonEvent() override;
    QRgb EditGetBackColor() override;
    int EditWithKey() override;

    void SetColor(unsigned long colour, unsigned long background);
    unsigned long GetColor() const { return m_nColor; }
    // Takes a chosen colour as the user's choice.
    void Choose(unsigned long colour);

    // The stored colour form and Qt's.
    static QRgb ToRgb(unsigned long colour);
    static unsigned long FromRgb(QRgb rgb);
    static void EditPaint(
        QPainter& dc, const QRect& rect, unsigned long colour, unsigned long background);
    static DGCtrlColor* Get(LattixCore* grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned long m_nColor = 0xFFFFFF;
    unsigned long m_nBackground = 0xFFFFFFFF;
};

LATTIX_EXPORT void DGColorData(LattixData& data, unsigned long& colour, unsigned long background);
// A read-only percentage bar: blue up to 100, red beyond, red from the right for
// a negative value; the value in its format over it.
LATTIX_EXPORT void DGPercentData(LattixData& data, double value, const QString& format);
