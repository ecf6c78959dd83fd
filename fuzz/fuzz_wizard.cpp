// A whole wizard file run as Execute runs it, on a copy of the sample
// project: FORM{ pages are answered without a screen (controls changed, so
// that page events run, then a button pressed), MODIFY, SHOW, SCRIPTRUN
// (the file may run itself) and the file statements run in the sandbox, and
// programs go to the recorder. Any file ends without a crash or a hang.
#include "fuzzsupport.h"

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <vbide/projectfiles.h>
#include <vbide/vbproject.h>
#include <workshop/frmdlg.h>
#include <workshop/frmresult.h>
#include <workshop/runpump.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

namespace {

constexpr int kMaxRounds = 40;     // engine rounds of 151 records, nested runs included
constexpr int kMaxPresses = 12;    // page buttons pressed before every page is cancelled
constexpr int kPressesPerPage = 3; // presses that leave the page up before it is cancelled

const QString kPageTexts[] = {QStringLiteral("Stra\u00dfe"), QStringLiteral("e\u0301\u00e9"),
                              QString::fromLatin1("\x80\x9f\xff"), QString(), QStringLiteral("12")};

// Changes the page's controls, then presses buttons chosen by the input.
class PageAnswers : public workshop::DialogPageHandler, public workshop::ResultDialogHandler {
public:
    void start(quint32 seed)
    {
        m_seed = seed ? seed : 1;
        m_presses = 0;
    }

    void pageShown(workshop::frmDlg &d) override
    {
        for (int round = 0; round < kPressesPerPage && waiting(d); ++round) {
            if (++m_presses > kMaxPresses)
                break;
            vb::ignoringErrors([&] { change(d); });
            vb::ignoringErrors([&] { press(d); });
        }
        if (waiting(d))
            d.cmdCancel.setValue(true);
    }

    workshop::ResultAnswer answer(const QString &, const QString &, const QString &) override
    {
        return next(2) ? workshop::ResultAnswer::OK : workshop::ResultAnswer::Cancel;
    }

private:
    quint32 next(quint32 range)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 16) % range;
    }

    static bool waiting(workshop::frmDlg &d) { return d.isDisplayed() && d.Visible() && !d.tmr.Enabled(); }

    void change(workshop::frmDlg &d)
    {
        for (int i : d.achk.indexes())
            if (next(2))
                d.achk(i).setValue(d.achk(i).Value() ? forms::vbUnchecked : forms::vbChecked);
        for (int i : d.arbtn.indexes())
            if (next(3) == 0)
                d.arbtn(i).setValue(true);
        for (int i : d.tbx.indexes())
            if (next(2))
                d.tbx(i).setText(kPageTexts[next(std::size(kPageTexts))]);
        for (int i : d.arCmb.indexes())
            if (d.arCmb(i).ListCount() > 0 && next(2))
                d.arCmb(i).setListIndex(int(next(quint32(d.arCmb(i).ListCount()))));
    }

    void press(workshop::frmDlg &d)
    {
        QList<forms::CommandButton *> buttons{&d.cmdNext, &d.cmdPrev};
        for (int i : d.btn.indexes())
            if (d.btn(i).Visible())
                buttons << &d.btn(i);
        forms::CommandButton *button = buttons[qsizetype(next(quint32(buttons.size())))];
        (button->Enabled() ? button : &d.cmdCancel)->setValue(true);
    }

    quint32 m_seed = 1;
    int m_presses = 0;
};

// The sample project's files, copied into the sandbox for each input.
QStringList sampleFiles()
{
    static const QStringList names = QDir(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample")).entryList(QDir::Files);
    return names;
}

PageAnswers *g_answers = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    static PageAnswers answers;
    static workshop::ScopedDialogPageHandler pages(answers);
    static workshop::ScopedResultDialogHandler results(answers);
    g_answers = &answers;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = fuzz::freshSandbox();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString wizard = root + QStringLiteral("/WorkShop/fuzz.txt");
    {
        QFile file(wizard);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    // A run needs its library: the shipped one, for its common values.
    QFile::copy(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/addin/LibCode.txt"), root + QStringLiteral("/LibCode.txt"));
    QDir(root).mkpath(QStringLiteral("Project"));
    const QDir sample(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample"));
    for (const QString &name : sampleFiles())
        QFile::copy(sample.filePath(name), root + QStringLiteral("/Project/") + name);
    g_answers->start(quint32(qHash(bytes)));

    vbide::VBE vbe;
    vbide::loadProjectOrGroup(vbe, root + QStringLiteral("/Project/Sample.vbp"));
    if (vbide::VBProject *p = vbe.ActiveVBProject(); p && p->VBComponents().Count() > 0)
        vbe.setSelectedVBComponent(p->VBComponents().Item(1));

    workshop::WizardLibrary library(root);
    workshop::RunPump pump;
    int rounds = 0;
    pump.setStopSource([&rounds] { return rounds > kMaxRounds; });
    script::Engine engine;
    workshop::connectEngineToLibrary(engine.hooks(), library, &pump);
    engine.hooks().pumpEvents = [&] {
        ++rounds;
        pump.round();
    };
    workshop::RunnerHooks hooks;
    hooks.pump = &pump;
    workshop::WizardRunner runner(engine, library, hooks);
    vb::Clipboard::Clear();
    library.Execute(QChar(1) + wizard, &vbe, runner);
    // Windows the run closed go now, not at some later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
