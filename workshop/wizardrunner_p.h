#pragma once
// Private to the runner: the state of one pass of the line loop.
#include <workshop/wizardrunner.h>

namespace workshop {

inline const QString &lineEnd()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// The text still to read: a text and a read position. Copies (a restart
// point) share the characters, and reading a line only moves the position,
// so neither copies what remains.
class RestText {
public:
    RestText() = default;
    RestText(QString text) : m_text(std::move(text)) {} // a text converts as it stands

    QStringView view() const { return QStringView(m_text).sliced(m_pos); }

    // The next line without its CR LF; false (nothing read) when no CR LF is left.
    bool takeLine(QString &line)
    {
        const qsizetype end = m_text.indexOf(lineEnd(), m_pos);
        if (end < 0)
            return false;
        line = m_text.sliced(m_pos, end - m_pos);
        m_pos = end + lineEnd().size();
        return true;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

struct WizardRunner::Pass {
    RestText rest;       // the text still to read
    bool inCode = false; // inside the CODE{ block
    bool inForm = false; // inside a FORM{ page
    bool inNamedForm = false; // reading a named form into the store
    QString namedForm;   // its name and block text so far
    QString namedBlock;
    QString wholeScript; // the script as it began, for the re-run after Previous
    bool showMode = false;
    bool cancelled = false; // Cancel on a page: the output goes nowhere
    bool blockFound = false;
    RestText restartText; // where a backward jump re-scans from
    QStringList includes; // files included so far, in order
    bool ended = false;  // the run ends (the end-of-run steps follow)
    bool editMode = false; // the run ended in edit mode (no end-of-run steps)
};

struct WizardRunner::Fragment {
    QString code;      // joined lines before "%>", then ":"
    QString after;     // the rest of the line after "%>"
    bool noOutput = false;
};

} // namespace workshop
