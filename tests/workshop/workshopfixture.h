#pragma once
// A workshop window over a library of the test's own, in an add-in folder of
// its own, which its wizards' files cannot leave (a sandbox); programs they
// start are recorded.
#include <workshop/frmlib.h>

#include <runtime/app.h>
#include <runtime/sandbox.h>
#include <win/shell.h>
#include <tempdir.h>

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace workshoptest {

class WorkshopWindowTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    vb::FileSandbox sandbox{dir.path()};
    win::ProgramRecorder programs;
    win::ScopedProgramStarter starter{programs};
    std::unique_ptr<workshop::frmLib> f;
    QString previousPath;

    // Writes the library file and shows the window.
    void openLibrary(const QByteArray &libraryFile)
    {
        previousPath = vb::App::Path();
        vb::App::setPath(dir.path());
        QDir().mkpath(dir.file("WorkShop"));
        dir.write("LibCode.txt", libraryFile);
        f = std::make_unique<workshop::frmLib>();
        f->Display(nullptr);
    }
    void TearDown() override
    {
        if (f && f->isLoaded())
            f->Unload();
        f.reset();
        vb::App::setPath(previousPath);
    }
};

} // namespace workshoptest
