#pragma once
// VB's Format function: number patterns ("0", "#", "00#", "#,##0.00", "0%",
// "0.00E+00", sections separated by ";"), date and time patterns ("yyyy-mm-dd",
// "dd.mm.yyyy", "hh:nn:ss", "ww", "AM/PM"), named formats ("General Number",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
// "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
// "Long Time", "Medium Time", "Short Time") and text patterns ("@", "&", "<",
// ">", "!"). Weeks begin on Sunday; the first week of a year holds 1 January.
// An empty pattern gives CStr of the value; Null and Empty give "".
#include <runtime/variant.h>

#include <QString>

namespace vb {

QString Format(const Variant &value, const QString &pattern = {});

} // namespace vb
