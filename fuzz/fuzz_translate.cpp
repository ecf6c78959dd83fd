// Script text preparation and the translator: any code text is prepared and
// translated into records without a crash or a hang.
#include "fuzzsupport.h"

#include <script/blockcheck.h>
#include <script/scripttext.h>
#include <script/translator.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::startInput();
    QString code = fuzz::textOf(data, size);
    // Lines reach the engine joined by TABs, as the runner hands them over.
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\t")).replace(u'\n', u'\t');
    const QString piece = code;
    const script::NormalizeResult prepared = script::normalizeScriptText(code);
    if (prepared.text.size() < 3)
        return 0;
    QString text = prepared.text;
    int errors = 0;
    script::TranslatorState state;
    script::TranslatorHooks hooks{[&](const QString &, const std::optional<QString> &) { ++errors; },
                                  [&] { return errors > 50; },
                                  {}};
    script::Translator translator(state, std::move(hooks));
    translator.translate(text);
    // The check a run makes before its code runs, on the same text.
    (void)script::findBlockProblem({piece});
    return 0;
}
