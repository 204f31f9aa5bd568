// Every library keeps its interface texts in numbered string tables. Two
// branches that pick the same number for different texts merge without a
// conflict, and one of the texts then silently wins: each number must stand
// once in each table.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

TEST(StringTables, EachNumberStandsOnceInItsTable)
{
    const QRegularExpression entry(QStringLiteral("^(\\d+)\\t"));
    int tables = 0;
    QDirIterator it(QStringLiteral(QUARVEL_SOURCE_DIR), {QStringLiteral("strings.txt")},
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/build/")) || path.contains(QLatin1String("/.git/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        ++tables;
        QHash<QString, int> lines;
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            const QRegularExpressionMatch m = entry.match(line);
            if (!m.hasMatch())
                continue;
            const QString id = m.captured(1);
            EXPECT_FALSE(lines.contains(id)) << path.toStdString() << ": " << id.toStdString()
                                             << " on lines " << lines.value(id) << " and "
                                             << number;
            lines.insert(id, number);
        }
    }
    EXPECT_GE(tables, 2);
}
