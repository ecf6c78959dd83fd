#pragma once
// An unattended run (a screenshot, or no screen to show a box on) never waits on a box:
// MsgBox says on stderr what the box would say and answers as Escape would (a box without
// Escape by its button that does least: No, Abort); InputBox says its prompt there and
// answers as Cancel. An installed PromptHandler (prompts.h) still answers first.
namespace vb {

void setUnattended(bool on);
bool unattended();
// Whether the platform has no screen a box could be shown on (offscreen, minimal).
bool noScreenForBoxes();

} // namespace vb
