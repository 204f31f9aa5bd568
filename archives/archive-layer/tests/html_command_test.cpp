// Command links of the program's HTML pages: decoding, form fields, the command
// cursor and the delivery of numbered commands.

#include <archivi/DHTTPCommand.h>

#include <kernix/DMenu.h>
#include <kernix/DRibbonControl.h>

#include <gtest/gtest.h>

#include <QObject>

namespace {

struct DecodeCase
{
    const char* text;
    const char* decoded;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTest, RemovesUrlEncodingOnce)
{
    EXPECT_EQ(
        DHTTPDecode::Decode(QByteArray(GetParam().text)), QString::fromUtf8(GetParam().decoded));
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTest,
    ::testing::Values(DecodeCase {"a+b%41%2", "a bA%2"}, DecodeCase {"%2541", "%41"},
        DecodeCase {"%zz", "%zz"}, DecodeCase {"%", "%"}, DecodeCase {"%c3%A8", "è"},
        DecodeCase {"", ""}));

TEST(HtmlCommand, FormFieldsAreFoundByNameWithoutRegardToCase)
{
    EXPECT_EQ(DHTTPDecode("textfind=muro+portante&x=1").GetForm(QStringLiteral("TEXTFIND")),
        QStringLiteral("muro portante"));
    EXPECT_EQ(DHTTPDecode("").GetForm(QStringLiteral("a")), QString());
    EXPECT_EQ(DHTTPDecode("a&b=2").GetForm(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(DHTTPDecode("&&b=2&&").GetForm(QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(DHTTPDecode("b=2").GetForm(QStringLiteral("c")), QString());
}

TEST(HtmlCommand, ReadsNumbersAndQuotedTextsInOrder)
{
    DHTTPCommand command(QByteArray("cmd( 12 ; 'a''b' )"));
    EXPECT_TRUE(command.IsCommand("cmd"));
    EXPECT_EQ(command.ParamNumber(), 12);
    EXPECT_TRUE(command.HasParam());
    EXPECT_EQ(command.ParamText(), QStringLiteral("a''b"));
    EXPECT_FALSE(command.HasParam());
    EXPECT_TRUE(command.IsEnd());

    DHTTPCommand plain(QByteArray("wizardnextpage"));
    EXPECT_FALSE(plain.IsCommand("WizardBackPage"));
    EXPECT_TRUE(plain.IsCommand("WizardNextPage"));
    EXPECT_FALSE(plain.HasParam());

    DHTTPCommand unquoted(QByteArray("cmd(12;abc)"));
    ASSERT_TRUE(unquoted.IsCommand("cmd"));
    EXPECT_EQ(unquoted.ParamNumber(), 12);
    EXPECT_EQ(unquoted.ParamText(), QString());
    EXPECT_EQ(unquoted.GetRemaining(), QByteArray("abc)"));

    DHTTPCommand open(QByteArray("cmd('abc"));
    ASSERT_TRUE(open.IsCommand("cmd"));
    EXPECT_EQ(open.ParamText(), QStringLiteral("abc"));

    DHTTPCommand prefix(QByteArray("openlibereesistenze(1)"));
    EXPECT_TRUE(prefix.IsCommand("openlibere"));
}

TEST(HtmlCommand, ANumberThatDoesNotFitReadsAsZero)
{
    DHTTPCommand command(QByteArray("cmd(4294967297;12)"));
    ASSERT_TRUE(command.IsCommand("cmd"));
    EXPECT_EQ(command.ParamNumber(), 0);
    EXPECT_EQ(command.ParamNumber(), 12);
}

// A window with an update handler that enables some commands and records the
// commands it receives.
class Target : public QObject
{
public:
    bool handlesUpdate = true;
    QList<unsigned> enabled;
    QList<unsigned> received;

    bool event(QEvent* event) override
    {
        if (event->type() == DCommandUpdateEvent::EventType()) {
            auto* update = static_cast<DCommandUpdateEvent*>(event);
            if (!handlesUpdate)
                return false;
            update->Enable(enabled.contains(update->GetId()));
            return true;
        }
        if (event->type() == DMenuCommandEvent::EventType()) {
            received << static_cast<DMenuCommandEvent*>(event)->GetId();
            return true;
        }
        return QObject::event(event);
    }
};

struct SendCase
{
    const char* link;
    bool handlesUpdate;
    bool sent;
    unsigned id;
};

class SendCommandTest : public ::testing::TestWithParam<SendCase>
{
};

TEST_P(SendCommandTest, DeliversOnlyEnabledCommandsInRange)
{
    const SendCase& c = GetParam();
    Target target;
    target.handlesUpdate = c.handlesUpdate;
    target.enabled = {49503, 65535};
    DHTTPCommand command(QByteArray(c.link));
    ASSERT_TRUE(command.IsCommand("sezcmd"));
    EXPECT_EQ(command.SendCommandMsg(&target), c.sent ? 1 : 0) << c.link;
    EXPECT_EQ(target.received, c.sent ? QList<unsigned> {c.id} : QList<unsigned> {}) << c.link;
}

INSTANTIATE_TEST_SUITE_P(Cases, SendCommandTest,
    ::testing::Values(SendCase {"sezcmd(49503)", true, true, 49503},
        SendCase {"sezcmd(49504)", true, false, 0}, // disabled by its handler
        SendCase {"sezcmd(49504)", false, true, 49504}, // no handler, no message
        SendCase {"sezcmd(0)", true, false, 0}, SendCase {"sezcmd(-5)", true, false, 0},
        SendCase {"sezcmd", true, false, 0}, // no parentheses
        SendCase {"sezcmd(65535)", true, true, 65535},
        SendCase {"sezcmd(65536)", true, false, 0}, // past the command range
        SendCase {"sezcmd(4295016799)", true, false, 0}, // 2^32 + 49503 does not wrap
        SendCase {"sezcmd(18446744073709601119)", true, false, 0}));

} // namespace

#include "ArchiviTestFixture.h"

TEST(HtmlCommand, ACommandThatMayNotRunShowsItsMessageInstead)
{
    MessageWatcher messages;
    Target target;
    DHTTPCommand refused(QByteArray("sezcmd(100;'Comando+non+disponibile')"));
    ASSERT_TRUE(refused.IsCommand("sezcmd"));
    EXPECT_EQ(refused.SendCommandMsg(&target), 0);
    EXPECT_EQ(messages.texts, QStringList {QStringLiteral("Comando non disponibile")});
    EXPECT_TRUE(target.received.isEmpty());

    target.handlesUpdate = false; // nobody says it may run
    DHTTPCommand unknown(QByteArray("sezcmd(100;'Comando+non+disponibile')"));
    ASSERT_TRUE(unknown.IsCommand("sezcmd"));
    EXPECT_EQ(unknown.SendCommandMsg(&target), 0);
    EXPECT_EQ(messages.texts.size(), 2);

    target.handlesUpdate = true;
    target.enabled = {100};
    DHTTPCommand allowed(QByteArray("sezcmd(100;'Comando+non+disponibile')"));
    ASSERT_TRUE(allowed.IsCommand("sezcmd"));
    EXPECT_EQ(allowed.SendCommandMsg(&target), 1);
    EXPECT_EQ(target.received, QList<unsigned> {100});
    EXPECT_EQ(messages.texts.size(), 2);
}
