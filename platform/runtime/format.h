#pragma once
// VB's Format function: number patterns ("0", "#", "00#", "#,##0.00", "0%",
// "0.00E+00", sections separated by ";"), date and time patterns ("yyyy-mm-dd",
// "dd.mm.yyyy", "hh:nn:ss", "ww", "AM/PM"), named formats ("General Number",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
// "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
// "Long Time", "Medium Time", "Short Time") and text patterns ("@", "&", "<",
// ">", "!"). Weeks begin on Sunday; the first week of a year holds 1 January.
// Sections: positive;negative;zero;null. Numbers round half away from zero
// at the last placeholder. Without a pattern a number is written as Str
// writes it without the sign's blank (0.5 gives ".5"), other values as CStr;
// Null and Empty give "".
#include <runtime/variant.h>

#include <QString>

namespace vb {

QString Format(const Variant &value, const QString &pattern = {});

} // namespace vb
