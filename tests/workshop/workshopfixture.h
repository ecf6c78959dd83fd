#pragma once
// A workshop window over a library of the test's own, in an add-in folder of its own.
#include <workshop/frmlib.h>

#include <runtime/app.h>
#include <tempdir.h>

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace workshoptest {

class WorkshopWindowTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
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
