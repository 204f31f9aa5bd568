#include <tabex/TabexRecordsetReport.h>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Key = TabexRecordsetReportGroup::KeyRecordset;
using POSITION = TabexReportPosition;

// Each level writes one paragraph "<group>:<id>"; ids listed in `hidden` are
// not printable.
class TextGroup : public TabexRecordsetReportGroup
{
public:
    using TabexRecordsetReportGroup::Print;
    POSITION* GetNode(KeyBase* key, POSITION* parent) override
    {
        const long id = key ? static_cast<Key*>(key)->m_lId : 0;
        return id ? GetNodeLevelIdOrder(id, parent) : GetNodeLevelNull(parent);
    }
    bool IsPrintable(POSITION* p) override { return !hidden.contains(p->id); }
    void Print(POSITION* p, ScribaDocument& document) override
    {
        ScribaListParagraph& list = document.GetListParagraph();
        list.GetParagraph(list.AddParagraph())
            ->AddText(GetName() + QLatin1Char(':') + QString::number(p->id));
    }
    QSet<long> hidden;
};

struct Tree
{
    Tree()
    {
        report.AddGroup(1, QStringLiteral("Capitolo"), &a);
        report.AddGroup(2, QStringLiteral("Categoria"), &b);
        report.AddGroup(3, QStringLiteral("Voce"), &c);
        TabexRecordsetReportKey key(&report);
        static_cast<Key*>(key.Get(1))->m_lId = 1;
        static_cast<Key*>(key.Get(2))->m_lId = 20;
        static_cast<Key*>(key.Get(3))->m_lId = 300;
        leaf = report.GetNode(key, true);
    }
    TextGroup a, b, c;
    TabexRecordsetReport report;
    POSITION* leaf = nullptr;
};

QString textOf(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    return text;
}

} // namespace

TEST(ReportDescribe, LevelsAddTheirPartsOutermostFirst)
{
    struct Case
    {
        QSet<long> hidden;
        int up; // how far above the leaf the described element lies
        QString text;
    };
    const Case cases[] = {
        {{}, 0, QStringLiteral("Capitolo:1\r\nCategoria:20\r\nVoce:300")},
        {{}, 1, QStringLiteral("Capitolo:1\r\nCategoria:20")},
        {{}, 2, QStringLiteral("Capitolo:1")},
        // A level that is not printed gives no part, whether ancestor or the element.
        {{20}, 0, QStringLiteral("Capitolo:1\r\nVoce:300")},
        {{300}, 0, QStringLiteral("Capitolo:1\r\nCategoria:20")},
        {{1, 20, 300}, 0, QString()},
    };
    for (const Case& c : cases) {
        Tree tree;
        ASSERT_NE(tree.leaf, nullptr);
        for (TextGroup* g : {&tree.a, &tree.b, &tree.c})
            g->hidden = c.hidden;
        POSITION* p = tree.leaf;
        for (int i = 0; i < c.up; ++i)
            p = tree.report.GetParent(p);
        ScribaDocument document;
        document.Add(QStringLiteral("testo precedente"));
        tree.report.Print(p, document);
        EXPECT_EQ(textOf(document).trimmed(), c.text) << c.up << " " << c.hidden.size();
    }
}

TEST(ReportDescribe, RootAndNullGiveAnEmptyDocument)
{
    Tree tree;
    for (POSITION* p : {static_cast<POSITION*>(nullptr), tree.report.GetRoot()}) {
        ScribaDocument document;
        document.Add(QStringLiteral("testo precedente"));
        tree.report.Print(p, document);
        EXPECT_TRUE(document.IsEmpty());
    }
}

TEST(ReportDescribe, GroupDefaultAddsNothing)
{
    TabexRecordsetReportGroup plain;
    TabexRecordsetReport report;
    report.AddGroup(1, QStringLiteral("Capitolo"), &plain);
    TabexRecordsetReportKey key(&report);
    static_cast<Key*>(key.Get(1))->m_lId = 4;
    POSITION* p = report.GetNode(key, true);
    ASSERT_NE(p, nullptr);
    ScribaDocument document;
    document.Add(QStringLiteral("testo precedente"));
    report.Print(p, document);
    EXPECT_TRUE(document.IsEmpty());
}
