// The receive decisions. Where the wire drives a decision, the datagrams travel as real UDP
// broadcasts between two endpoints in the private network namespace of tests/isolated.

#include "protocol/Receiver.h"
#include "TestSupport.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::receive;
using corvidel::test::waitFor;

namespace {

// Every entry decided at this fixed time gets the stamp 20240325140509, the value the rows below
// expect.
const QDateTime kNow(QDate(2024, 3, 25), QTime(14, 5, 9));

// Builds a group-flag string with 'o' in every position and 'x' at each group number counted from
// 1. For example, flags({3, 5}, 5) gives "ooxox".
QString flags(std::initializer_list<int> groups, int length = datagram::GroupFlagCount)
{
    QString out(length, QLatin1Char('o'));
    for (int g : groups)
        out[g - 1] = QLatin1Char('x');
    return out;
}

// Station pc07, a member of groups 3 and 5, with its clock fixed at kNow. With gsShowRecent set to
// "false", a later arrival does not push the first message off the display. Notify mode "p" means
// a pop-up.
struct TestStation
{
    TestStation() : st(box, Identity{QStringLiteral("pc07"), QStringLiteral("host07")}, [] { return kNow; })
    {
        st.gsUserName = QStringLiteral("pc07");
        st.gsUsrGroups = flags({3, 5});
        st.gsShowRecent = QStringLiteral("false");
        st.gsUsrWavFile = QStringLiteral("Corvidel.wav");
        st.gsAppPath = QStringLiteral("/opt/corvidel/");
        st.gsNotifyMode = QStringLiteral("p");
        st.gsSchedulerPc = QStringLiteral("schedpc");
    }

    // Decides a datagram and applies it to the index as the window does; `auth` is what the
    // signature check said of it.
    Decision receive(const QByteArray &bytes, const Authenticity &auth = {})
    {
        // The index changes only here, in the caller, so a later datagram finds an earlier arrival
        // only after this add.
        Decision d = decide(st, ParsedDatagram::fromBytes(bytes), index, auth);
        if (const auto *m = std::get_if<NewMessage>(&d))
            index.add(m->entry);
        else if (const auto *p = std::get_if<Purge>(&d))
            lastPurged = index.removeAllByFile(p->file);
        return d;
    }

    ScriptedMessageBox box;
    Station st;
    MessageIndex index;
    QList<qsizetype> lastPurged;
};

// A sender and the station's endpoint on one port. Each exchange starts with the sender's
// set-up, whose zero-length datagram the station receives first.
class Wire
{
public:
    explicit Wire(quint16 port)
    {
        // The wire counts as bound only if both endpoints bound the port.
        m_bound = m_station.bind(port) && m_sender.bind(port);
        QObject::connect(&m_station, &Endpoint::datagramReceived, &m_station,
                         [this](const QByteArray &bytes) { m_received.append(bytes); });
    }

    bool bound() const { return m_bound; }

    // Returns every datagram heard, with the set-up's empty one first. It returns an empty list if
    // the set-up, any send or the wait fails. Callers check the size, so a failure shows up as a
    // wrong count.
    QList<QByteArray> exchange(const QStringList &texts)
    {
        m_received.clear();
        if (!m_sender.setUp())
            return {};
        for (const QString &text : texts) {
            if (!m_sender.send(text))
                return {};
        }
        // One datagram per text, plus the set-up's zero-length one.
        const qsizetype expected = texts.size() + 1;
        if (!waitFor([&] { return m_received.size() >= expected; }))
            return {};
        return m_received;
    }

private:
    Endpoint m_station;
    Endpoint m_sender;
    QList<QByteArray> m_received;
    bool m_bound = false;
};

} // namespace

