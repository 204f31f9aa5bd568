#pragma once

// Cells that show a check box, a three-state check box, a check box with a
// caption, a radio button or a push button. The cell paints itself; while it is
// edited the grid's button editor sits over the glyph and turns clicks and the
// space bar into state changes (the column may refuse them through its edit
// event 1; edit event 2 follows a change).

#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <QAbstractButton>
#include <QFont>
#include <QRgb>

struct LATTIX_EXPORT DGButtonStyle
{
    enum : int { typeCheck = 0, typePush = 1, typeCheck3 = 2, typeRadio = 3, typeCheckText = 4 };
    int type = typeCheck;
    QRgb back = 0xFFFFFFFF;
    QRgb text = 0xFFFFFFFF;
    const QFont* font = nullptr;
};

class LATTIX_EXPORT DGCtrlButton : public QAbstractButton, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlButton : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlButton()
            : LattixEditCreate(numberButton)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlButton s_create;

    DGCtrlButton();
    ~DGCtrlButton() override;

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;

    // The state reduced to the type's states (three for the three-state box).
    static int Reduce(int state, int type);
    // The glyph's place in a cell: centred, or at the left for a caption box.
    static QRect GlyphRect(int type, const QRect& cell);
    static void ButtonPaint(QPainter& dc, int state, const QString& caption, const QRect& rect,
        const DGButtonStyle& style, bool pressed);
    void SetData(
        LattixData& data, int state, const QString& caption, const DGButtonStyle* style, int type);
    int GetDataCheck() const { return m_nState; }
    int GetType() const { return m_style.type; }
    // A click or the space bar.
    void Press();

    static DGCtrlButton* Get(LattixCore* grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nState = 0;
    DGButtonStyle m_style;
    QString m_strCaption;
    QRect m_cell;
};

LATTIX_EXPORT void DGButtonData(LattixData& data, int& state, const DGButtonStyle* style);
LATTIX_EXPORT void DGButtonData(LattixData& data, const DGButtonStyle* style);
LATTIX_EXPORT void DGButtonCheck(LattixData& data, int& value);
LATTIX_EXPORT void DGButtonCheckText(LattixData& data, int& value, const QString& caption);
LATTIX_EXPORT void DGButtonRadio(LattixData& data, int& value);
LATTIX_EXPORT void DGButtonPush(LattixData& data);
