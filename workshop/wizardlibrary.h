#pragma once
// The workshop's library side: loading "LibCode.txt" for the title tree,
// saving it, resolving path expressions and running one item or wizard file.
// The window (frmLib) owns one and fills its title tree from LoadLibrary.
#include <workshop/libraryfile.h>
#include <workshop/libraryitems.h>
#include <workshop/pathexpr.h>
#include <workshop/scriptrunner.h>

#include <QString>
#include <functional>

namespace vbide {
class VBE;
}

namespace workshop {

inline const QString GoodThing = QStringLiteral("Good thing");

// What the workshop says of a library file that exists but cannot be read
// (`error`: why); such a file is never written over.
QString unreadableLibrary(const QString &error);

class WizardLibrary {
public:
    // `appPath` is the add-in's folder (App.Path).
    explicit WizardLibrary(QString appPath);

    QString appPath() const { return m_appPath; }
    QString libraryPath() const; // appPath/LibCode.txt
    // The library file's whole text, or why the file cannot be read; a
    // missing file reads as empty, with no error.
    struct FileText {
        QString text;
        QString error;
    };
    FileText readFile() const;
    // Why the last full load found the file unreadable; "" when it was read
    // or is missing.
    QString loadError() const { return m_loadError; }

    // The active project's file name (VBInst.ActiveVBProject.FileName); the
    // function may throw when there is no active project.
    void setProjectFileName(std::function<QString()> fileName);
    // Keeps the IDE object (VBInst) for "$APPPATH" expressions.
    void setVBInst(vbide::VBE *vbe);
    vbide::VBE *VBInst() const { return m_vbInst; }
    // The active project's file name; "" when there is none or it is unsaved.
    QString projectFileName() const;

    // Title tree entries; a full load while !bLoaded(), else the index only.
    QList<TitleEntry> LoadLibrary();
    // Writes the whole library atomically; on failure the old file stays and
    // the error's description is shown. Returns whether it was written.
    bool SaveLibrary(const QString &text);
    QString ResolvePath(const QString &name) const;
    // The {COMMON} constants of the library file as the runner reads them;
    // none when the file is missing or unreadable.
    QList<CommonConstant> commonConstants() const;
    // The same for a run, which cannot go on without its library: raises
    // 53 (naming the file) when it is missing, 75 when it cannot be read.
    QList<CommonConstant> commonConstantsForRun() const;

    // Runs the item of key `st0` ("{KEY}"), or Chr(1) & a wizard file's path,
    // through `runner`; returns "Good thing" (output now on the clipboard),
    // a "MENU{" definition, or "".
    QString Execute(const QString &st0, ScriptRunner &runner);
    QString Execute(const QString &st0, vbide::VBE *vbi1, ScriptRunner &runner);

    bool bLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    QString sIndexText() const { return m_indexText; }
    // The normalised code part (lines trimmed, key lines "{KEY}"): what keys
    // are looked up and bodies shown from.
    QString txtCode() const { return m_code; }
    // The code part as the file holds it, line for line with txtCode: what
    // is edited, run and written back, so no line loses its indentation.
    QString codeSource() const { return m_source; }
    // The lines of a span of txtCode (1-based start, length) as the file
    // holds them: their 1-based start and length in codeSource and the text.
    std::optional<ItemBody> sourceOf(int start, int length) const;
    // Writes the library with a span of codeSource (1-based start, length)
    // replaced by `text`; txtCode follows. False when the write failed (the
    // error was shown) and nothing changed.
    bool saveSourceSpan(int start, int length, const QString &text);

private:
    QStringList readLibraryLines() const;
    QString runFound(const QString &st0, const ItemLookup &item, ScriptRunner &runner);

    QString m_appPath;
    std::function<QString()> m_projectFileName;
    vbide::VBE *m_vbInst = nullptr;
    bool m_loaded = false;
    QString m_indexText;
    QString m_code;   // txtCode
    QString m_source; // the code part as the file holds it
    QString m_loadError;
};

} // namespace workshop
