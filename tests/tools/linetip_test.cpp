#include <tools/linetip.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

TEST(LineTip, BreaksLongLinesAndCutsHugeOnes)
{
    const QString words = QStringLiteral("Private Sub cmdSave_MouseDown(Button As Integer, Shift As Integer, "
                                         "X As Single, Y As Single) ' right button opens the save menu");
    struct Case { const char *what; QString line; QStringList want; };
    const Case cases[] = {
        {"a short line as it is", "Caption = OK", {"Caption = OK"}},
        {"broken after a blank", words, {words.left(words.lastIndexOf(u' ', 100) + 1), words.mid(words.lastIndexOf(u' ', 100) + 1)}},
        {"a word longer than a tip line is cut inside", QString(230, u'x'),
         {QString(100, u'x'), QString(100, u'x'), QString(30, u'x')}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::lineTip(c.line).split(u'\n'), c.want);
    }
    const QStringList huge = tools::lineTip(QString(5000, u'y')).split(u'\n');
    EXPECT_EQ(huge.size(), 21);
    EXPECT_EQ(huge.back(), "... (5000 characters in all)");
}