TEST(Receiver, AddressingByNameAndGroupFlagsOverTheWire)
{
    struct Row
    {
        QString text;
        bool listed;
        MessageEntry entry; // stamp filled below
    };
    const QString stamp = QStringLiteral("20240325140509");
    const QString admin = QStringLiteral("admin");
    // The listed rows show what an entry keeps: the file name and the sender are trimmed and
    // lower-cased ("Admin" becomes "admin"). A user row records the station name and no group. A
    // group row records the flags lower-cased and no user.
    const Row rows[] = {
        // Name in capitals, file name in capitals, blanks: the station's name lower-cased matches.
        {QStringLiteral("usr| PC07 |Admin| 20240101000001.RTF "),
         true,
         {stamp, QStringLiteral("20240101000001.rtf"), admin, QStringLiteral("pc07"), QString()}},
        {QStringLiteral("usr|pc08|admin|20240101000002.rtf"), false, {}},
        // Group 3 flagged: the station is a member.
        {QStringLiteral("grp|") + flags({3}) + QStringLiteral("|admin|20240101000003.rtf"),
         true,
         {stamp, QStringLiteral("20240101000003.rtf"), admin, QString(), flags({3})}},
        {QStringLiteral("grp|") + flags({1, 2, 4}) + QStringLiteral("|admin|20240101000004.rtf"), false, {}},
        // Fewer than 32 flags compare only the positions given; capitals are lower-cased.
        {QStringLiteral("grp|OOOOX|admin|20240101000005.rtf"),
         true,
         {stamp, QStringLiteral("20240101000005.rtf"), admin, QString(), QStringLiteral("oooox")}},
        {QStringLiteral("grp|xx|admin|20240101000006.rtf"), false, {}},
        // Keywords are compared exactly.
        {QStringLiteral("USR|pc07|admin|20240101000007.rtf"), false, {}},
        {QStringLiteral("msg|pc07|admin|20240101000008.rtf"), false, {}},
    };

    // Each test uses its own port, so one test's broadcasts cannot arrive at another test's
    // endpoint.
    Wire wire(47201);
    ASSERT_TRUE(wire.bound());
    QStringList texts;
    for (const Row &row : rows)
        texts << row.text;
    const QList<QByteArray> received = wire.exchange(texts);
    // One datagram per row, plus the set-up's datagram at position 0.
    ASSERT_EQ(received.size(), qsizetype(std::size(rows)) + 1);

    TestStation station;
    // The set-up's zero-length datagram comes first and changes nothing.
    EXPECT_TRUE(std::holds_alternative<Ignore>(station.receive(received.at(0))));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text.toStdString());
        const Decision d = station.receive(received.at(qsizetype(i) + 1));
        if (rows[i].listed) {
            const auto *m = std::get_if<NewMessage>(&d);
            ASSERT_NE(m, nullptr) << describe(d).toStdString();
            EXPECT_EQ(m->entry, rows[i].entry);
        } else {
            EXPECT_TRUE(std::holds_alternative<Ignore>(d)) << describe(d).toStdString();
        }
    }
    // Only the first, third and fifth rows are for pc07.
    EXPECT_EQ(station.index.count(), 3);
}

TEST(Receiver, TheSameFileAnnouncedTwiceIsListedOnce)
{
    Wire wire(47202);
    ASSERT_TRUE(wire.bound());
    const QList<QByteArray> received = wire.exchange({
        QStringLiteral("usr|pc07|admin|20240101000001.rtf"),
        QStringLiteral("usr|pc07|admin|20240101000001.rtf"),
        // The same file through a group, written in capitals: still the same listed file.
        QStringLiteral("grp|") + flags({5}) + QStringLiteral("|admin|20240101000001.RTF"),
    });
    ASSERT_EQ(received.size(), 4);

    TestStation station;
    station.receive(received.at(0));
    // The first copy is listed. Because receive then adds it to the index, the next two copies
    // find it there.
    EXPECT_TRUE(std::holds_alternative<NewMessage>(station.receive(received.at(1))));
    for (int i : {2, 3}) {
        const Decision d = station.receive(received.at(i));
        const auto *dup = std::get_if<Duplicate>(&d);
        ASSERT_NE(dup, nullptr) << describe(d).toStdString();
        // The duplicate reports the file name lower-cased, even for the copy sent in capitals.
        EXPECT_EQ(dup->file, QStringLiteral("20240101000001.rtf"));
    }
    EXPECT_EQ(station.index.count(), 1);
}

