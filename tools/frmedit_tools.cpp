// The copy dialog's two neighbour tools: deleting the checked orphan handlers and the
// FORM{ template of the listed controls.
#include "frmedit.h"

#include "formtemplate.h"
#include "procedures.h"

#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <workshop/frmresult.h>

#include <algorithm>

namespace tools {

// Shows the checked procedures in list order and, once accepted, deletes them from the
// bottom of the module up, so that the start lines of the others stay right.
void frmEdit::cmdUnused_Click()
{
    cmdUnused.setEnabled(false);
    vbide::CodeModule *module = vcComp->CodeModule();
    std::vector<int> starts;
    QString text;
    try {
        for (int i = 0; i < lstProp.ListCount(); ++i) {
            if (!lstProp.Selected(i))
                continue;
            const int start = int(lstProp.ItemData(i));
            if (text.size() > 1)
                text += QLatin1String("\r\n\r\n");
            text += procedureText(*module, start);
            starts.push_back(start);
        }
        if (!starts.empty()) {
            workshop::frmResult preview;
            const bool accepted = preview.DisplayRes(text, QStringLiteral("Events for deleting..."),
                                                     QStringLiteral("Deleting unusable events"), 0);
            preview.Unload();
            if (accepted) {
                std::sort(starts.begin(), starts.end(), std::greater<>());
                for (int start : starts)
                    deleteProcedure(*module, start);
            }
        }
    } catch (const std::exception &) {
    }
    lstAdd_Click();
}

void frmEdit::cmdTempl_Click()
{
    try {
        const FormTemplate made = formTemplate(*vcComp, listedEntries());
        if (made.text.size() <= 10)
            return;
        vb::Clipboard::Clear();
        vb::Clipboard::SetText(made.text);
        QString message = QStringLiteral("Template was created succesfully. Use 'Paste' operation to use the result");
        if (!made.unread.isEmpty())
            message += QLatin1String("\r\n\r\nLeft out, as they could not be read:\r\n")
                       + made.unread.join(QLatin1String("\r\n"));
        vb::MsgBox(message);
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
    }
}

} // namespace tools
