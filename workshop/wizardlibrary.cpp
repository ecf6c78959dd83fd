#include "wizardlibrary.h"

#include "blanks.h"
#include "librarychange.h"
#include "librarydamage.h"

#include <addin/codetext.h>
#include <runtime/app.h>
#include <save/atomicwrite.h>
#include <runtime/clipboard.h>
#include <runtime/ownlineends.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFileInfo>

#include <exception>

namespace workshop {

namespace {

constexpr int PointerDefault = 0;
const QChar WizardFileMark(1);
const QChar EntryParamsMark(3);


// The run's parameter text from the navigator's or SCRIPTRUN's hand-over.
QString paramsFor(const QString &st0, const QString &wizardParams)
{
    if (st0.startsWith(WizardFileMark) && !wizardParams.isEmpty())
        return wizardParams;
    if (wizardParams.startsWith(EntryParamsMark))
        return wizardParams.mid(1);
    return {};
}

// What another program did to the library since the workshop read it, as
// far as a save of an edited item is concerned.
enum class Change { ItemChanged, ItemGone, Cut, Other };

bool askOverwrite(const QString &text)
{
    return vb::MsgBoxWithCaptions(text, vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2,
                                  {QStringLiteral("&Overwrite"), QStringLiteral("Cancel")})
        == vb::vbOK;
}

// Asks before a save writes over what another program wrote into the library.
bool overwriteChanged(const QString &path, Change change, const QString &detail = {})
{
    const QString cancel = QStringLiteral("Cancel writes nothing.");
    const QString changed = QStringLiteral("The wizard library was changed on disk since the workshop read it");
    switch (change) {
    case Change::ItemChanged:
        return askOverwrite(changed
                            + QStringLiteral(", the item you edited included:\n\n%1\n\nOverwrite puts the item as you "
                                             "edited it in place of the one on disk and keeps the other changes; ")
                                  .arg(path)
                            + cancel);
    case Change::ItemGone:
        return askOverwrite(changed
                            + QStringLiteral(", and the item you edited, %2, is no longer in it:\n\n%1\n\nOverwrite "
                                             "adds the item again as you edited it, with its index entry, and keeps "
                                             "the other changes; ")
                                  .arg(path, detail)
                            + cancel);
    case Change::Cut:
        return askOverwrite(detail + QStringLiteral(":\n\n%1\n\nOverwrite replaces the file as it is now with the "
                                                    "library as the workshop read it, with your edit; ")
                                         .arg(path)
                            + cancel);
    case Change::Other:
        break;
    }
    return askOverwrite(changed
                        + QStringLiteral(":\n\n%1\n\nOverwrite writes over those changes with the library as the "
                                         "workshop has it, with your change; ")
                              .arg(path)
                        + cancel);
}

// How a library that lost its index or its end since it was read (`read`)
// stands now; "" when it did not.
QString cutShort(const QString &read, const QString &now, bool indexed)
{
    if (now.trimmed().isEmpty())
        return QStringLiteral("The wizard library is empty on disk now");
    if (now.size() < read.size() && read.startsWith(now))
        return QStringLiteral("The wizard library on disk was cut short since the workshop read it: it holds the "
                              "first %1 of the %2 characters read")
            .arg(now.size())
            .arg(read.size());
    if (!indexed)
        return QStringLiteral("The wizard library on disk holds no index lines now");
    return {};
}

// An edited item's text placed in the code part it is written into.
struct PlacedEdit {
    QString index;
    QString source;
    SourceSpan span; // of the text in `source`
};

PlacedEdit splicedInto(const QString &index, const QString &source, const SourceSpan &span, const QString &text)
{
    return {index, spliceItem(source, int(span.start) + 1, int(span.length), text), {span.start, text.size()}};
}

// The edited text of a span with its line ends: the lines that stand in the
// span as read (`was`) end as they did, typed and changed ones with the usual
// line end of the text it goes into.
QString endedLike(const QString &was, const QString &edited, const QString &into)
{
    return vb::withOwnLineEnds(was, edited, vb::lineEndOf(into));
}

// Where an edit goes when the file changed since it was read (`now`): into
// its item there when that item is as it was; else, after Overwrite, the item
// as edited in place of the one there, or added again with its index entry
// when it is gone; the library as read when the file lost its index or was
// cut short. Nothing after Cancel.
std::optional<PlacedEdit> placeInChanged(const QString &index, const QString &source, const SourceSpan &span,
                                         const QString &edited, const QString &now, const QString &path)
{
    const QString was = source.mid(span.start, span.length);
    const LibraryLoad load = parseLibrary(now);
    const bool indexed = load.titles.size() > 1;
    if (const QString cut = cutShort(index + source, now, indexed); !cut.isEmpty()) {
        if (!overwriteChanged(path, Change::Cut, cut))
            return std::nullopt;
        return splicedInto(index, source, span, endedLike(was, edited, index + source));
    }
    const QString text = endedLike(was, edited, now);
    if (const auto moved = spanInChangedSource(source, span, load.codeSource))
        return splicedInto(load.indexText, load.codeSource, *moved, text);
    const std::optional<QString> key = keyOfItemHolding(source, span);
    const bool gone = key && !itemIn(source, span, load.codeSource);
    if (!overwriteChanged(path, gone ? Change::ItemGone : Change::ItemChanged, key.value_or(QString())))
        return std::nullopt;
    const QString lineEnd = vb::lineEndOf(now);
    const auto replaced = itemReplacedIn(source, span, text, load.codeSource, lineEnd);
    if (!replaced)
        return splicedInto(index, source, span, endedLike(was, edited, index + source));
    const QString nowIndex = gone ? indexWithEntry(index, load.indexText, *key, lineEnd) : load.indexText;
    return PlacedEdit{nowIndex, replaced->code, replaced->span};
}

} // namespace

QString unreadableLibrary(const QString &error)
{
    return QStringLiteral("The wizard library cannot be read; it is left as it is.\r\n") + error;
}

WizardLibrary::WizardLibrary(QString appPath)
    : m_appPath(std::move(appPath))
{
}

QString WizardLibrary::libraryPath() const
{
    QString folder = m_appPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("LibCode.txt");
}

void WizardLibrary::setProjectFileName(std::function<QString()> fileName)
{
    m_projectFileName = std::move(fileName);
}

void WizardLibrary::setVBInst(vbide::VBE *vbe)
{
    m_vbInst = vbe;
    m_projectFileName = [vbe] { return addin::activeProjectFileName(vbe); };
}

QString WizardLibrary::projectFileName() const
{
    try {
        return m_projectFileName ? m_projectFileName() : QString();
    } catch (const std::exception &) {
        return {};
    }
}

// A library file that is a link out of the add-in's folder is not read
// through: it reads as unreadable, saying where it leads.
vb::FileRead WizardLibrary::readLibraryBytes() const
{
    if (const QString target = linkLeadingOut(); !target.isEmpty())
        return {{}, 75, QStringLiteral("it is a link to \"%1\", outside the add-in's folder").arg(target), {}};
    return vb::readRegularFile(libraryPath());
}

QStringList WizardLibrary::readLibraryLines() const
{
    const vb::FileRead read = readLibraryBytes();
    if (read.error != 0)
        return {}; // a missing or unreadable library is an empty one
    return vb::splitLines(libraryText(read.bytes));
}

WizardLibrary::FileText WizardLibrary::readFile() const
{
    const vb::FileRead read = readLibraryBytes();
    if (read.error == 53)
        return {};
    if (read.error != 0)
        return {{}, vb::errorText(75) + QStringLiteral(": cannot read \"") + vb::resolvePath(libraryPath())
                        + QStringLiteral("\" (") + read.reason + u')', {}};
    return {libraryText(read.bytes), {}, read.stamp, hasByteOrderMark(read.bytes)};
}

WizardLibrary::Changed WizardLibrary::changedSince(const FileText &asRead) const
{
    if (asRead.stamp.exists && !vb::changedSince(vb::resolvePath(libraryPath()), asRead.stamp))
        return {false, asRead};
    const FileText now = readFile();
    return {now.text != asRead.text, now};
}

bool WizardLibrary::changedOnDisk() const
{
    return changedSince({m_indexText + m_source, {}, m_stamp, m_byteOrderMark}).changed;
}

// The keys the favourite and pop-up lists of the add-in's folder start:
// items reached from there need no index entry.
QStringList WizardLibrary::keysListedElsewhere() const
{
    QStringList keys;
    QString folder = m_appPath;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    for (const char *name : {"FavrList.txt", "PopUpLst.txt"}) {
        const vb::FileRead read = vb::readRegularFile(folder + QLatin1String(name));
        if (read.error != 0)
            continue;
        for (const QString &line : vb::splitLines(vb::decode1252(read.bytes))) {
            const qsizetype open = line.indexOf(u'{');
            const qsizetype close = open < 0 ? -1 : line.indexOf(u'}', open);
            if (close > open + 1)
                keys << u'{' + vb::UCase(trimBlanks(line.mid(open + 1, close - open - 1))) + u'}';
        }
    }
    return keys;
}

QString WizardLibrary::damageReport() const
{
    LibraryDamage damage = damageOf(m_indexText, m_code, keysListedElsewhere());
    damage.controlChars = m_textDamage.controlChars;
    damage.fileChars = m_textDamage.fileChars;
    damage.noIndex = m_textDamage.noIndex;
    return damageMessage(damage, vb::resolvePath(libraryPath()));
}

QList<TitleEntry> WizardLibrary::LoadLibrary()
{
    if (m_loaded)
        return parseIndex(readLibraryLines());
    m_loaded = true;
    m_textDamage = {};
    m_code.clear();
    m_source.clear();
    m_indexText.clear();
    const FileText file = readFile();
    m_loadError = file.error;
    m_stamp = file.stamp;
    m_byteOrderMark = file.byteOrderMark;
    const QString &text = file.text;
    if (text.size() < 4)
        return {qbColorTitle()};
    LibraryLoad load = parseLibrary(text);
    notLibraryDamage(m_textDamage, text, load.titles.size() > 1);
    m_indexText = load.indexText;
    if (load.titles.size() > 1) {
        m_code = load.codeText;
        m_source = load.codeSource;
    }
    return load.titles;
}

std::optional<ItemBody> WizardLibrary::sourceOf(int start, int length) const
{
    const auto span = sourceSpanOf(m_code, m_source, start - 1, length);
    if (!span)
        return std::nullopt;
    return ItemBody{int(span->start) + 1, int(span->length), m_source.mid(span->start, span->length)};
}

std::optional<ItemBody> WizardLibrary::saveSourceSpan(int start, int length, const QString &edited)
{
    if (refusedLink())
        return std::nullopt;
    const Changed changed = changedSince({m_indexText + m_source, {}, m_stamp, m_byteOrderMark});
    const FileText &now = changed.now;
    if (!now.error.isEmpty()) {
        vb::MsgBox(unreadableLibrary(now.error), vb::vbExclamation);
        return std::nullopt;
    }
    const SourceSpan span{start - 1, length};
    const std::optional<PlacedEdit> placed =
        changed.changed
            ? placeInChanged(m_indexText, m_source, span, edited, now.text, vb::resolvePath(libraryPath()))
            : splicedInto(m_indexText, m_source, span, endedLike(m_source.mid(span.start, span.length), edited, now.text));
    if (!placed)
        return std::nullopt;
    const std::optional<vb::FileStamp> written = writeLibraryFile(placed->index + placed->source, now.byteOrderMark);
    if (!written)
        return std::nullopt;
    m_stamp = *written;
    m_byteOrderMark = now.byteOrderMark;
    m_indexText = placed->index;
    m_source = placed->source;
    m_code = normaliseCodePart(m_source);
    return ItemBody{int(placed->span.start) + 1, int(placed->span.length),
                    m_source.mid(placed->span.start, placed->span.length)};
}

bool WizardLibrary::SaveLibrary(const QString &text)
{
    if (refusedLink())
        return false;
    const FileText now = readFile();
    return writeLibraryFile(withLineEnds(text, vb::lineEndOf(now.text)), now.byteOrderMark).has_value();
}

bool WizardLibrary::SaveLibrary(const QString &text, const FileText &asRead, LineEnds lineEnds)
{
    if (refusedLink())
        return false;
    const Changed changed = changedSince(asRead);
    const FileText &now = changed.now;
    if (!now.error.isEmpty()) {
        vb::MsgBox(unreadableLibrary(now.error), vb::vbExclamation);
        return false;
    }
    if (changed.changed && !overwriteChanged(vb::resolvePath(libraryPath()), Change::Other))
        return false;
    const QString usual = vb::lineEndOf(now.text);
    const QString written = lineEnds == LineEnds::Kept ? text
                            : lineEnds == LineEnds::Own ? vb::withOwnLineEnds(asRead.text, text, usual)
                                                        : withLineEnds(text, usual);
    return writeLibraryFile(written, now.byteOrderMark).has_value();
}

QString WizardLibrary::linkLeadingOut() const
{
    const QFileInfo link(vb::resolvePath(libraryPath()));
    if (!link.isSymLink() || !link.exists())
        return {};
    const QString target = link.canonicalFilePath();
    const QString folder = QFileInfo(m_appPath).canonicalFilePath();
    return !folder.isEmpty() && target.startsWith(folder + u'/') ? QString() : target;
}

// A library file that is a link out of the add-in's folder is not written
// through: the user is told where it leads.
bool WizardLibrary::refusedLink() const
{
    const QString target = linkLeadingOut();
    if (target.isEmpty())
        return false;
    vb::MsgBox(QStringLiteral("The wizard library \"%1\" is a link to \"%2\", outside the add-in's folder; it is "
                              "not written.")
                   .arg(vb::resolvePath(libraryPath()), target),
               vb::vbExclamation);
    return true;
}

// The stamp of the file as written; nothing (the error was shown, the old
// file stays) when it could not be written.
std::optional<vb::FileStamp> WizardLibrary::writeLibraryFile(const QString &text, bool byteOrderMark)
{
    try {
        vb::FileBatch batch;
        const QByteArray mark = byteOrderMark ? QByteArray(ByteOrderMark) : QByteArray();
        batch.stage(vb::resolvePath(libraryPath()), mark + vb::encode1252(text));
        const vb::FileStamp stamp = batch.commit().front();
        try {
            vb::sayAfterwards(batch, libraryPath());
        } catch (const std::exception &error) {
            vb::MsgBox(vb::errorDescription(error)); // written all the same
        }
        return stamp;
    } catch (const std::exception &error) {
        vb::MsgBox(vb::errorDescription(error));
        return std::nullopt;
    }
}

QList<CommonConstant> WizardLibrary::commonConstants() const
{
    return commonConstantsOf(readLibraryLines());
}

QList<CommonConstant> WizardLibrary::commonConstantsForRun() const
{
    const vb::FileRead read = readLibraryBytes();
    if (read.error == 53)
        vb::raiseError(53, vb::errorText(53) + QStringLiteral(": ") + libraryPath());
    if (read.error != 0)
        vb::raiseError(75, vb::errorText(75) + QStringLiteral(": cannot read \"%1\" (%2)").arg(libraryPath(), read.reason));
    return commonConstantsOf(vb::splitLines(libraryText(read.bytes)));
}

QString WizardLibrary::ResolvePath(const QString &name) const
{
    return workshop::ResolvePath(name, PathContext{m_appPath, m_projectFileName, m_code});
}

QString WizardLibrary::Execute(const QString &st0, vbide::VBE *vbi1, ScriptRunner &runner)
{
    setVBInst(vbi1);
    return Execute(st0, runner);
}

QString WizardLibrary::Execute(const QString &st0In, ScriptRunner &runner)
{
    runner.prepareExecute();
    if (st0In.size() < 3)
        return {};
    runner.clearMenuText();
    m_loaded = false; // txtCode is overwritten below: the next load is a full one
    runner.setExitFlag(false);
    const QString st0 = trimBlanks(st0In);
    ItemLookup item;
    {
        vb::Screen::Hourglass hourglass;
        item = findItem(readLibraryLines(), st0);
    }
    if (item.found) {
        runner.setExitFlag(true);
        m_code = m_source = item.codeText;
    }
    return runFound(st0, item, runner);
}

QString WizardLibrary::runFound(const QString &st0, const ItemLookup &item, ScriptRunner &runner)
{
    try {
        QString script = item.scriptText;
        if (st0.startsWith(WizardFileMark)) {
            script = QStringLiteral("FILE:") + st0.mid(1) + crlf() + QLatin1Char('}') + crlf();
            m_code = m_source = item.codeText;
        }
        runner.setParams(paramsFor(st0, addin::sWizardParams));
        addin::sWizardParams.clear();
        if (script.size() <= 5)
            return {};
        runner.runScript(script);
        const QString output = runner.output();
        if (output.size() >= 2) {
            vb::Clipboard::Clear();
            vb::Clipboard::SetText(output);
            return GoodThing;
        }
        const QString menu = runner.menuText();
        return menu.size() > 5 ? menu : QString();
    } catch (const std::exception &error) {
        vb::Screen::setMousePointer(PointerDefault);
        vb::MsgBox(vb::errorDescription(error));
        return {};
    }
}

} // namespace workshop
