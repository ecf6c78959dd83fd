#pragma once
// The members and uses report that "More Info" appends below the caller
// tree: the public lines of component A, where A (a user control) is placed,
// every line of other components that uses A, and the project's files.
//
// Report lines (List form):
//   "=====  Public "A" Members  ====="          headings, level 33
//   "(n)A : code"                              public line, 34
//   "===== Uses "A" ====="                      33
//   "D : C As A"                               control line, 34
//   "(n)M : code"                              use line, 34
//   "=====  Project: P"                         33
//   "====  Module N  ====="                    36
//   "(k)File:  path"                           file line (k: component position), 34
#include "treeline.h"

#include <QString>

namespace vbide {
class VBComponents;
}

namespace map {

struct ReportRequest {
    QString component;          // A, the map window's current component
    int position = 0;           // A's 1-based position in the collection; 0 = none
    QString rootProcedure;      // the caller tree's root (uses of it count for a module)
    bool publicMembers = false; // "Public Members" checked
    bool projectFiles = false;  // "Project Files" checked
};

// Nothing when A has fewer than two characters.
TreeLines membersReport(vbide::VBComponents &vcs, const ReportRequest &request);

} // namespace map