TEST(Receiver, PurgeRemovesEveryListedCopyAndNothingElse)
{
    const QString a = QStringLiteral("20240101000001.rtf");
    const QString b = QStringLiteral("20240101000002.rtf");
    Wire wire(47203);
    ASSERT_TRUE(wire.bound());
    const QList<QByteArray> received = wire.exchange({
        QStringLiteral("pur|20240101000009.rtf"), // not listed
        QStringLiteral("pur|20240101000001.RTF"), // compared exactly: capitals do not match
        QStringLiteral("pur| 20240101000001.rtf "),
    });
    ASSERT_EQ(received.size(), 4);

    TestStation station;
    // The index holds a, b, a, a, b.
    for (const QString &file : {a, b, a, a, b})
        station.index.add({QStringLiteral("20240325140509"), file, QStringLiteral("admin"), {}, {}});

    // Datagrams 1 and 2 still decide Purge, but they match no listed file exactly, so nothing is
    // removed.
    for (int i : {1, 2}) {
        const Decision d = station.receive(received.at(i));
        ASSERT_TRUE(std::holds_alternative<Purge>(d)) << describe(d).toStdString();
        EXPECT_TRUE(station.lastPurged.isEmpty());
        EXPECT_EQ(station.index.count(), 5);
    }
    // The trimmed name matches a. Removing a at 0 leaves b, a, a, b. Removing a at 1 leaves b, a,
    // b. Removing a at 1 again leaves b, b. That gives the positions 0, 1, 1.
    const Decision d = station.receive(received.at(3));
    ASSERT_TRUE(std::holds_alternative<Purge>(d));
    EXPECT_EQ(std::get<Purge>(d).file, a);
    // Each position as the index stood just before that removal.
    EXPECT_EQ(station.lastPurged, (QList<qsizetype>{0, 1, 1}));
    ASSERT_EQ(station.index.count(), 2);
    EXPECT_EQ(station.index.at(0).file, b);
    EXPECT_EQ(station.index.at(1).file, b);
}

TEST(Receiver, ShowRecentDecidesWhetherALaterMessageIsShownAtOnce)
{
    struct Row
    {
        const char *showRecent;
        bool secondShown;
    };
    // Only the exact text "false" keeps the older message on display.
    const Row rows[] = {{"false", false}, {"true", true}, {"False", true}, {"", true}};
    Wire wire(47204);
    ASSERT_TRUE(wire.bound());
    const QList<QByteArray> received = wire.exchange({QStringLiteral("usr|pc07|admin|20240101000001.rtf"),
                                                      QStringLiteral("usr|pc07|admin|20240101000002.rtf")});
    ASSERT_EQ(received.size(), 3);

    // Each row starts with a fresh station, so the first message always meets an empty index.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.showRecent);
        TestStation station;
        station.st.gsShowRecent = QString::fromLatin1(row.showRecent);
        const Decision first = station.receive(received.at(1));
        const Decision second = station.receive(received.at(2));
        ASSERT_TRUE(std::holds_alternative<NewMessage>(first));
        ASSERT_TRUE(std::holds_alternative<NewMessage>(second));
        // The first message of an empty index is always shown.
        EXPECT_TRUE(std::get<NewMessage>(first).showNow);
        EXPECT_EQ(std::get<NewMessage>(second).showNow, row.secondShown);
        EXPECT_EQ(station.index.count(), 2);
    }
}

