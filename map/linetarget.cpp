#include "linetarget.h"

#include <runtime/strings.h>
#include <vbide/codemodule.h>

#include <QRegularExpression>

namespace map {

using vb::InStr;
using vb::Mid;
using vb::Trim;

namespace {

// The code text of a locator line: after "(n!)", after a "( X )" part and
// after a "[ On  proc  ]" part.
QString locatorCode(QString text)
{
    if (const int paren = InStr(text, QStringLiteral(")")); paren > 0)
        text = Trim(Mid(text, paren + 1));
    if (const int on = InStr(text, QStringLiteral("  ] ")); on >= 3)
        text = Trim(Mid(text, on + 3));
    return text;
}

} // namespace

LineTarget readTreeLine(const QString &s)
{
    static const QRegularExpression locator(QStringLiteral("^\\((-?\\d{1,9})!\\)"));
    static const QRegularExpression numbered(QStringLiteral("^\\((\\d{1,9})\\)"));
    LineTarget target;
    if (const auto m = locator.match(s); m.hasMatch()) {
        target.kind = LineKind::Locator;
        target.number = m.captured(1).toInt();
        target.code = locatorCode(s.mid(m.capturedLength()));
        return target;
    }
    const auto m = numbered.match(s);
    if (!m.hasMatch())
        return target;
    const QString rest = s.mid(m.capturedLength());
    target.number = m.captured(1).toInt();
    if (rest.startsWith(QStringLiteral("File:  "))) {
        target.kind = LineKind::FileLine;
        return target;
    }
    const int colon = InStr(rest, QStringLiteral(" : "));
    if (colon < 2)
        return {};
    target.kind = LineKind::UseLine;
    target.module = rest.left(colon - 1);
    target.code = Trim(Mid(rest, colon + 3));
    return target;
}

TreeJump jumpOfTreeLine(const std::function<QString(int)> &listLine, int sel)
{
    if (sel < 2)
        return {};
    const LineTarget target = readTreeLine(listLine(sel));
    switch (target.kind) {
    case LineKind::Locator: {
        if (target.number < 1)
            return {};
        // The component is named by the nearest header above.
        QString name;
        for (int i = sel - 1; i >= 2 && name.isEmpty(); --i)
            name = headerName(listLine(i));
        if (name.isEmpty())
            return {};
        return {JumpKind::Code, name, 0, target.number, target.code};
    }
    case LineKind::FileLine:
        return {JumpKind::Designer, {}, target.number, 0, {}};
    case LineKind::UseLine:
        return {JumpKind::Code, target.module, 0, target.number, target.code};
    case LineKind::Other:
        break;
    }
    return {JumpKind::Caller, {}, 0, 0, {}};
}

QString headerName(const QString &s)
{
    static const QString header = QStringLiteral("(0!)");
    if (!s.startsWith(header) || s.startsWith(QStringLiteral("(0!)Used in ")))
        return {};
    return s.mid(header.size());
}

int RelocateLine(const vbide::CodeModule &cm, int startLine, const QString &text)
{
    QString t = Trim(text);
    if (const int p = InStr(t, QStringLiteral(":    ")); p > 0) {
        const QString rest = Mid(t, p + 5);
        if (Mid(rest, 4, 3) == QStringLiteral("   "))
            t = Mid(rest, 7);
        else if (InStr(t, QStringLiteral(" ")) > p)
            t = rest;
    }
    if (const int q = InStr(t, QString(10, u' ') + QStringLiteral(" +|")); q > 0)
        t = t.left(q);
    t = Trim(t);
    try {
        const int last = std::min(cm.CountOfLines(), startLine + 200);
        for (int line = std::max(1, startLine); line <= last; ++line)
            if (Trim(cm.Lines(line, 1)) == t)
                return line;
        const int first = std::max(1, startLine - 201);
        for (int line = std::min(startLine - 1, cm.CountOfLines()); line >= first; --line)
            if (Trim(cm.Lines(line, 1)) == t)
                return line;
    } catch (const std::exception &) {
        return startLine;
    }
    return 0;
}

} // namespace map
