// The component file reader: any text is read without a crash or a hang, and a
// component that loads gives back its text byte for byte.
#include "fuzzsupport.h"

#include <vbide/designer.h>
#include <vbide/projectfiles.h>
#include <vbide/vbproject.h>

#include <runtime/textcodec.h>

namespace {

void exercise(vbide::VBComponent &c)
{
    vbide::CodeModule *code = c.CodeModule();
    code->CountOfDeclarationLines();
    code->procedures();
    if (code->CountOfLines() > 0)
        code->Lines(1, code->CountOfLines());
    if (vbide::Designer *d = c.Designer()) {
        for (vbide::VBControl *control : d->allControls())
            control->Properties().Count();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::startInput();
    const QString text = fuzz::textOf(data, size);
    constexpr vbide::ComponentType kinds[] = {vbide::ComponentType::StdModule,
                                              vbide::ComponentType::ClassModule,
                                              vbide::ComponentType::VBForm,
                                              vbide::ComponentType::UserControl};
    vbide::VBE vbe;
    vbide::VBProject project(&vbe);
    for (vbide::ComponentType kind : kinds) {
        QList<vbide::LoadMessage> messages;
        auto c = vbide::componentFromText(project.VBComponents(), text, kind, messages, QStringLiteral("F.frm"));
        fuzz::require(c || !messages.isEmpty(), "a left-out component has a message");
        if (!c)
            continue;
        fuzz::require(vbide::componentFileBytes(*c) == vb::encode1252(text), "a loaded component writes back unchanged");
        exercise(*c);
    }
    return 0;
}
