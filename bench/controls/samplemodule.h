/*
 * Generates the benchmark module as a list of lines by repeating a 16-line procedure template
 * until count lines exist. The last cycle may stop midway, and a count of zero or less gives an
 * empty list.
 */
#pragma once
// The module the code view benchmarks load: procedures with blocks,
// literals and comments, repeated to any number of lines.
#include <QStringList>

#include <iterator>

namespace benchsupport {

inline QStringList moduleLines(int count)
{
    static const char *const body[] = {
        "Private Sub Command%1_Click()",
        "    Dim i As Long, s As String ' counters",
        "    If Len(txtName.Text) = 0 Then Exit Sub",
        "    For i = 1 To lstItems.ListCount - 1 Step 2",
        "        Select Case lstItems.List(i)",
        "        Case \"End If\", \"Loop\"",
        "            s = s & lstItems.List(i) & vbCrLf",
        "        Case Else",
        "            Do While Len(s) > 100: s = Mid$(s, 2): Loop",
        "        End Select",
        "    Next i",
        "    With txtResult",
        "        .Text = s",
        "    End With",
        "End Sub",
        "",
    };
    constexpr int n = int(std::size(body));
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString line = QString::fromLatin1(body[i % n]);
        out.append(i % n == 0 ? line.arg(i / n) : line);
    }
    return out;
}

} // namespace benchsupport
