#pragma once
// Positions of the navigator's toolbar buttons the commands switch (1-based,
// separators counted).
namespace navigator {

constexpr int PreviousButton = 2;
constexpr int NextButton = 3;
constexpr int FirstButton = 4;
constexpr int LastButton = 5;
constexpr int HistoryButton = 6;
constexpr int PasteButton = 16;
constexpr int StartButton = 22;

} // namespace navigator
