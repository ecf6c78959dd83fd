#pragma once
// Private to the runner: the state of one pass of the line loop.
#include <workshop/wizardrunner.h>

namespace workshop {

struct WizardRunner::Pass {
    QString rest;        // the text still to read
    bool inCode = false; // inside the CODE{ block
    bool inForm = false; // inside a FORM{ page
    bool inNamedForm = false; // reading a named form into the store
    QString namedForm;   // its name and block text so far
    QString namedBlock;
    QString wholeScript; // the script as it began, for the re-run after Previous
    bool showMode = false;
    bool cancelled = false; // Cancel on a page: the output goes nowhere
    bool blockFound = false;
    QString restartText; // where a backward jump re-scans from
    QStringList includes; // files included so far, in order
    bool ended = false;  // the run ends (the end-of-run steps follow)
    bool editMode = false; // the run ended in edit mode (no end-of-run steps)
};

struct WizardRunner::Fragment {
    QString code;      // joined lines before "%>", then ":"
    QString after;     // the rest of the line after "%>"
    bool noOutput = false;
};

inline const QString &lineEnd()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

} // namespace workshop
