#include <runtime/ownlineends.h>

#include <gtest/gtest.h>

using vb::withOwnLineEnds;

namespace {

TEST(OwnLineEnds, LinesThatStandKeepTheirEnds)
{
    const QString lf = QStringLiteral("\n");
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        const char *what;
        QString original;
        QString edited;
        QString usual;
        QString want;
    };
    const Case cases[] = {
        {"nothing changed", "a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd", crlf, "a\rb\nc\r\nd"},
        {"one line changed", "a\rb\nc\r\n", "a\r\nB\r\nc\r\n", lf, "a\rB\nc\r\n"},
        {"a line typed between", "a\rb\r", "a\r\nnew\r\nb\r\n", lf, "a\rnew\nb\r"},
        {"a line removed", "a\rb\nc\r", "a\r\nc\r\n", crlf, "a\rc\r"},
        {"edits at two places keep the lines between", "a\rb\nc\rd\ne\r", "A\r\nb\r\nc\r\nD\r\ne\r\n", lf,
         "A\nb\nc\rD\ne\r"},
        {"the same text twice", "x\rx\ny\r", "x\r\nz\r\nx\r\ny\r\n", lf, "x\rz\nx\ny\r"},
        {"the last line without an end stays so", "a\rb", "a\r\nb", crlf, "a\rb"},
        {"the former last line gets one when a line follows", "a\rb", "a\r\nb\r\nc", lf, "a\rb\nc"},
        {"an empty original", "", "a\r\nb\r\n", lf, "a\nb\n"},
        {"an emptied text", "a\rb\n", "", crlf, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withOwnLineEnds(c.original, c.edited, c.usual), c.want);
    }
}

} // namespace