TEST(Receiver, TooFewFieldsIsAFaultForTheStationItNamesAndOnlyLoggedElsewhere)
{
    // pc07 is in groups 3 and 5.
    const struct
    {
        const char *text;
        bool named;
    } rows[] = {
        {"usr|pc07|admin", true}, {"usr| PC07 ", true},     {"usr|pc99|admin", false}, {"usr", false},
        {"grp|ooxoo", true},      {"grp|xxxx|admin", true}, {"grp|xx", false},         {"grp||a", false},
        {"ctu|pc07", true},       {"ctu|pc99", false},      {"ctg|oooox", true},       {"ctg|x", false},
        {"ctg", false},           {"pur", false},
    };
    // A control command is counted only once its signature holds: see the next test.
    const Authenticity verified{signing::Check::Verified, true};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        TestStation station;
        const Decision d =
            decide(station.st, ParsedDatagram::parse(QString::fromLatin1(row.text)), station.index, verified);
        const auto *named = std::get_if<FieldFault>(&d);
        const auto *stray = std::get_if<StrayFieldFault>(&d);
        ASSERT_TRUE(row.named ? named != nullptr : stray != nullptr) << describe(d).toStdString();
        EXPECT_EQ((row.named ? named->fault : stray->fault).number, errnum::SubscriptOutOfRange);
    }
}

TEST(Receiver, AControlCommandWithoutAValidSignatureIsRefusedBeforeItsFieldsAreCounted)
{
    // Short, whole, for this station or not: nothing unsigned reaches the user as an error.
    const struct
    {
        const char *text;
        bool named;
    } rows[] = {
        {"ctu|pc07", true},  {"ctu|pc07|shella", true},
        {"ctu|pc99", false}, {"ctg|oooox", true},
        {"ctg|x", false},    {"ctg", false},
        {"ctu", false},      {"ctg|ooxoo|reboot|", true},
    };
    for (const auto &row : rows) {
        // Unsigned appears with both values of the second field, so the refusal does not depend on
        // that field. The last case is verified but has controlAllowed set to false.
        for (const Authenticity &auth :
             {Authenticity{signing::Check::Unsigned, true}, Authenticity{signing::Check::Unsigned, false},
              Authenticity{signing::Check::BadKey, true},
              Authenticity{signing::Check::Verified, true, false}}) {
            SCOPED_TRACE(std::string(row.text) + " " + signing::describe(auth.check).toStdString());
            TestStation station;
            const Decision d =
                decide(station.st, ParsedDatagram::parse(QString::fromLatin1(row.text)), station.index, auth);
            // Commands for other stations, and "ctu" or "ctg" with no address, are simply ignored.
            // With a verified signature, the same bare keywords gave a StrayFieldFault in the
            // previous test.
            if (!row.named) {
                EXPECT_TRUE(std::holds_alternative<Ignore>(d)) << describe(d).toStdString();
                continue;
            }
            const auto *refused = std::get_if<ControlRefused>(&d);
            ASSERT_TRUE(refused) << describe(d).toStdString();
            // A verified command of a key trusted for messages only is refused as such.
            EXPECT_EQ(refused->check, auth.controlAllowed ? auth.check : signing::Check::MessagesOnly);
        }
    }
}

