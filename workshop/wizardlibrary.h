#pragma once
// The workshop's library side: loading "LibCode.txt" for the title tree,
// saving it, resolving path expressions and running one item or wizard file.
// The window (frmLib) owns one and fills its title tree from LoadLibrary.
#include <workshop/librarydamage.h>
#include <workshop/libraryfile.h>
#include <workshop/libraryitems.h>
#include <workshop/pathexpr.h>
#include <workshop/scriptrunner.h>

#include <save/filestamp.h>
#include <runtime/textfile.h>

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

// The library file's whole text, or why the file cannot be read; a missing
// file reads as empty, with no error. The stamp tells later whether another
// program has written the file since.
struct LibraryFileText {
    QString text; // without a byte-order mark
    QString error;
    vb::FileStamp stamp;
    bool byteOrderMark = false; // the file begins with one
};

class WizardLibrary {
public:
    // `appPath` is the add-in's folder (App.Path).
    explicit WizardLibrary(QString appPath);

    QString appPath() const { return m_appPath; }
    QString libraryPath() const; // appPath/LibCode.txt
    using FileText = LibraryFileText;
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
    // Writes the whole library atomically, with the line ends and the
    // byte-order mark the file has now; on failure the old file stays and
    // the error's description is shown. Returns whether it was written.
    bool SaveLibrary(const QString &text);
    // The same over the file as it was read (`asRead`): when another program
    // has changed it since, the user chooses Overwrite or Cancel first; a
    // file that cannot be read now is not written (the user is told why).
    // With LineEnds::Kept the text is written as it stands (a text made from
    // the file's own, whose line ends are the file's); with LineEnds::Own the
    // lines that stand in `asRead` too keep the line ends they had there and
    // the others take the file's usual one (a text the user edited).
    enum class LineEnds { Converted, Kept, Own };
    bool SaveLibrary(const QString &text, const FileText &asRead, LineEnds lineEnds = LineEnds::Converted);
    // Where the library file leads when it is a link out of the add-in's
    // folder; "" when it is none. Such a file is neither read (it reads as
    // unreadable, naming where it leads) nor written: every save says where
    // it leads and writes nothing.
    QString linkLeadingOut() const;
    // The library file's lines; none when it is missing or cannot be read.
    QStringList readLibraryLines() const;
    // Another program has written the file since the last full load or save.
    bool changedOnDisk() const;
    // What the last full load could not place, as the user is told of it; "".
    QString damageReport() const;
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
    // The index lines as the file held them at the last full load or item save.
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
    // replaced by `text`, its lines ended as the file ends them now; txtCode
    // follows. When another program has changed the file since it was loaded
    // or saved here, the span goes into the file as it is now if the item
    // holding it is unchanged there; else the user chooses Overwrite (the
    // item as edited here in place of the one there, the rest of the file as
    // it is now) or Cancel. Gives where the text now lies in codeSource
    // (1-based start, length); nothing when nothing was written (a failed
    // write was shown, or Cancel).
    std::optional<ItemBody> saveSourceSpan(int start, int length, const QString &text);

private:
    // The file now, when it is no longer the one read as `asRead`.
    struct Changed {
        bool changed = false;
        FileText now;
    };
    Changed changedSince(const FileText &asRead) const;
    bool refusedLink() const;
    vb::FileRead readLibraryBytes() const;
    QStringList keysListedElsewhere() const;
    std::optional<vb::FileStamp> writeLibraryFile(const QString &text, bool byteOrderMark);
    QString runFound(const QString &st0, const ItemLookup &item, ScriptRunner &runner);

    QString m_appPath;
    std::function<QString()> m_projectFileName;
    vbide::VBE *m_vbInst = nullptr;
    bool m_loaded = false;
    QString m_indexText;
    QString m_code;   // txtCode
    QString m_source; // the code part as the file holds it
    QString m_loadError;
    LibraryDamage m_textDamage; // the last full load's file as no library (binary data, no index)
    vb::FileStamp m_stamp; // the file as last loaded in full or saved by saveSourceSpan
    bool m_byteOrderMark = false; // the same file began with one
};

} // namespace workshop
