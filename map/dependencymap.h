#pragma once
// The project dependency analysis ("Get Project Map"): which components use
// which public members of others ("Uses"), name others ("Refers"), and where
// user controls are placed ("Used in"); the result as map tree lines.
//
// Map tree lines (List form, i.e. without the view's markers):
//   "Project: P"                               title, level 33
//   "(0!)Name"                                 component header, 34
//   "(0!)Used in D : C As U"                   placement, 35, hidden
//   "Public members" / "Refers" / "Uses"       group, 35, hidden
//   "(d!)member text"                          member, 36, hidden
//   "(d!)( X )   [ On  proc  ]  code"          reference, 36, hidden
// d is the code line (-1 for a form's Show and Visible, 0 for headers).
#include "treeline.h"

#include <QString>
#include <functional>

namespace vbide {
class VBComponents;
}

namespace map {

struct DependencyHooks {
    // Shows what is being scanned (the window's lblRes).
    std::function<void(const QString &)> progress;
    // Runs the event pump; the user may stop the build meanwhile.
    std::function<void()> pumpEvents;
    // False once the user stopped the build (a click into the tree).
    std::function<bool()> keepGoing;
};

struct DependencyMap {
    TreeLines lines;  // empty when the build stopped early
    QString sCmp;     // "" for the whole project; else "Name1,Name2,..." (the map's filter)
    bool completed = false;
};

// Analyses the project of `vcs`: the whole project when `single` is empty,
// else the neighbourhood of the component named `single`.
DependencyMap buildDependencyMap(vbide::VBComponents &vcs, const QString &single,
                                 const DependencyHooks &hooks = {});

} // namespace map
