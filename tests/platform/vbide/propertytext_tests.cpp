// Property values typed as text and converted to the property's type.

#include <vbide/properties.h>

#include <runtime/vberror.h>

#include <gtest/gtest.h>
#include <vberrorof.h>

using testsupport::errorOf;

TEST(PropertyText, ConvertedLikeTheCurrentValue)
{
    using T = vb::Variant::VarType;
    struct Case { const char *what; vb::Variant current; QString text; T type; QString written; };
    const Case cases[] = {
        {"whole number", vb::Variant(375), "1215", T::Long, "1215"},
        {"fraction", vb::Variant(8.25), "9.5", T::Double, "9.5"},
        {"Boolean from True", vb::Variant(false), "True", T::Boolean, "-1  'True"},
        {"Boolean from 0", vb::Variant(true), "0", T::Boolean, "0   'False"},
        {"text stays text", vb::Variant(QStringLiteral("Caption")), "123", T::String, "\"123\""},
        {"colour in the file's spelling", vb::Variant(QStringLiteral("&H8000000F&")), "&H000000FF&", T::Long, "255"},
        {"system colour", vb::Variant(QStringLiteral("&H8000000F&")), "&H80000005&", T::Long, "-2147483643"},
        {"unknown type takes the text", vb::Variant(), "x", T::String, "\"x\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const vb::Variant v = vbide::valueForProperty(c.current, c.text);
        EXPECT_EQ(v.type(), c.type);
        EXPECT_EQ(vbide::fileTextFromValue(v), c.written);
    }
    EXPECT_EQ(errorOf([] { vbide::valueForProperty(vb::Variant(1), "wide"); }), 380);
    EXPECT_EQ(errorOf([] { vbide::valueForProperty(vb::Variant(true), "maybe"); }), 380);
}
