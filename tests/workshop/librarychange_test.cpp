// An edited item's place in a library code part that another program changed.
#include <workshop/librarychange.h>

#include <gtest/gtest.h>

using workshop::SourceSpan;
using workshop::spanInChangedSource;

namespace {

const QString Before = QStringLiteral("\r\n{A}\r\na text\r\n{B}\r\nFind:b\r\n  b one\r\n  b two\r\n{C}\r\nc text");

// The span of a text inside a code part, found by its text.
SourceSpan spanOf(const QString &code, const QString &text)
{
    return {code.indexOf(text), text.size()};
}

} // namespace

TEST(SpanInChangedSource, FollowsItsItemOrGivesUp)
{
    const SourceSpan b = spanOf(Before, "  b one\r\n  b two"); // B's text after its FIND: line
    struct Case {
        const char *what;
        QString now;
        std::optional<QString> at; // the text before the span in `now`; nothing when it gives up
    };
    const Case cases[] = {
        {"unchanged", Before, "Find:b\r\n"},
        {"an item above grew", QString(Before).replace("a text", "a text\r\nmore a"), "Find:b\r\n"},
        {"items above and below changed",
         QString(Before).replace("{A}\r\na text", "{Z}\r\nz\r\n{A}\r\na").replace("c text", "c\r\nd"), "Find:b\r\n"},
        {"the item's key line written otherwise", QString(Before).replace("{B}", " {b} "), std::nullopt},
        {"the item's own line changed", QString(Before).replace("b two", "b 2"), std::nullopt},
        {"the item's search line changed", QString(Before).replace("Find:b", "Find:bb"), std::nullopt},
        {"a line added at the item's end", QString(Before).replace("b two", "b two\r\nb three"), std::nullopt},
        {"the item gone", QString(Before).replace("{B}", "{D}"), std::nullopt},
        {"the next item gone: the text runs on", QString(Before).replace("{C}\r\n", ""), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto span = spanInChangedSource(Before, b, c.now);
        ASSERT_EQ(span.has_value(), c.at.has_value());
        if (!span)
            continue;
        EXPECT_EQ(c.now.mid(span->start, span->length), "  b one\r\n  b two");
        EXPECT_TRUE(c.now.left(span->start).endsWith(*c.at));
    }
}

TEST(SpanInChangedSource, TheLastItemAndANameTwice)
{
    // The last item, to the end of a text without a final line end.
    const SourceSpan c = spanOf(Before, "c text");
    const QString grown = QString(Before).replace("a text", "a\r\nb");
    const QString now = grown + "\r\n{D}\r\nd";
    const auto last = spanInChangedSource(Before, c, now);
    ASSERT_TRUE(last);
    EXPECT_EQ(now.mid(last->start, last->length), "c text");

    // The second of two items of one name stays the second.
    const QString twice = QStringLiteral("\r\n{K}\r\nfirst\r\n{K}\r\nsecond");
    const QString moved = "\r\n{X}\r\nx" + twice;
    const auto second = spanInChangedSource(twice, spanOf(twice, "second"), moved);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->start, moved.indexOf("second"));
}

// Overwrite after a conflict: the item as edited goes in place of the one on
// disk, and what the other program changed elsewhere stays.
TEST(ItemReplacedIn, PutsTheEditedItemInPlaceOfTheirs)
{
    struct Case {
        const char *what;
        QString spanText; // in Before
        QString now;
        QString lineEnd;
        QString text; // as the caller passes it: its line ends already the file's
        QString want;
    };
    const Case cases[] = {
        {"their item and others changed", "  b one\r\n  b two",
         QString(Before).replace("a text", "a 2").replace("b two", "their b").replace("c text", "c 2"), "\r\n", "  mine",
         "\r\n{A}\r\na 2\r\n{B}\r\nFind:b\r\n  mine\r\n{C}\r\nc 2"},
        {"their item grew", "  b one\r\n  b two", QString(Before).replace("b two", "b two\r\nb three"), "\r\n",
         "  mine\r\n  two",
         "\r\n{A}\r\na text\r\n{B}\r\nFind:b\r\n  mine\r\n  two\r\n{C}\r\nc text"},
        {"their item gone: added at the end", "  b one\r\n  b two",
         QString(Before).replace("{B}\r\nFind:b\r\n  b one\r\n  b two\r\n", ""), "\r\n", "  mine",
         "\r\n{A}\r\na text\r\n{C}\r\nc text\r\n{B}\r\nFind:b\r\n  mine\r\n"},
        {"the file in LF now", "  b one\r\n  b two", QString(Before).replace("\r\n", "\n").replace("b two", "their b"),
         "\n", "  mine", "\n{A}\na text\n{B}\nFind:b\n  mine\n{C}\nc text"},
        {"the last item, another one added after it", "c text", QString(Before).replace("c text", "their c") + "\r\n{D}\r\nd",
         "\r\n", "mine", "\r\n{A}\r\na text\r\n{B}\r\nFind:b\r\n  b one\r\n  b two\r\n{C}\r\nmine\r\n{D}\r\nd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto replaced = workshop::itemReplacedIn(Before, spanOf(Before, c.spanText), c.text, c.now, c.lineEnd);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(replaced->code, c.want);
        EXPECT_EQ(replaced->code.mid(replaced->span.start, replaced->span.length), c.text);
    }
    EXPECT_FALSE(workshop::itemReplacedIn("no key\r\nline", {0, 2}, "x", Before, "\r\n")) << "no item holds the span";
}

// Another program added an item of the same name before the edited one: the
// edited one is found by what it was, not by its count among its name.
TEST(SpanInChangedSource, AnItemOfItsNameAddedBeforeIt)
{
    const QString theirs = "\r\n{B}\r\ntheirs\r\n";
    const QString now = QString(Before).replace("\r\n{A}", theirs.chopped(2) + "\r\n{A}");
    const auto moved = spanInChangedSource(Before, spanOf(Before, "  b one\r\n  b two"), now);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->start, now.indexOf("  b one"));

    // Both changed: the one that kept most of its lines is replaced.
    const QString changed = QString(now).replace("b two", "b 2");
    const auto replaced = workshop::itemReplacedIn(Before, spanOf(Before, "  b one\r\n  b two"), "  mine", changed, "\r\n");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->code, QString(now).replace("  b one\r\n  b two", "  mine"));
    EXPECT_TRUE(workshop::itemIn(Before, spanOf(Before, "b one"), changed));
    EXPECT_FALSE(workshop::itemIn(Before, spanOf(Before, "b one"), QString(Before).replace("{B}", "{D}")));
}

// An item added again after another program deleted it gets its index entry
// back, after the entry that stood before it.
TEST(IndexWithEntry, PutsTheEntryBackWhereItStood)
{
    const QString before = "+Tools\r\n++Make{MAKE}\r\n+Other{OTHER}!\r\n";
    struct Case {
        const char *what;
        QString now;
        QString lineEnd;
        QString want;
    };
    const Case cases[] = {
        {"after the entry before it", "+Tools\r\n++Make{MAKE}\r\n+New{NEW}\r\n", "\r\n",
         "+Tools\r\n++Make{MAKE}\r\n+Other{OTHER}!\r\n+New{NEW}\r\n"},
        {"the entry before it gone: at the end", "+Tools\r\n+New{NEW}\n", "\n", "+Tools\r\n+New{NEW}\n+Other{OTHER}!\n"},
        {"still listed: unchanged", "+Renamed{other}\r\n", "\r\n", "+Renamed{other}\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::indexWithEntry(before, c.now, "{OTHER}", c.lineEnd), c.want);
    }
}
