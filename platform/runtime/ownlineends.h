#pragma once
// Line ends of a text written back over the text it was made from: the lines
// that still stand keep the sequence that ended them (CR LF, a lone CR or
// LF), lines typed or changed take the file's usual one.
#include <QString>

namespace vb {

// `edited` with each line ended anew: a line that stands in `original` too
// (lines matched in order, a run of unchanged lines at the start and at the
// end first) ends as it did there; any other line ends with `usual`. A last
// line of `edited` without a line end stays without one. Work grows linearly
// with the two texts.
QString withOwnLineEnds(const QString &original, const QString &edited, const QString &usual);

} // namespace vb
