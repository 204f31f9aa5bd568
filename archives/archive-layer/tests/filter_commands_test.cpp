// The rich-text commands of database tree filters (font and paragraph of all
// rows, short descriptions) and the properties and renaming in place of radio
// filters, on both back ends.

#include "ArchiviTestFixture.h"

#include <archivi/DArchiviTipologie.h>
#include <archivi/DFilterDBTree.h>
#include <archivi/DFilterView.h>
#include <archivi/ScribaChange.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DSinkServer.h>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

QByteArray Rich(const QString& text)
{
    ScribaDocument document;
    document.Load(text, -1);
    DByteBuffer buffer;
    document.Save(buffer);
    return buffer.ToByteArray();
}

QString Text(const QVariant& value)
{
    const QByteArray bytes = value.toByteArray();
    DByteBuffer buffer;
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
    ScribaDocument document;
    document.Load(buffer);
    QString text;
    document.WriteText(text);
    return text;
}

class BreveFilter : public DFilterDBTree
{
public:
    int IsBreveSupported() override { return 1; }
};

// Renamed in place: the label is the code.
class RenameRadio : public DFilterDBRadio
{
public:
    int WriteTextItem(const QString& text) override
    {
        GetRecordset()->SetFieldValue(QStringLiteral("Codice"), text);
        return 1;
    }
};

class Listener : public DSinkClient
{
public:
    void OnSinkUpdate(DSinkServer* server, long) override
    {
        if (server->SinkGetItemData())
            events << int(server->SinkGetItemEvent());
    }
    QList<int> events;
};

void AnswerProperties(std::function<void(DFilterDBTreePropertyDlg&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<DFilterDBTreePropertyDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        action(*dialog);
    });
}

} // namespace

class FilterCommandsTest : public ArchiviBackendTest
{
protected:
    long AddRow(const QString& code, const QString& rich, const QString& view = QString())
    {
        DArchiviTipologieTable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.SetFieldValue(QStringLiteral("Codice"), code);
        if (!rich.isNull())
            table.SetFieldValue(QStringLiteral("Descrizione"), Rich(rich));
        table.SetFieldValue(QStringLiteral("DescrizioneView"), view);
        table.Update();
        return table.GetIdValue();
    }
    // The stored row, read afresh.
    QVariant Field(long id, const QString& column)
    {
        DArchiviTipologieTable table(m_db);
        table.Open();
        table.Move(id);
        return table.GetFieldValue(column);
    }
    void SetUpFilter(DFilterDBTree& filter)
    {
        filter.SetRecordsetColumns(QStringLiteral("Codice"), QStringLiteral("DescrizioneView"),
            QStringLiteral("Descrizione"));
        filter.SetFilterData(&m_data, &m_table, 1);
        m_pane.Add(&filter, QStringLiteral("Tipologie"));
        filter.Load();
    }

    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        m_table.SetDatabase(m_db);
    }

    DFilterView m_pane;
    DFilterTreeData m_data;
    DArchiviTipologieTable m_table {nullptr};
};

