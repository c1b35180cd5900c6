// One program per user: the first claim wins, a later one asks it to show its window, and what a
// killed program leaves behind (its lock naming a dead process, its socket file) blocks nobody.

#include "host/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tocko::host {
namespace {

TEST(SingleInstance, ALaterStartIsRefusedAndItsRequestShowsTheFirstWindow) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.askRunningInstanceToShow(2000));
    EXPECT_TRUE(shown.wait(2000));
    EXPECT_EQ(shown.size(), 1);
}

TEST(SingleInstance, OnlyTheExactRequestShowsTheWindow) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    for (const QByteArray& junk : {QByteArray("hide\n"), QByteArray("showx"), QByteArray(4096, 's')}) {
        QLocalSocket socket;
        socket.connectToServer(QDir(folder.path()).filePath("tocko_tap.socket"));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.waitForBytesWritten(2000);
        QTest::qWait(100);
    }
    EXPECT_EQ(shown.size(), 0);
}

TEST(SingleInstance, NobodyAnswersWhenNoProgramRuns) {
    QTemporaryDir folder;
    SingleInstance alone(folder.path());
    EXPECT_FALSE(alone.askRunningInstanceToShow(200));
}

TEST(SingleInstance, WhatAKilledProgramLeftIsTakenOver) {
    QTemporaryDir folder;
    // The lock file of a process that no longer exists, and its socket file.
    QFile lock(QDir(folder.path()).filePath("tocko_tap.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("4194302\ntocko_tap\n\n");
    lock.close();
    QFile socketFile(QDir(folder.path()).filePath("tocko_tap.socket"));
    ASSERT_TRUE(socketFile.open(QIODevice::WriteOnly));
    socketFile.close();

    SingleInstance next(folder.path());
    ASSERT_TRUE(next.claim());
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    SingleInstance later(folder.path());
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(later.askRunningInstanceToShow(2000)) << "it listens where the old socket was";
    EXPECT_TRUE(shown.wait(2000));
}

}  // namespace
}  // namespace tocko::host
