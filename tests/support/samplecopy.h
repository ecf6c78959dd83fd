#pragma once
// A copy of the sample project as it ships, below dir, that a test may change and save.
#include <tempdir.h>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

inline QString copySample(const TempDir &dir)
{
    for (const char *name : {"Sample.vbp", "clsCustomer.cls", "frmAbout.frm", "frmMain.frm", "frmMain.frx",
                             "modFiles.bas", "modMain.bas", "readme.txt", "ucStatus.ctl"}) {
        QFile file(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        dir.write(QLatin1String("Sample/") + QLatin1String(name), file.readAll());
    }
    return dir.file(QStringLiteral("Sample/Sample.vbp"));
}

} // namespace testsupport
