#include "librarydamage.h"

#include "blanks.h"
#include "libraryedit.h"
#include "libraryfile.h"
#include "libraryitems.h"

#include <runtime/strings.h>
#include <runtime/textfile.h>

#include <QHash>
#include <QSet>

namespace workshop {

namespace {

constexpr qsizetype MaxNamed = 12; // per kind; the rest are counted

const QLatin1String BlockWords[] = {QLatin1String("EXEC{"), QLatin1String("FORM{"), QLatin1String("CODE{"),
                                    QLatin1String("MENU{")};

bool opensBlock(const QString &line)
{
    const QString upper = vb::UCase(trimBlanks(line));
    for (const QLatin1String &word : BlockWords)
        if (upper.startsWith(word))
            return true;
    return false;
}

// A script or menu body (after its search line) with more blocks opened than
// lines beginning "}" close. Plain texts are not looked into.
bool cutShort(const QString &body)
{
    const QStringList lines = vb::splitLines(withoutFindLine(body));
    if (lines.isEmpty() || !opensBlock(lines.first()))
        return false;
    qsizetype open = 0;
    for (const QString &line : lines) {
        if (opensBlock(line))
            ++open;
        else if (trimBlanks(line).startsWith(u'}'))
            --open;
    }
    return open > 0;
}

QString named(const QString &caption, const QString &key)
{
    const QString c = trimBlanks(caption);
    return c.isEmpty() ? key : c + u' ' + key;
}

void appendList(QString &text, const QString &heading, const QStringList &items)
{
    if (items.isEmpty())
        return;
    text += crlf() + heading + crlf();
    for (qsizetype i = 0; i < items.size() && i < MaxNamed; ++i)
        text += QStringLiteral("    ") + items[i] + crlf();
    if (items.size() > MaxNamed)
        text += QStringLiteral("    and %1 more").arg(items.size() - MaxNamed) + crlf();
}

// Control characters that no text holds (tab, line ends, form feed and
// end-of-file are text).
qsizetype controlCharsOf(QStringView text)
{
    qsizetype control = 0;
    for (const QChar c : text)
        control += c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\x1a';
    return control;
}

// Binary data: control characters make up a twentieth of it or more.
bool isBinary(qsizetype control, qsizetype size)
{
    return control > 0 && control * 20 >= size;
}

} // namespace

// An index entry is placed when a line of the code part is its key, as
// findBody finds it; the key lines are gathered in one pass over the code.
LibraryDamage damageOf(const QString &indexText, const QString &codeText, const QStringList &listedElsewhere)
{
    LibraryDamage damage;
    QHash<QString, QString> captions; // key -> the caption of its first index entry
    QList<std::pair<QString, QString>> entries; // key, caption of each index entry
    for (const QString &line : vb::splitLines(indexText)) {
        const auto key = keyOfTitle(titleEntryOf(line).text);
        if (!key)
            continue;
        captions.insert(key->key, captionOfIndexLine(line)); // keeps the first
        entries.append({key->key, captionOfIndexLine(line)});
    }
    QSet<QString> keyLines;
    QHash<QString, int> items; // key -> its items
    QStringList order;         // the keys of items, each once, in file order
    QHash<QString, std::pair<qsizetype, qsizetype>> text; // key -> control characters and all of its items' lines
    QString item;              // the key of the item the line is in
    const QStringList lines = codeText.split(crlf());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'{') && i + 1 < lines.size())
            keyLines.insert(lines[i]);
        if (!isKeyLine(lines[i])) {
            if (!item.isEmpty()) {
                auto &[control, size] = text[item];
                control += controlCharsOf(lines[i]);
                size += lines[i].size() + 2;
            }
            continue;
        }
        item = lines[i];
        if (items[lines[i]]++ == 0)
            order << lines[i];
        QString body;
        for (qsizetype j = i + 1; j < lines.size() && !lines[j].startsWith(u'{'); ++j)
            body += lines[j] + crlf();
        if (cutShort(body))
            damage.cutShort << named(captions.value(lines[i]), lines[i]);
    }
    for (const auto &[key, caption] : entries)
        if (!keyLines.contains(key))
            damage.withoutBody << named(caption, key);
    const QSet<QString> elsewhere(listedElsewhere.begin(), listedElsewhere.end());
    for (const QString &key : order) {
        if (const int n = items.value(key); n > 1)
            damage.twice << named(captions.value(key), key) + QStringLiteral(" (%1 items)").arg(n);
        if (!captions.contains(key) && key != QLatin1String("{COMMON}") && !elsewhere.contains(key))
            damage.withoutEntry << key;
        if (const auto [control, size] = text.value(key); isBinary(control, size))
            damage.binaryItems << named(captions.value(key), key) + (control == 1 ? QStringLiteral(" (1 control character)")
                                                                                : QStringLiteral(" (%1 control characters)").arg(control));
    }
    return damage;
}

void notLibraryDamage(LibraryDamage &damage, const QString &fileText, bool indexed)
{
    const qsizetype control = controlCharsOf(fileText);
    damage.controlChars = isBinary(control, fileText.size()) ? control : 0;
    damage.fileChars = fileText.size();
    damage.noIndex = !indexed && fileText.size() >= 4 && !fileText.trimmed().isEmpty();
}

QString damageMessage(const LibraryDamage &damage, const QString &path)
{
    if (damage.isEmpty())
        return {};
    if (damage.controlChars > 0 || damage.noIndex) {
        QString text = QStringLiteral("The wizard library \"%1\" is damaged: it is no library the workshop can read.")
                           .arg(path);
        if (damage.controlChars > 0)
            text += crlf() + crlf()
                    + QStringLiteral("%1 of its %2 characters are control characters (NUL and the like): it is "
                                     "binary data, not text (written over by another program, or no library at all).")
                          .arg(damage.controlChars)
                          .arg(damage.fileChars);
        if (damage.noIndex)
            text += crlf() + crlf()
                    + QStringLiteral("No line at its start begins with \"+\": it has no index, so the tree lists "
                                     "none of its items.");
        return text + crlf() + crlf()
               + QStringLiteral("The file is left as it is; put a library file in its place, or mend it with "
                                "\"Edit Ruzuzi Didaze menu\".");
    }
    const bool notWhole = !damage.withoutBody.isEmpty() || !damage.cutShort.isEmpty() || !damage.binaryItems.isEmpty();
    QString text = (notWhole ? QStringLiteral("The wizard library \"%1\" holds items that cannot be shown whole:")
                             : QStringLiteral("The wizard library \"%1\" holds items that the index does not reach "
                                              "one by one:"))
                       .arg(path)
                   + crlf();
    appendList(text, QStringLiteral("Listed, but no key line of theirs is in the file (no body):"), damage.withoutBody);
    appendList(text, QStringLiteral("Cut short (a block without its closing \"}\"):"), damage.cutShort);
    appendList(text, QStringLiteral("More than one item of one key (only the first is shown, edited and run):"),
               damage.twice);
    appendList(text, QStringLiteral("Items that no index entry lists (not in the tree):"), damage.withoutEntry);
    appendList(text, QStringLiteral("Holding binary data, not text (NUL and other control characters, written "
                                    "into them by another program):"),
               damage.binaryItems);
    return text + crlf() + QStringLiteral("The file is left as it is; \"Edit Ruzuzi Didaze menu\" mends it.");
}

} // namespace workshop