TEST_P(FilterCommandsTest, FontAndParagraphChangeOneRowOrAllWithTheirDescriptions)
{
    const long a = AddRow(
        QStringLiteral("A"), QStringLiteral("  Scavo   a mano. "), QStringLiteral("vecchia"));
    const long b = AddRow(QStringLiteral("B"), QStringLiteral("Muro  portante"));
    ASSERT_TRUE(m_table.Open());
    DFilterDBTree filter;
    SetUpFilter(filter);
    QTreeWidgetItem* itemA = filter.GetItemOfId(a);
    EXPECT_EQ(filter.RtfFormatAllFont(itemA, 0), 1);
    EXPECT_EQ(filter.Breve(itemA, 0), 0) << "short descriptions only where the filter says so";

    ScribaChange change;
    change.m_nKind = ScribaChange::kindCompact;
    change.SetSelect(1, 0);
    change.m_nApplyTo = ScribaChange::applySelected;
    ASSERT_EQ(filter.ApplyRtfFormatAllFont(change, a), 1);
    EXPECT_EQ(Text(Field(a, QStringLiteral("Descrizione"))), QStringLiteral("Scavo a mano"));
    EXPECT_EQ(
        Field(a, QStringLiteral("DescrizioneView")).toString(), QStringLiteral("Scavo a mano"));
    EXPECT_EQ(Text(Field(b, QStringLiteral("Descrizione"))), QStringLiteral("Muro  portante"));

    change.m_nApplyTo = ScribaChange::applyAll;
    ASSERT_EQ(filter.ApplyRtfFormatAllFont(change, a), 1);
    EXPECT_EQ(Text(Field(b, QStringLiteral("Descrizione"))), QStringLiteral("Muro portante"));
    EXPECT_EQ(
        Field(b, QStringLiteral("DescrizioneView")).toString(), QStringLiteral("Muro portante"));
    EXPECT_FALSE(m_table.IsUpdate());

    // Without a rich-text column there is nothing to change.
    DFilterDBTree plain;
    plain.SetRecordsetColumns(QStringLiteral("Codice"));
    plain.SetFilterData(&m_data, &m_table, 1);
    m_pane.Add(&plain, QStringLiteral("Codici"));
    plain.Load();
    EXPECT_EQ(plain.RtfFormatAllFont(plain.GetItemOfId(a), 0), 0);
}

TEST_P(FilterCommandsTest, ShortDescriptionsForTheCheckedRowsOrAll)
{
    const long a
        = AddRow(QStringLiteral("A"), QStringLiteral("Scavo di sbancamen. Eseguito a mano."));
    const long b = AddRow(QStringLiteral("B"), QStringLiteral("Muro. Altro testo."));
    const long c = AddRow(QStringLiteral("C"), QString());
    ASSERT_TRUE(m_table.Open());
    BreveFilter filter;
    SetUpFilter(filter);
    EXPECT_EQ(filter.Breve(filter.GetItemOfId(a), 0), 1);

    DFilterDBTreeBreve sheet(&filter, &m_pane, 0);
    EXPECT_EQ(sheet.IsElementSelected(), 0);
    m_data.Set(a);
    EXPECT_EQ(sheet.IsElementSelected(), 1);
    DProgress progress;
    sheet.LoopSelected(progress);
    EXPECT_EQ(Text(Field(a, QStringLiteral("Descrizione"))),
        QStringLiteral("{Breve}Scavo di sbancamen.{Fine Breve} Eseguito a mano."));
    // The description shows the short text alone.
    EXPECT_EQ(Field(a, QStringLiteral("DescrizioneView")).toString(),
        QStringLiteral("Scavo di sbancamen."));
    EXPECT_EQ(Text(Field(b, QStringLiteral("Descrizione"))), QStringLiteral("Muro. Altro testo."));

    // All rows: B gets its marks, A keeps its own, C without text stays empty.
    sheet.LoopAll(progress);
    EXPECT_EQ(Text(Field(b, QStringLiteral("Descrizione"))),
        QStringLiteral("{Breve}Muro.{Fine Breve} Altro testo."));
    EXPECT_EQ(Field(b, QStringLiteral("DescrizioneView")).toString(), QStringLiteral("Muro."));
    EXPECT_EQ(Text(Field(a, QStringLiteral("Descrizione"))),
        QStringLiteral("{Breve}Scavo di sbancamen.{Fine Breve} Eseguito a mano."));
    EXPECT_TRUE(Field(c, QStringLiteral("Descrizione")).toByteArray().isEmpty());

    // Removing takes the marks away again.
    sheet.m_nOperation = 1;
    sheet.LoopAll(progress);
    EXPECT_EQ(Text(Field(a, QStringLiteral("Descrizione"))),
        QStringLiteral("Scavo di sbancamen. Eseguito a mano."));
    EXPECT_FALSE(m_table.IsUpdate());
}

