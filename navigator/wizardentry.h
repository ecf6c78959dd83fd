#pragma once
// The wizard entry line: caption, optional "[...]", a braced key from the
// last "{" up to the first "!" after it, and a rest whose text from a
// Chr(3) on is the run's parameter text.
#include <QString>

namespace navigator {

// Whether a favourite-template line is offered in the Start menu: "}!" and
// "{" each first occur after the first character.
bool qualifiesForStartMenu(const QString &line);
// The menu caption: the text before the first "{", cut before the first "[".
QString wizardEntryCaption(const QString &line);

struct WizardCall {
    QString key;    // "" when the entry names no wizard
    QString params; // from the first Chr(3) on, or ""
};
// An entry line (a favourite's key or a pop-up entry with Chr(3) and a word).
WizardCall wizardCallFromEntry(const QString &entry);
// A line chosen in the wizard chooser: "  {KEY}..." or Chr(1) & path & "!" & category.
WizardCall wizardCallFromChoice(const QString &choice);

} // namespace navigator