TEST(Receiver, SchedulerAnswerIgnoresErrorsAndComparesWithTheSettingAsStored)
{
    struct Row
    {
        const char *text;
        const char *setting;
        bool active;
    };
    // The name in the datagram is trimmed and lower-cased, but the setting is compared as stored.
    // So the setting "SchedPC" can never match, and "sch" with no name is ignored rather than a
    // fault.
    const Row rows[] = {
        {"sch|SchedPC", "schedpc", true},  {"sch| schedpc ", "schedpc", true},
        {"sch|schedpc", "SchedPC", false}, {"sch|other", "schedpc", false},
        {"sch", "schedpc", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        TestStation station;
        station.st.gsSchedulerPc = QString::fromLatin1(row.setting);
        // No Authenticity is passed here, so the default one is used.
        const Decision d =
            decide(station.st, ParsedDatagram::parse(QString::fromLatin1(row.text)), station.index);
        EXPECT_EQ(std::holds_alternative<SchedulerActive>(d), row.active) << describe(d).toStdString();
        EXPECT_EQ(std::holds_alternative<Ignore>(d), !row.active) << describe(d).toStdString();
    }
}

TEST(Receiver, ControlDatagramsAreAddressedAndTheStationsOwnAreNotCarriedOut)
{
    const QString ctg =
        datagram::ctg(flags({5}), datagram::msgboxPart(1, QStringLiteral("Back up now"))).text;
    const datagram::Built logOff = datagram::actionPart(ControlAction::LogOff);
    Wire wire(47205);
    ASSERT_TRUE(wire.bound());
    // The first two datagrams carry the same bytes. Only ownCommand in the Authenticity tells the
    // station's own copy apart from an addressed one.
    const QList<QByteArray> received = wire.exchange({
        ctg,                                                // the station's own
        ctg,                                                // addressed
        datagram::ctu(QStringLiteral("PC07"), logOff).text, // addressed by name
        datagram::ctu(QStringLiteral("pc08"), logOff).text, // another station
        datagram::ctg(flags({1}), logOff).text,             // another group
    });
    ASSERT_EQ(received.size(), 6);

    TestStation station;
    const Authenticity verified{signing::Check::Verified, true};
    Authenticity own = verified;
    own.ownCommand = true;
    EXPECT_TRUE(std::holds_alternative<ControlIgnored>(station.receive(received.at(1), own)));
    // Unsigned, it is still the station's own.
    EXPECT_TRUE(
        std::holds_alternative<ControlIgnored>(station.receive(received.at(1), {.ownCommand = true})));

    // Without a trusted signature an addressed command is refused, whatever it asks.
    for (const signing::Check check : {signing::Check::Unsigned, signing::Check::BadKey,
                                       signing::Check::Stale, signing::Check::Replayed}) {
        // The same addressed datagram is refused under each of these checks, and the refusal
        // carries that check unchanged.
        const Decision refused = station.receive(received.at(2), {check, true});
        ASSERT_TRUE(std::holds_alternative<ControlRefused>(refused)) << describe(refused).toStdString();
        EXPECT_EQ(std::get<ControlRefused>(refused).check, check);
    }

    const Decision box = station.receive(received.at(2), verified);
    const auto *c = std::get_if<Control>(&box);
    ASSERT_NE(c, nullptr) << describe(box).toStdString();
    EXPECT_EQ(c->action, ControlAction::MsgBox);
    // The message-box part joins its number and its text into one argument: 1 and "Back up now"
    // become "1Back up now".
    EXPECT_EQ(c->arguments, QStringList{QStringLiteral("1Back up now")});

    const Decision logoff = station.receive(received.at(3), verified);
    ASSERT_TRUE(std::holds_alternative<Control>(logoff)) << describe(logoff).toStdString();
    EXPECT_EQ(std::get<Control>(logoff).action, ControlAction::LogOff);

    EXPECT_TRUE(std::holds_alternative<Ignore>(station.receive(received.at(4), verified)));
    EXPECT_TRUE(std::holds_alternative<Ignore>(station.receive(received.at(5), verified)));
    // An own command for another station is simply not for this one.
    EXPECT_TRUE(std::holds_alternative<Ignore>(station.receive(received.at(4), own)));
    EXPECT_TRUE(station.index.isEmpty());
}

TEST(Receiver, AMessageFileNameThatIsNoPlainFileNameIsDropped)
{
    const QString names[] = {QStringLiteral("../CorvidelSys.ini"), QStringLiteral("sub/20240101000001.rtf"),
                             QStringLiteral("/etc/passwd"),
                             QStringLiteral("2024\x01"
                                            "0101.rtf"),
                             QStringLiteral("..")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        TestStation station;
        for (const QString &text :
             {datagram::usr(QStringLiteral("pc07"), QStringLiteral("admin"), name).text,
              datagram::grp(flags({3}), QStringLiteral("admin"), name).text, datagram::pur(name).text}) {
            // Each name is refused as unsafe in a user message, a group message and a purge alike.
            const Decision d = station.receive(text.toLatin1());
            EXPECT_TRUE(std::holds_alternative<UnsafeFileName>(d)) << describe(d).toStdString();
            // The log line cannot be split by what the name holds.
            EXPECT_FALSE(describe(d).contains(QChar(1)));
        }
        // No unsafe name reaches the index.
        EXPECT_TRUE(station.index.isEmpty());
        // For another station nothing is looked at.
        const Decision other = station.receive(
            datagram::usr(QStringLiteral("pc08"), QStringLiteral("admin"), name).text.toLatin1());
        // The address is checked first, so a datagram for pc08 never has its file name examined.
        EXPECT_TRUE(std::holds_alternative<Ignore>(other));
    }
}

TEST(Receiver, AlertSoundAndNotifyModeComeFromTheProfile)
{
    struct Row
    {
        const char *wavFile;
        bool beep;
        const char *name;
        const char *path;
        int fault;
    };
    const Row rows[] = {
        {"None", true, "", "", 0},
        {"Corvidel.wav", false, "Corvidel", "/opt/corvidel/Corvidel.wav", 0},
        // The last four characters go whatever they are.
        {"chimes", false, "ch", "/opt/corvidel/ch.wav", 0},
        {"none", false, "", "/opt/corvidel/.wav", 0},
        {"abc", false, "", "", errnum::InvalidProcedureCall},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.wavFile);
        TestStation station;
        station.st.gsUsrWavFile = QString::fromLatin1(row.wavFile);
        const Decision d = station.receive("usr|pc07|admin|20240101000001.rtf");
        ASSERT_TRUE(std::holds_alternative<NewMessage>(d));
        const AlertSound &s = std::get<NewMessage>(d).sound;
        EXPECT_EQ(s.beep, row.beep);
        EXPECT_EQ(s.name, QString::fromLatin1(row.name));
        EXPECT_EQ(s.path, QString::fromLatin1(row.path));
        EXPECT_EQ(s.fault.number, row.fault);
    }

    // Only the exact lower-case letters select a mode; "P" falls back to None.
    EXPECT_EQ(notifyMode(QStringLiteral("p")), NotifyMode::Popup);
    EXPECT_EQ(notifyMode(QStringLiteral("f")), NotifyMode::Flash);
    EXPECT_EQ(notifyMode(QStringLiteral("n")), NotifyMode::None);
    EXPECT_EQ(notifyMode(QStringLiteral("P")), NotifyMode::None);
}

