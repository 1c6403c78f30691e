#include "protocol/Datagram.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace corvidel;

namespace {

const QString kFile = QStringLiteral("20240102030405.rtf");

QString flags(std::initializer_list<int> groups, int length = datagram::GroupFlagCount)
{
    QString out(length, QLatin1Char('o'));
    for (int g : groups)
        out[g - 1] = QLatin1Char('x');
    return out;
}

} // namespace

TEST(Datagram, BuildersWriteTheWireFormatAndParseBack)
{
    struct Case
    {
        datagram::Built built;
        const char *wire;
        Command command;
        ControlAction action;
    };
    using namespace datagram;
    const QString pc = QStringLiteral("pc07");
    const Case cases[] = {
        {usr(pc, QStringLiteral("admin"), kFile), "usr|pc07|admin|20240102030405.rtf", Command::Usr,
         ControlAction::Unknown},
        {usr(QStringLiteral(" pc07 "), QStringLiteral(" admin"), QStringLiteral(" 20240102030405.rtf ")),
         "usr|pc07|admin|20240102030405.rtf", Command::Usr, ControlAction::Unknown},
        {grp(flags({1, 3}), QStringLiteral("admin"), kFile),
         "grp|xoxooooooooooooooooooooooooooooo|admin|20240102030405.rtf", Command::Grp,
         ControlAction::Unknown},
        {ctu(pc, actionPart(ControlAction::DwnApp)), "ctu|pc07|dwnapp|", Command::Ctu, ControlAction::DwnApp},
        {ctu(pc, actionPart(ControlAction::LogOff)), "ctu|pc07|logoff|", Command::Ctu, ControlAction::LogOff},
        {ctu(pc, actionPart(ControlAction::Reboot)), "ctu|pc07|reboot|", Command::Ctu, ControlAction::Reboot},
        {ctu(pc, actionPart(ControlAction::ShtDwn)), "ctu|pc07|shtdwn|", Command::Ctu, ControlAction::ShtDwn},
        {ctu(pc, actionPart(ControlAction::UpdUsr)), "ctu|pc07|updusr|", Command::Ctu, ControlAction::UpdUsr},
        {ctu(pc, shellaPart(QStringLiteral("  xterm -e Top "))), "ctu|pc07|shella|xterm -e Top", Command::Ctu,
         ControlAction::ShellA},
        {ctu(pc, plywavPart(QStringLiteral(" Chimes.wav "))), "ctu|pc07|plywav|Chimes.wav", Command::Ctu,
         ControlAction::PlyWav},
        {ctu(pc, msgboxPart(1, QStringLiteral(" Back up your files now "))),
         "ctu|pc07|msgbox|1Back up your files now", Command::Ctu, ControlAction::MsgBox},
        {ctu(pc, magentPart(QStringLiteral(" Merlin "), 1, QStringLiteral("  Hello there"))),
         "ctu|pc07|magent|Merlin|1|  Hello there", Command::Ctu, ControlAction::MAgent},
        {ctg(flags({1}), actionPart(ControlAction::LogOff)), "ctg|xooooooooooooooooooooooooooooooo|logoff|",
         Command::Ctg, ControlAction::LogOff},
        {ctg(flags({32}), msgboxPart(0, QStringLiteral("Hi"))),
         "ctg|ooooooooooooooooooooooooooooooox|msgbox|0Hi", Command::Ctg, ControlAction::MsgBox},
        {pur(QStringLiteral(" 20240102030405.rtf ")), "pur|20240102030405.rtf", Command::Pur,
         ControlAction::Unknown},
        {sch(QStringLiteral("SchedPC")), "sch|SchedPC", Command::Sch, ControlAction::Unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_FALSE(c.built.fault) << c.built.fault.description.toStdString();
        EXPECT_EQ(c.built.text, QLatin1String(c.wire));
        const ParsedDatagram d = ParsedDatagram::parse(c.built.text);
        EXPECT_EQ(d.command(), c.command);
        EXPECT_FALSE(d.checkFields());
        EXPECT_EQ(d.action(), c.action);
    }
}

TEST(Datagram, BuildersRefuseABarInsideAFieldAndATypeThatIsNotOneDigit)
{
    using namespace datagram;
    const QString bar = QStringLiteral("a|b");
    const QString pc = QStringLiteral("pc07");
    const Built refused[] = {
        usr(bar, QStringLiteral("admin"), kFile),
        usr(pc, bar, kFile),
        usr(pc, QStringLiteral("admin"), QStringLiteral("2024|.rtf")),
        grp(QStringLiteral("xo|o"), QStringLiteral("admin"), kFile),
        grp(flags({1}), bar, kFile),
        pur(bar),
        sch(bar),
        ctu(bar, actionPart(ControlAction::LogOff)),
        ctg(QStringLiteral("x|"), actionPart(ControlAction::LogOff)),
        ctu(pc, shellaPart(QStringLiteral("ls | wc"))),
        ctu(pc, plywavPart(bar)),
        ctu(pc, msgboxPart(1, QStringLiteral("Lunch|now"))),
        ctu(pc, magentPart(bar, 0, QStringLiteral("Hello"))),
        ctu(pc, magentPart(QStringLiteral("Merlin"), 0, QStringLiteral("Hello|there"))),
        ctu(pc, msgboxPart(4, QStringLiteral("Hi"))),
        ctu(pc, msgboxPart(-1, QStringLiteral("Hi"))),
        ctg(flags({2}), msgboxPart(10, QStringLiteral("Hi"))),
    };
    for (const Built &b : refused) {
        EXPECT_TRUE(b.fault.isError());
        EXPECT_FALSE(b.fault.description.isEmpty());
        EXPECT_TRUE(b.text.isEmpty()) << b.text.toStdString();
    }
    for (int type = 0; type <= 3; ++type)
        EXPECT_FALSE(msgboxPart(type, QStringLiteral("Hi")).fault) << type;
}

TEST(Datagram, ParsingTrimsAndLowerCasesTheFieldsAsReceiversCompareThem)
{
    struct Case
    {
        const char *text;
        Command command;
        const char *keyword;
        qsizetype fieldCount;
        const char *recipient;
        const char *groupFlags;
        const char *sender;
        const char *messageFile;
        const char *action;
        const char *schedulerPc;
    };
    const Case cases[] = {
        {"usr|pc07|admin|20240102030405.rtf", Command::Usr, "usr", 4, "pc07", "", "admin",
         "20240102030405.rtf", "", ""},
        // Field 1 in capitals addresses the same name in lower case.
        {"usr| PC07 |Admin| 20240102030405.RTF ", Command::Usr, "usr", 4, "pc07", "", "admin",
         "20240102030405.rtf", "", ""},
        {" usr |pc07|admin|f.rtf", Command::Usr, "usr", 4, "pc07", "", "admin", "f.rtf", "", ""},
        {"grp| XoXo |admin|f.rtf", Command::Grp, "grp", 4, "", "xoxo", "admin", "f.rtf", "", ""},
        {"ctu|pc07| LogOff |", Command::Ctu, "ctu", 4, "pc07", "", "", "", "logoff", ""},
        {"ctu|pc07|logoff", Command::Ctu, "ctu", 3, "pc07", "", "", "", "logoff", ""},
        // A signature field appended to a control command passes through.
        {"ctu|pc07|logoff||1700000000 c2lnbmF0dXJl", Command::Ctu, "ctu", 5, "pc07", "", "", "", "logoff",
         ""},
        {"ctg|xooo|reboot|", Command::Ctg, "ctg", 4, "", "xooo", "", "", "reboot", ""},
        // A purge compares file names exactly: case kept.
        {"pur| 20240102030405.RTF ", Command::Pur, "pur", 2, "", "", "", "20240102030405.RTF", "", ""},
        {"sch| SchedPC ", Command::Sch, "sch", 2, "", "", "", "", "", "schedpc"},
        // Keywords compare exactly; tabs are not blanks.
        {"USR|pc07|admin|f.rtf", Command::Unknown, "USR", 4, "", "", "", "", "", ""},
        {"\tusr|pc07|admin|f.rtf", Command::Unknown, "\tusr", 4, "", "", "", "", "", ""},
        {"hello", Command::Unknown, "hello", 1, "", "", "", "", "", ""},
        {"|||", Command::Unknown, "", 4, "", "", "", "", "", ""},
        {" ", Command::Unknown, "", 1, "", "", "", "", "", ""},
        {"", Command::Empty, "", 0, "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedDatagram d = ParsedDatagram::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(d.command(), c.command);
        EXPECT_EQ(d.isEmpty(), c.command == Command::Empty);
        EXPECT_EQ(d.keyword(), QLatin1String(c.keyword));
        EXPECT_EQ(d.fieldCount(), c.fieldCount);
        EXPECT_FALSE(d.checkFields());
        EXPECT_EQ(d.recipient(), QLatin1String(c.recipient));
        EXPECT_EQ(d.groupFlags(), QLatin1String(c.groupFlags));
        EXPECT_EQ(d.sender(), QLatin1String(c.sender));
        EXPECT_EQ(d.messageFile(), QLatin1String(c.messageFile));
        EXPECT_EQ(d.actionKeyword(), QLatin1String(c.action));
        EXPECT_EQ(d.schedulerPc(), QLatin1String(c.schedulerPc));
    }
}

TEST(Datagram, FewerFieldsThanTheCommandUsesIsSubscriptOutOfRange)
{
    const char *cases[] = {"usr", "usr|pc07", "usr|pc07|admin", "grp|xo|admin", "ctu|pc07", "ctg|xo",
                           "pur", "sch"};
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        const Fault f = ParsedDatagram::parse(QString::fromLatin1(text)).checkFields();
        EXPECT_EQ(f.number, errnum::SubscriptOutOfRange);
        EXPECT_EQ(f.description, QStringLiteral("Subscript out of range"));
    }
}

TEST(Datagram, ActionArgumentsAreTrimmedWithTheirCaseKept)
{
    struct Case
    {
        const char *text;
        qsizetype field;
        int fault;
        const char *value;
    };
    const Case cases[] = {
        {"ctu|pc07|shella| xterm -e Top |", 3, 0, "xterm -e Top"},
        {"ctg|x|plywav| Chimes.WAV ", 3, 0, "Chimes.WAV"},
        {"ctu|pc07|logoff|", 3, 0, ""},
        {"ctu|pc07|shella", 3, errnum::SubscriptOutOfRange, ""},
        {"ctu|pc07|magent|Merlin|1", 5, errnum::SubscriptOutOfRange, ""},
        // Fields 0 to 2 are not action arguments.
        {"ctu|pc07|shella|x", 2, errnum::SubscriptOutOfRange, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString value = QStringLiteral("stale");
        EXPECT_EQ(ParsedDatagram::parse(QString::fromLatin1(c.text)).actionArgument(c.field, value).number,
                  c.fault);
        EXPECT_EQ(value, QLatin1String(c.value));
    }
}

TEST(Datagram, MsgBoxArguments)
{
    struct Case
    {
        const char *text;
        int fault;
        int type;
        const char *message;
    };
    const Case cases[] = {
        {"ctu|pc07|msgbox|1Back up your files now", 0, 1, "Back up your files now"},
        // A "|" in the text cuts it there.
        {"ctu|pc07|msgbox|0Lunch | at noon", 0, 0, "Lunch"},
        {"ctg|x|msgbox| 3 Really? ", 0, 3, " Really?"},
        {"ctu|pc07|msgbox|2", 0, 2, ""},
        {"ctu|pc07|msgbox|7Seven", 0, -1, "Seven"},
        {"ctu|pc07|msgbox|xHello", 0, -1, "Hello"},
        {"ctu|pc07|msgbox|", 0, -1, ""},
        {"ctu|pc07|msgbox", errnum::SubscriptOutOfRange, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MsgBoxArguments args;
        EXPECT_EQ(ParsedDatagram::parse(QString::fromLatin1(c.text)).msgBoxArguments(args).number, c.fault);
        EXPECT_EQ(args.type, c.type);
        EXPECT_EQ(args.text, QLatin1String(c.message));
    }
}

TEST(Datagram, AgentArguments)
{
    struct Case
    {
        const char *text;
        int fault;
        const char *character;
        int balloon;
        const char *spoken;
    };
    const Case cases[] = {
        {"ctu|pc07|magent| Merlin |1|  Hello There ", 0, "Merlin", 1, "Hello There"},
        {"ctg|x|magent|Genie|0|hi", 0, "Genie", 0, "hi"},
        {"ctu|pc07|magent|Genie| 1x |hi", 0, "Genie", 1, "hi"},
        {"ctu|pc07|magent|Genie|yes|hi", 0, "Genie", 0, "hi"},
        {"ctu|pc07|magent|Genie||hi|extra", 0, "Genie", 0, "hi"},
        {"ctu|pc07|magent|Genie|1", errnum::SubscriptOutOfRange, "", 0, ""},
        {"ctu|pc07|magent|Genie", errnum::SubscriptOutOfRange, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AgentArguments args;
        EXPECT_EQ(ParsedDatagram::parse(QString::fromLatin1(c.text)).agentArguments(args).number, c.fault);
        EXPECT_EQ(args.character, QLatin1String(c.character));
        EXPECT_EQ(args.balloon, c.balloon);
        EXPECT_EQ(args.text, QLatin1String(c.spoken));
    }
}

TEST(Datagram, AddressingByNameAndGroupFlags)
{
    struct Case
    {
        QString text;
        QString own;
        bool addressed;
    };
    const QString f = QStringLiteral("|admin|") + kFile;
    const QString ownOf3 = flags({3});
    const Case cases[] = {
        {QStringLiteral("usr|pc07") + f, ownOf3, true},
        {QStringLiteral("usr| PC07 ") + f, ownOf3, true},
        {QStringLiteral("usr|pc08") + f, ownOf3, false},
        {QStringLiteral("ctu|Pc07|logoff|"), ownOf3, true},
        {QStringLiteral("ctu|pc070|logoff|"), ownOf3, false},
        // Group 3 reaches exactly the members of group 3.
        {QStringLiteral("grp|") + flags({3}) + f, ownOf3, true},
        {QStringLiteral("grp|") + flags({3}) + f, flags({2, 4}), false},
        {QStringLiteral("grp|") + flags({3}) + f, QString(), false},
        // Fewer than 32 flags: only the positions given count.
        {QStringLiteral("grp|oox") + f, ownOf3, true},
        {QStringLiteral("grp|XO") + f, flags({1}), true},
        {QStringLiteral("grp|oo") + f, ownOf3, false},
        // grp compares as many positions as it has, ctg always 32.
        {QStringLiteral("grp|") + flags({34}, 34) + f, flags({34}, 34), true},
        {QStringLiteral("ctg|") + flags({34}, 34) + QStringLiteral("|logoff|"), flags({34}, 34), false},
        {QStringLiteral("ctg|") + flags({32}) + QStringLiteral("|logoff|"), flags({32}), true},
        {QStringLiteral("ctg|oox|logoff|"), ownOf3, true},
        {QStringLiteral("ctg|xxoo|logoff|"), ownOf3, false},
        {QStringLiteral("pur|") + kFile, QString(), true},
        {QStringLiteral("sch|pc07"), ownOf3, false},
        {QStringLiteral("xyz|pc07|admin|f"), ownOf3, false},
        {QString(), ownOf3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParsedDatagram::parse(c.text).addresses(QStringLiteral("pc07"), c.own), c.addressed);
    }
}

TEST(Datagram, SchedulerAnswerComparesWithTheSettingAsStored)
{
    struct Case
    {
        const char *text;
        const char *setting;
        bool match;
    };
    const Case cases[] = {
        {"sch|SchedPC", "schedpc", true},      {"sch| schedpc |", "schedpc", true},
        {"sch|schedpc", "SchedPC", false},     {"sch|other", "schedpc", false},
        {"usr|schedpc|a|f", "schedpc", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            ParsedDatagram::parse(QString::fromLatin1(c.text)).namesScheduler(QString::fromLatin1(c.setting)),
            c.match);
    }
}

TEST(Datagram, MessageFileNamesFromTheNetworkMustBePlain)
{
    struct Case
    {
        QString name;
        bool plain;
    };
    const Case cases[] = {
        {kFile, true},
        {QStringLiteral("notes v2.rtf"), true},
        {QStringLiteral("caf\u00e9.rtf"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a..rtf"), false},
        {QStringLiteral("../etc/passwd"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("sub/f.rtf"), false},
        {QStringLiteral("f\n.rtf"), false},
        {QStringLiteral("f\r"), false},
        {QString(QChar(0)) + QStringLiteral("f.rtf"), false},
        {QStringLiteral("f\u007f.rtf"), false},
        {QStringLiteral("f\u0081.rtf"), false}, // an undefined Windows-1252 byte decodes to this
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(datagram::isPlainMessageFileName(c.name), c.plain);
    }
}

TEST(Datagram, PlayWavDropsOnlyALowerCaseWavEnding)
{
    const std::pair<const char *, const char *> cases[] = {
        {"chimes.wav", "chimes"},
        {"/usr/share/sounds/ding.wav", "/usr/share/sounds/ding"},
        {"chimes.WAV", "chimes.WAV"},
        {"chimes", "chimes"},
        {".wav", ""}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(datagram::soundNameWithoutWav(QString::fromLatin1(in)), QLatin1String(out)) << in;
}

TEST(Datagram, KeywordsMapBothWays)
{
    for (Command c : {Command::Usr, Command::Grp, Command::Ctu, Command::Ctg, Command::Pur, Command::Sch})
        EXPECT_EQ(datagram::commandFor(datagram::keyword(c)), c);
    for (ControlAction a : {ControlAction::DwnApp, ControlAction::LogOff, ControlAction::Reboot,
                            ControlAction::ShtDwn, ControlAction::UpdUsr, ControlAction::ShellA,
                            ControlAction::PlyWav, ControlAction::MsgBox, ControlAction::MAgent})
        EXPECT_EQ(datagram::actionFor(datagram::keyword(a)), a);
    EXPECT_EQ(datagram::commandFor(QString()), Command::Unknown);
    EXPECT_EQ(datagram::actionFor(QStringLiteral("LOGOFF")), ControlAction::Unknown);
    EXPECT_EQ(datagram::actionFor(QStringLiteral("format")), ControlAction::Unknown);
}

TEST(Datagram, TextTravelsAsWindows1252)
{
    const QString text = QStringLiteral("usr|j\u00f6rg|zo\u00eb|\u20ac.rtf");
    QByteArray bytes;
    ASSERT_FALSE(datagram::encode(text, bytes));
    EXPECT_EQ(bytes, QByteArray("usr|j\xf6rg|zo\xeb|\x80.rtf"));
    const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);
    EXPECT_EQ(d.recipient(), QStringLiteral("j\u00f6rg"));
    EXPECT_EQ(d.messageFile(), QStringLiteral("\u20ac.rtf"));
}

TEST(Datagram, TextThatDoesNotFitOneDatagramIsRefused)
{
    QByteArray bytes;
    EXPECT_FALSE(datagram::encode(QString(datagram::MaxBytes, QLatin1Char('a')), bytes));
    EXPECT_EQ(bytes.size(), datagram::MaxBytes);

    const Fault f = datagram::encode(QString(datagram::MaxBytes + 1, QLatin1Char('a')), bytes);
    EXPECT_EQ(f.number, EMSGSIZE);
    EXPECT_TRUE(bytes.isEmpty());
}
