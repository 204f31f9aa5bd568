#pragma once

// Helpers that several of the library's test files share.

#include <kernix/DMenu.h>
#include <kernix/DParserToken.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QString>
#include <QWidget>

// The whole file; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A formula written under Italian separators (decimal comma, thousands dot)
// and day-first dates.
inline DParserString italian(const QString& formula)
{
    DParserString s;
    s.m_strDecimal = QStringLiteral(",");
    s.m_strThousand = QStringLiteral(".");
    s.m_nDateFormat = 1;
    s.m_strFormula = formula;
    return s;
}

// A widget that keeps the number of every menu command posted to it.
class CommandSink : public QWidget
{
public:
    QList<unsigned> commands;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == DMenuCommandEvent::EventType()) {
            commands << static_cast<DMenuCommandEvent*>(e)->GetId();
            return true;
        }
        return QWidget::event(e);
    }
};
