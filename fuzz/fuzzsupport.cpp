#include "fuzzsupport.h"

#include <runtime/prompts.h>
#include <runtime/textcodec.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

class AnswerAll : public vb::PromptHandler {
public:
    int message(const vb::Prompt &) override { return vb::vbOK; }
    QString input(const vb::Prompt &) override { return {}; }
};

} // namespace

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString textOf(const uint8_t *data, size_t size) { return vb::decode1252(bytesOf(data, size)); }

void setUpApplication()
{
    // Lives for the whole fuzzing process, as libFuzzer never returns to main.
    static int argc = 1;
    static char name[] = "tolvan-fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static AnswerAll answers;
    static vb::ScopedPromptHandler prompts(answers);
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