TEST_P(FilterCommandsTest, RadioEditsPropertiesAndRenamesInPlace)
{
    const long a = AddRow(QStringLiteral("A"), QString(), QStringLiteral("Prima"));
    AddRow(QStringLiteral("B"), QString(), QStringLiteral("Seconda"));
    ASSERT_TRUE(m_table.Open());
    DFilterDBRadio filter;
    DFilterDBRadioData data;
    DSinkServer server;
    Listener other;
    server.SinkAddClient(&other);
    filter.SetRecordsetColumns(QStringLiteral("Codice"), QStringLiteral("DescrizioneView"));
    filter.SetFilterData(&data, &m_table, 1);
    filter.SinkSetServer(&server);
    m_pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    QTreeWidgetItem* item = filter.GetItemOfId(a);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(0), QStringLiteral("A - Prima"));
    EXPECT_EQ(filter.PropertyItem(filter.GetRootItem(), 0), 0);
    EXPECT_EQ(filter.PropertyItem(item, 0), 1);
    EXPECT_EQ(filter.RtfFormatAllFont(item, 0), 0) << "no rich-text column";
    EXPECT_EQ(filter.OnBeginLabelEdit(item), 0) << "renamed only in label-property mode";

    // Cancelled: nothing changes.
    AnswerProperties([](DFilterDBTreePropertyDlg& dialog) { dialog.reject(); });
    EXPECT_EQ(filter.PropertyItem(item, 1), 0);
    EXPECT_TRUE(other.events.isEmpty());

    AnswerProperties([](DFilterDBTreePropertyDlg& dialog) {
        EXPECT_EQ(dialog.GetCodeEdit()->text(), QStringLiteral("A"));
        EXPECT_EQ(dialog.GetDescriptionEdit()->maxLength(), 250);
        EXPECT_TRUE(dialog.GetDescriptionEdit()->isEnabled());
        dialog.GetCodeEdit()->setText(QStringLiteral("A1"));
        dialog.GetDescriptionEdit()->setText(QStringLiteral("Nuova"));
        dialog.accept();
    });
    ASSERT_EQ(filter.PropertyItem(item, 1), 1);
    EXPECT_EQ(item->text(0), QStringLiteral("A1 - Nuova"));
    EXPECT_EQ(Field(a, QStringLiteral("Codice")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(other.events, QList<int> {DSinkServer::SinkItemEdit});

    // Label-property mode: no dialog; the base stores nothing typed.
    filter.SetLabelProperty(1);
    EXPECT_EQ(filter.PropertyItem(item, 0), 0);
    EXPECT_EQ(filter.OnBeginLabelEdit(item), 1);
    EXPECT_EQ(filter.OnBeginLabelEdit(filter.GetRootItem()), 0);
    EXPECT_EQ(filter.OnEndLabelEdit(item, QStringLiteral("Z")), 0);
    EXPECT_EQ(Field(a, QStringLiteral("Codice")).toString(), QStringLiteral("A1"));
    EXPECT_FALSE(m_table.IsUpdate());
}

TEST_P(FilterCommandsTest, RadioRenamedInPlaceStoresTheLabel)
{
    const long a = AddRow(QStringLiteral("A"), QString());
    ASSERT_TRUE(m_table.Open());
    RenameRadio filter;
    DFilterDBRadioData data;
    DSinkServer server;
    Listener other;
    server.SinkAddClient(&other);
    filter.SetRecordsetColumns(QStringLiteral("Codice"));
    filter.SetFilterData(&data, &m_table, 1);
    filter.SetLabelProperty(1);
    filter.SinkSetServer(&server);
    m_pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    QTreeWidgetItem* item = filter.GetItemOfId(a);
    filter.OnEndLabelEdit(item, QStringLiteral("Scavi"));
    EXPECT_EQ(item->text(0), QStringLiteral("Scavi"));
    EXPECT_EQ(Field(a, QStringLiteral("Codice")).toString(), QStringLiteral("Scavi"));
    EXPECT_EQ(other.events, QList<int> {DSinkServer::SinkItemEdit});
}

ARCHIVI_BACKENDS(FilterCommandsTest);