// The user defaults offer the site's sounds too, so an arrival must find them there.
TEST(Receiver, AnAlertSoundTheProgramFolderLacksIsTakenFromTheSite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("program/"));
    const QString site = dir.filePath(QStringLiteral("site"));
    // Sounds are looked up under corvidel/sounds in each folder listed in XDG_DATA_DIRS. The first
    // entry does not exist and is passed over.
    const QString siteSounds = site + QStringLiteral("/corvidel/sounds/");
    ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(siteSounds));
    test::writeAll(program + QStringLiteral("both.wav"), "RIFF");
    test::writeAll(siteSounds + QStringLiteral("both.wav"), "RIFF");
    test::writeAll(siteSounds + QStringLiteral("siren.wav"), "RIFF");
    test::writeAll(dir.filePath(QStringLiteral("outside.wav")), "RIFF");
    // The variable is saved so that it can be put back after the rows run.
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", (QStringLiteral("/nonexistent:") + site).toUtf8());
    const struct
    {
        const char *wavFile;
        QString path;
    } rows[] = {
        {"both.wav", program + QStringLiteral("both.wav")},
        {"siren.wav", siteSounds + QStringLiteral("siren.wav")},
        {"missing.wav", program + QStringLiteral("missing.wav")},
        // Only plain names are looked for elsewhere.
        {"../outside.wav", program + QStringLiteral("../outside.wav")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.wavFile);
        TestStation station;
        station.st.gsAppPath = program;
        station.st.gsUsrWavFile = QString::fromLatin1(row.wavFile);
        const Decision d = station.receive("usr|pc07|admin|20240101000001.rtf");
        ASSERT_TRUE(std::holds_alternative<NewMessage>(d));
        EXPECT_EQ(std::get<NewMessage>(d).sound.path, row.path);
    }
    qputenv("XDG_DATA_DIRS", saved);
}

