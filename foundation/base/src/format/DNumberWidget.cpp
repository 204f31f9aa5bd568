// Formatting numbers for widgets: the fill measured with the widget's font and
// the text set on an edit or a label.

#include <kernix/DNumber.h>

#include "format/NumberInternational.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

void DNumberInsertFill(
    QString& text, qsizetype at, QChar fill, const QFontMetrics& metrics, int width)
{
    const int textWidth = metrics.horizontalAdvance(text);
    if (textWidth >= width)
        return;
    const int fillWidth = metrics.horizontalAdvance(fill);
    if (fillWidth <= 0)
        return;
    const int count = (width - textWidth) / fillWidth;
    if (count > 0)
        text.insert(at, QString(count, fill));
}

bool DNumber(double value, QStringView format, QWidget* widget)
{
    if (!widget)
        return false;
    int width = widget->contentsRect().width();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        width = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width();
        const QMargins margins = edit->textMargins();
        width -= margins.left() + margins.right();
    }
    const QFontMetrics metrics(widget->font());
    DNumberDraw draw(&metrics, width - 2);
    QString text;
    const bool ok = DNumber(value, format, text, &draw);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else
        widget->setWindowTitle(text);
    return ok;
}
