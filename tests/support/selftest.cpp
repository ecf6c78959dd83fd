#include "tempdir.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(TestSupport, TempDirWritesAndReadsBytes)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("a\\b.txt"), QByteArray("x\r\ny"));
    EXPECT_TRUE(dir.exists(QStringLiteral("a/b.txt")));
    EXPECT_EQ(dir.read(QStringLiteral("a/b.txt")), QByteArray("x\r\ny"));
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
}
