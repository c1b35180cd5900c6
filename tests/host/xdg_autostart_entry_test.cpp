// Start-up registration on Linux: the autostart entry's life cycle, its failures, and an Exec
// line that a desktop reads back as exactly the program path and "--background".

#include "host/platform/linux/desktop_entry_exec.h"
#include "host/platform/linux/xdg_autostart_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

namespace tocko::host::linux_backend {
namespace {

// A reader of Exec values written from the Desktop Entry rules, independent of the writer: the
// string escapes first, then the quoting rule, then "%%".
QStringList parseExec(const QString& value) {
    QString line;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            line += value[i];
            continue;
        }
        if (++i == value.size()) throw std::runtime_error("dangling backslash");
        const QChar c = value[i];
        line += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r')
              : c == u's' ? QChar(u' ') : c;
    }
    QStringList words;
    std::optional<QString> word;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            word = word.value_or(QString());
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                if (line[i] == u'\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1])) ++i;
                *word += line[i];
            }
            if (i == line.size()) throw std::runtime_error("unterminated quote");
        } else if (c == u' ') {
            if (word) words << *word;
            word.reset();
        } else if (QStringLiteral("\t\n'\\><~|&;$*?#()`\"").contains(c)) {
            throw std::runtime_error("reserved character outside quotes");
        } else {
            word = word.value_or(QString()) + c;
        }
    }
    if (word) words << *word;
    for (QString& w : words) w.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return words;
}

QString execValueOf(const QString& entryPath) {
    QFile file(entryPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
    return {};
}

TEST(DesktopEntryExec, QuotesThePathAndDoublesBackslashesForTheStringLayer) {
    EXPECT_EQ(desktopEntryExecValue("/opt/tocko/tocko_tap", {"--background"}),
              R"("/opt/tocko/tocko_tap" --background)");
    EXPECT_EQ(desktopEntryExecValue(R"(/tmp/a\b)", {"--background"}), R"("/tmp/a\\\\b" --background)");
    EXPECT_EQ(desktopEntryExecValue("/tmp/100% $HOME", {}), R"("/tmp/100%% \\$HOME")");
}

TEST(DesktopEntryExec, AnyPathRoundTripsThroughADesktopReader) {
    const QString paths[] = {
        "/usr/bin/tocko_tap",
        "/home/ana/My Apps/tocko tap/tocko_tap",
        R"(/home/o"brien/it's "quoted"/tocko_tap)",
        R"(/opt/$HOME/`id`/back\slash\\double/tocko_tap)",
        "/opt/100%/%f %u/tocko_tap",
        "/home/jos\u00e9/\u30bf\u30a4\u30d7/\U0001F3B9/tocko_tap",
        "/tmp/line\nbreak/tab\there/cr\rhere/tocko_tap",
        "/tmp/semi;colon|pipe&amp>gt<lt~tilde*star?q#hash(paren)/tocko_tap",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString value = desktopEntryExecValue(path, {"--background"});
        EXPECT_FALSE(value.contains(u'\n'));
        EXPECT_EQ(parseExec(value), (QStringList{path, "--background"}));
    }
}

class XdgAutostartEntryTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString configHome = home.path() + "/config dir";
    XdgAutostartEntry entry{configHome, home.path() + "/bin/tocko_tap"};
};

TEST_F(XdgAutostartEntryTest, SetQueryUnsetTwice) {
    EXPECT_FALSE(entry.isRegistered());
    ASSERT_TRUE(entry.setRegistered(true)) << "creates the missing autostart folder";
    EXPECT_TRUE(entry.isRegistered());
    EXPECT_EQ(entry.path(), configHome + "/autostart/tocko.desktop");

    QSettings desktop(entry.path(), QSettings::IniFormat);
    EXPECT_EQ(desktop.value("Desktop Entry/Type").toString(), "Application");
    EXPECT_EQ(parseExec(execValueOf(entry.path())), (QStringList{home.path() + "/bin/tocko_tap", "--background"}));

    ASSERT_TRUE(entry.setRegistered(true)) << "writing again replaces the entry";
    EXPECT_TRUE(entry.setRegistered(false));
    EXPECT_FALSE(entry.isRegistered());
    EXPECT_TRUE(entry.setRegistered(false)) << "removing a missing entry succeeds";
    EXPECT_FALSE(QFile::exists(entry.path() + ".tmp"));
}

TEST_F(XdgAutostartEntryTest, EntryLeftByAnOlderLocationStillReadsAsRegistered) {
    XdgAutostartEntry old{configHome, "/old/place/tocko_tap"};
    ASSERT_TRUE(old.setRegistered(true));
    EXPECT_TRUE(entry.isRegistered());
    EXPECT_TRUE(entry.setRegistered(true));
    EXPECT_EQ(parseExec(execValueOf(entry.path())).first(), home.path() + "/bin/tocko_tap");
}

TEST_F(XdgAutostartEntryTest, FailuresAreReportedAndKeepWhatWasThere) {
    // Permissions do not stop root, so the failures come from the shape of the folder.
    QDir().mkpath(configHome);
    QFile blocker(configHome + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(entry.setRegistered(true)) << "autostart is a file, not a folder";
    EXPECT_FALSE(entry.isRegistered());
    ASSERT_TRUE(blocker.remove());

    ASSERT_TRUE(QDir().mkpath(entry.path() + "/occupied"));
    EXPECT_FALSE(entry.setRegistered(false)) << "a folder in the entry's place cannot be removed";
    EXPECT_FALSE(entry.setRegistered(true));
    EXPECT_TRUE(QDir(entry.path() + "/occupied").exists());
}

}  // namespace
}  // namespace tocko::host::linux_backend
