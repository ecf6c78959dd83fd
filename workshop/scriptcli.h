#pragma once
// tolvan-script, the headless wizard runner:
//   tolvan-script [--project FILE [--select [PROJECT.]COMPONENT]] [--home DIR] [--answers FILE]
//                 [--log FILE] [--save] [--pages-on-screen] (SCRIPT | --key KEY)
//   tolvan-script --help
// Runs a wizard file (or a library item) as Execute runs it, with the add-in
// folder --home names, else the one TOLVAN_ADDIN names, else the first that
// exists of the application's own places (App::PathCandidates). --key names an
// item by its whole key, braces optional, in any case; one naming none exits 2. Every prompt is
// answered from the answers file, one line per prompt in order (OK, Cancel,
// Yes, No, Edit, or TEXT:value); with no answer left it answers Cancel (a box
// that offers OK alone gives OK, and is logged so).
// A dialog page takes the SET: lines that come next (SET:NAME=value sets the
// control the script named NAME, one with events too: a text, a check or
// option box True/False (any case) or 1/0, the item or line of a list or
// combo; a value the page cannot take is reported), then one PAGE: line that
// presses a button (PAGE:Next,
// PAGE:Previous, PAGE:Cancel, or PAGE:NAME for a page button). A page still
// up after the press (Next refused by a required-text message) takes the
// next SET: and PAGE: lines the same way. A page with no PAGE: line is
// cancelled, or, with --pages-on-screen, left to the user.
// stdout gets exactly the text the run put on the clipboard, or the menu
// definition it returned; the log gets one line per prompt. A run that a
// script error ended (the error box answered Cancel), or that was stopped,
// saves nothing and exits 1 or 130; so does a save that Ctrl+C stops before it
// replaces any file (130). A Ctrl+C while the files are replaced waits until every
// file holds its new text: the run exits 0 and says so. --save asks before it saves lines with
// characters Windows-1252 cannot hold, as the IDE does; not answered OK, it
// saves nothing and exits 1.
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace workshop {

enum ScriptCliExit {
    ScriptCliRan = 0,
    ScriptCliFailed = 1, // a file could not be read or saved, or a script error ended the run
    ScriptCliBadArguments = 2, // the command line is wrong: an option, or a file or folder it names
    ScriptCliStopped = 130, // Ctrl+C (or Escape on a page on the screen) stopped the run or the save: nothing saved
};

// Tells whether Ctrl+C came (the program's signal handler sets what it reads).
using InterruptCheck = std::function<bool()>;
// What the stop from outside that came is called in messages ("SIGTERM"); without one,
// or when it gives "", Ctrl+C.
using InterruptName = std::function<QString()>;

struct ScriptCliOptions {
    QString project;
    QString select;  // the component selected in the IDE during the run ("Me"), [PROJECT.]COMPONENT
    QString home;    // "" = the one homeVariable names, else the first of App::PathCandidates()
    QString homeVariable; // TOLVAN_ADDIN (scriptCliMain reads it)
    QString answers; // "" = none
    QString log;     // "" = the error stream
    bool save = false;
    bool pagesOnScreen = false;
    bool help = false; // --help: print the usage and run nothing
    QString script;
    QString key;
};

// The options of an argument list (without the program name); nothing with
// `error` set when they are bad.
std::optional<ScriptCliOptions> parseScriptCli(const QStringList &args, QString &error);

// Runs with the options; `out` takes the clipboard text or menu, `err`
// messages and (without --log) the prompt log. Returns the exit code.
int runScriptCli(const ScriptCliOptions &options, QIODevice &out, QIODevice &err,
                 const InterruptCheck &interrupted = {}, const InterruptName &interruptName = {});

// Parses and runs (TOLVAN_ADDIN read from the environment); the usage goes to
// `err` for bad arguments.
int scriptCliMain(const QStringList &args, QIODevice &out, QIODevice &err,
                  const InterruptCheck &interrupted = {}, const InterruptName &interruptName = {});

// A text as one log field: line breaks as \n, tabs as \t.
QString logField(const QString &text);

} // namespace workshop
