// The text built-ins: VB's string functions with VB's own rules, the code text
// services and SORT(.

#include "engine.h"
#include "library.h"
#include "records.h"

#include <forms/controls.h>
#include <runtime/conversions.h>
#include <runtime/format.h>
#include <runtime/strings.h>
#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <algorithm>
#include <vector>

namespace script {

namespace {

using Result = std::optional<QString>;

// A whole number as the run-time converts it (halves to even; raises when it is none).
int whole(const QString &text)
{
    return vb::CLng(vb::Variant(text));
}

// A list-form function the run-time refused: its arguments with their separators.
QString refused(const QStringList &args)
{
    return args.join(kValueSep);
}

// Applies a list-form function; an argument the run-time refuses gives the arguments back.
template <class F>
Result listForm(const QStringList &args, F f)
{
    try {
        return f();
    } catch (const std::exception &) {
        return refused(args);
    }
}

// A count, start or length the run-time refuses (below its range, or no
// number at all) is a script error naming the function, as VB raises its
// error 5 or 13 there; the value is empty.
template <class F>
Result raising(Engine &e, const char *name, F f)
{
    try {
        return f();
    } catch (const vb::VbError &error) {
        e.ShowScriptError(QLatin1String(name) + QStringLiteral(": ") + error.description());
        return QString();
    }
}

Result leftRight(Engine &e, const QStringList &a, bool left)
{
    if (a.size() != 2)
        return std::nullopt;
    return raising(e, left ? "LEFT" : "RIGHT",
                   [&] { return left ? vb::Left(a[0], whole(a[1])) : vb::Right(a[0], whole(a[1])); });
}

Result mid(Engine &e, const QStringList &a)
{
    return raising(e, "MID", [&] {
        return a.size() == 2 ? vb::Mid(a[0], whole(a[1])) : vb::Mid(a[0], whole(a[1]), whole(a[2]));
    });
}

Result inStr(Engine &e, const QStringList &a)
{
    return raising(e, "INSTR", [&] {
        const int at = a.size() == 2 ? vb::InStr(1, a[0], a[1]) : vb::InStr(whole(a[0]), a[1], a[2]);
        return QString::number(at);
    });
}

Result inStrRev(Engine &e, const QStringList &a)
{
    return raising(e, "INSTRREV", [&] {
        const int start = a.size() == 3 ? whole(a[2]) : -1;
        return QString::number(vb::InStrRev(a[0], a[1], start));
    });
}

Result strComp(const QStringList &a)
{
    return listForm(a, [&] {
        const bool text = a.size() == 3 && whole(a[2]) == 1;
        return QString::number(vb::StrComp(a[0], a[1], text ? vb::Compare::Text : vb::Compare::Binary));
    });
}

Result replace(const QStringList &a)
{
    if (a.size() != 3)
        return std::nullopt;
    return vb::Replace(a[0], a[1], a[2]);
}

QString chr(const QString &code) { return vb::Chr(whole(code)); }
QString asc(const QString &text) { return QString::number(vb::Asc(text)); }
QString len(const QString &text) { return QString::number(text.size()); }
QString oemToChar(const QString &text) { return vb::OemToChar(text); }
QString vbStr(const QString &text) { return BuildVbString(text, false); }
QString vbSql(const QString &text) { return BuildVbString(text, true); }

// The entry of one SORT( line: its key, Chr(2) and the line; the line when it has no key.
QString sortEntry(const QString &line, const QString &keyword)
{
    if (keyword.isEmpty())
        return line;
    const QString upper = vb::UCase(line);
    for (qsizetype at = upper.indexOf(keyword); at >= 0; at = upper.indexOf(keyword, at + 1)) {
        if (at > 0 && upper[at - 1] != u' ' && upper[at - 1] != u',')
            continue;
        QString key = line.mid(at + keyword.size());
        const qsizetype blank = key.indexOf(u' ');
        const qsizetype comma = key.indexOf(u',');
        if (blank >= 1)
            key.truncate(blank);
        else if (comma >= 1)
            key.truncate(comma);
        if (vb::IsNumeric(vb::Variant(key)))
            key = vb::Format(vb::Variant(vb::CDbl(vb::Variant(key))), QStringLiteral("0000000"));
        return key + kValueSep + line;
    }
    return line;
}

} // namespace

QString SortLines(const QString &args)
{
    const QString lines = args.section(kValueSep, 0, 0);
    const QString order = args.section(kValueSep, 1, 1);
    const QString keyword = vb::UCase(args.section(kValueSep, 2));
    const bool descending = vb::UCase(order.left(3)) == QLatin1String("DES");
    std::vector<std::pair<QString, QString>> entries; // sort key, entry
    for (const QString &line : QString(lines + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"))) {
        QString entry = sortEntry(line, keyword);
        if (!entry.isEmpty())
            entries.emplace_back(forms::listSortKey(entry), std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (descending)
        std::reverse(entries.begin(), entries.end());
    QString out;
    for (const auto &[key, entry] : entries) {
        const qsizetype sep = entry.indexOf(kValueSep);
        out += (sep >= 0 ? entry.mid(sep + 1) : entry) + QStringLiteral("\r\n");
    }
    return out;
}

void registerTextBuiltins(Engine &e)
{
    registerOneText(e, "LEN(", len);
    registerOneText(e, "TRIM(", vb::Trim);
    registerOneText(e, "LTRIM(", vb::LTrim);
    registerOneText(e, "RTRIM(", vb::RTrim);
    registerOneText(e, "UCASE(", vb::UCase);
    registerOneText(e, "ASC(", asc);
    registerOneText(e, "CHR(", chr);
    registerOneText(e, "OEMTOCHAR(", oemToChar);
    registerOneText(e, "CLST(", ConvertLinesToList);
    registerOneText(e, "SORT(", SortLines);
    registerOneText(e, "COMMENT(", CommentLines);
    registerOneText(e, "VBSTR(", vbStr);
    registerOneText(e, "VBSQL(", vbSql);
    registerOneText(e, "UNVBSTR(", ParseVbString);
    const auto list = [&e](const char *name, Result (*f)(const QStringList &)) {
        e.registerBuiltin(QLatin1String(name), ArgForm::List, [f](Engine &, const QStringList &a) { return f(a); });
    };
    e.registerBuiltin(QStringLiteral("SPACE("), ArgForm::One, [](Engine &engine, const QStringList &a) {
        return raising(engine, "SPACE", [&] { return vb::Space(whole(a.value(0))); });
    });
    const auto counted = [&e](const char *name, Result (*f)(Engine &, const QStringList &)) {
        e.registerBuiltin(QLatin1String(name), ArgForm::List, f);
    };
    counted("LEFT(", [](Engine &engine, const QStringList &a) { return leftRight(engine, a, true); });
    counted("RIGHT(", [](Engine &engine, const QStringList &a) { return leftRight(engine, a, false); });
    counted("MID(", mid);
    counted("INSTR(", inStr);
    counted("INSTRREV(", inStrRev);
    list("STRCOMP(", strComp);
    list("REPLACE(", replace);
}

} // namespace script
