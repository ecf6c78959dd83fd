#pragma once
// Private to the runner: the state of one pass of the line loop.
#include <workshop/wizardrunner.h>

#include <QHash>

#include <vector>

namespace workshop {

inline const QString &lineEnd()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// The text still to read: a stack of texts, each with a read position. An
// include puts its text on top, so what remains under it is never copied;
// copies (a restart point) share the characters.
class RestText {
public:
    RestText() = default;
    RestText(QString text) { push(std::move(text)); } // a text converts as it stands

    // Puts a text in front of what remains.
    void push(QString text)
    {
        if (text.isEmpty())
            return;
        Segment s;
        s.lastLiteralEnd = text.lastIndexOf(QLatin1String("]]"));
        s.text = std::move(text);
        m_segments.push_back(std::move(s));
    }

    // The next line without its CR LF; false (nothing read) when no CR LF is left.
    bool takeLine(QString &line);

    // Whether "]]" stands anywhere in what remains.
    bool holdsLiteralEnd() const
    {
        for (const Segment &s : m_segments)
            if (s.lastLiteralEnd >= s.pos)
                return true;
        return false;
    }

    // The first n characters of what remains.
    QString left(qsizetype n) const
    {
        QString out;
        for (auto s = m_segments.rbegin(); s != m_segments.rend() && out.size() < n; ++s)
            out += QStringView(s->text).sliced(s->pos).left(n - out.size());
        return out;
    }

private:
    struct Segment {
        QString text;
        qsizetype pos = 0;
        qsizetype lastLiteralEnd = -1; // where the last "]]" starts
    };
    std::vector<Segment> m_segments; // the last is read first
};

inline bool RestText::takeLine(QString &line)
{
    QString carried; // a text that ends without CR LF runs on into the one under it
    for (auto s = m_segments.rbegin(); s != m_segments.rend(); ++s) {
        const qsizetype end = s->text.indexOf(lineEnd(), s->pos);
        if (end < 0) {
            carried += QStringView(s->text).sliced(s->pos);
            continue;
        }
        line = carried + QStringView(s->text).sliced(s->pos, end - s->pos);
        s->pos = end + lineEnd().size();
        // Texts read to their end (and the ones carried over) leave the stack.
        qsizetype keep = m_segments.size() - (s - m_segments.rbegin());
        if (s->pos == s->text.size())
            --keep;
        m_segments.resize(keep);
        return true;
    }
    return false;
}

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
    bool stopped = false; // the user stopped the run
    bool unread = false;  // the run failed before it read the script
    RestText restartText; // where a backward jump re-scans from
    QStringList includes; // files included so far, in order
    struct Included {
        QString text;  // as read
        QString lines; // as the runner reads it
    };
    QHash<QString, Included> included; // the last read of each file included
    bool ended = false;  // the run ends (the end-of-run steps follow)
    bool editMode = false; // the run ended in edit mode (no end-of-run steps)
};

struct WizardRunner::Fragment {
    QString code;      // joined lines before "%>", then ":"
    QString after;     // the rest of the line after "%>"
    bool noOutput = false;
};

} // namespace workshop
