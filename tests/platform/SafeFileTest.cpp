// Reading files named by the network: real files, folders, links and a FIFO in a temporary
// folder.
#include "platform/SafeFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvidel;

TEST(SafeFile, ReadsOnlyRegularFilesInsideTheFolderUpToTheLimit)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Messages"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    test::writeAll(folder + QStringLiteral("/ten.rtf"), "0123456789");
    test::writeAll(dir.filePath(QStringLiteral("outside.rtf")), "outside");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.rtf")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("ten.rtf"), folder + QStringLiteral("/inside-link.rtf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside.rtf"), folder + QStringLiteral("/outside-link.rtf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder + QStringLiteral("/null.rtf")));

    const struct
    {
        const char *name;
        qint64 max;
        int fault;
        QByteArray data;
    } rows[] = {
        {"ten.rtf", 10, 0, "0123456789"},
        {"inside-link.rtf", 100, 0, "0123456789"},
        {"ten.rtf", 9, errnum::PathFileAccessError, {}},
        {"missing.rtf", 100, errnum::FileNotFound, {}},
        {"sub", 100, errnum::PathFileAccessError, {}},
        {"fifo.rtf", 100, errnum::PathFileAccessError, {}},
        {"outside-link.rtf", 100, errnum::PathFileAccessError, {}},
        {"null.rtf", 100, errnum::PathFileAccessError, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray out = "stale";
        const Fault f = safefile::readRegularFileIn(folder, QString::fromLatin1(row.name), row.max, out);
        EXPECT_EQ(f.number, row.fault) << f.description.toStdString();
        EXPECT_EQ(out, row.data);
    }
}