TEST(Receiver, ASignedMessageHeardAgainLaterIsADuplicateNotAnUnverifiedCopy)
{
    // Over two paths (a relay after a broker outage, a directed broadcast) the same signed
    // datagram can come minutes apart: its signature is already remembered.
    ScriptedMessageBox box;
    QDateTime now = kNow;
    // The clock reads now by reference, so moving now moves the station's time.
    Station st(box, Identity{QStringLiteral("pc07"), QStringLiteral("host07")}, [&now] { return now; });
    st.gsUserName = QStringLiteral("pc07");
    MessageIndex index;
    const QByteArray message = "usr|pc07|admin|20240102030405.rtf";
    Authenticity auth;
    auth.stationTrustsKeys = true;
    auth.check = signing::Check::Verified;
    const Decision first = decide(st, ParsedDatagram::fromBytes(message), index, auth);
    ASSERT_TRUE(std::holds_alternative<NewMessage>(first));
    index.add(std::get<NewMessage>(first).entry);
    now = kNow.addSecs(4 * 60);
    // The signature check now reports Replayed for the listed file, and that gives a Duplicate.
    auth.check = signing::Check::Replayed;
    const Decision again = decide(st, ParsedDatagram::fromBytes(message), index, auth);
    EXPECT_TRUE(std::holds_alternative<Duplicate>(again)) << describe(again).toStdString();
    // A new signature of the same file (the next delivery of a schedule) is still a new arrival.
    auth.check = signing::Check::Verified;
    EXPECT_TRUE(
        std::holds_alternative<NewMessage>(decide(st, ParsedDatagram::fromBytes(message), index, auth)));
}

TEST(Receiver, ALaterDeliveryOfAListedFileIsANewArrival)
{
    // The same bytes each time, as a daily schedule sends them.
    const QByteArray daily = "usr|pc07|admin|firedrill.rtf";
    const struct
    {
        qint64 laterSecs;
        bool newArrival;
    } cases[] = {{0, false},
                 {DuplicateWindowSecs, false},
                 {DuplicateWindowSecs + 1, true},
                 {24 * 3600, true},
                 {-3600, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.laterSecs);
        ScriptedMessageBox box;
        QDateTime now = kNow;
        Station st(box, Identity{QStringLiteral("pc07"), QStringLiteral("host07")}, [&now] { return now; });
        st.gsUserName = QStringLiteral("pc07");
        st.gsUsrWavFile = QStringLiteral("None");
        st.gsNotifyMode = QStringLiteral("p");
        MessageIndex index;
        const Decision d1 = decide(st, ParsedDatagram::fromBytes(daily), index);
        ASSERT_TRUE(std::holds_alternative<NewMessage>(d1));
        index.add(std::get<NewMessage>(d1).entry);
        now = kNow.addSecs(c.laterSecs);
        const Decision d2 = decide(st, ParsedDatagram::fromBytes(daily), index);
        if (!c.newArrival) {
            EXPECT_TRUE(std::holds_alternative<Duplicate>(d2)) << describe(d2).toStdString();
            continue;
        }
        const auto *again = std::get_if<NewMessage>(&d2);
        ASSERT_NE(again, nullptr) << describe(d2).toStdString();
        // Announced as any arrival is: a pop-up, the beep, the new stamp.
        EXPECT_EQ(again->notify, NotifyMode::Popup);
        // The station's sound is "None", so the new arrival beeps.
        EXPECT_TRUE(again->sound.beep);
        // The entry takes a stamp from the later time, not the first arrival's stamp.
        EXPECT_EQ(again->entry.stamp, MessageIndex::stampOf(now));
        EXPECT_EQ(again->entry.file, QStringLiteral("firedrill.rtf"));
    }
}
