#pragma once
// Code view markup: marker characters inside stored line texts and the
// attribute word kept beside each line.
#include <QString>
#include <QStringView>

namespace controls {

namespace markup {
inline constexpr char16_t KeywordMark = 2;       // keyword run up to the next block marker
inline constexpr char16_t TreePrefix = 3;        // tree item with a hidden prefix
inline constexpr char16_t IconDelimiter = 4;     // Chr(4) n Chr(4) icon prefix
inline constexpr char16_t CommentContinued = 6;  // SQL line starting inside a block comment
inline constexpr QStringView OpenBlock = u"/+\\";
inline constexpr QStringView CloseBlock = u"/-\\";
inline constexpr QStringView RawPrefix = u"::";
} // namespace markup

// Attribute word bits (VB Long values).
namespace attr {
inline constexpr int LevelMask = 0x2FF;          // &H100 is never part of the level
inline constexpr int Hidden = 0x400;
inline constexpr int AfterRun = 0x40000;
inline constexpr int RunHead = 0x80000;
inline constexpr int CollapsedHead = 0xC0000;     // run head is always set with after-run
inline constexpr int Marked = 0x100000;
inline constexpr int FlagsMask = 0xFFFE00;        // kept when levels shift
} // namespace attr

inline constexpr int OuterLevel = 33;

// Level value to stored value: a negative v becomes 200 - v (-1 -> 201).
int normalizeLevel(int level);

inline int levelOf(int attribute) { return attribute & attr::LevelMask; }

// The one hidden-line test: hidden flag set and no run/mark flag above it.
inline bool isHiddenAttr(int attribute)
{
    return (attribute & attr::Hidden) != 0 && attribute < attr::AfterRun;
}

// Level after the block markers of a stored text, starting from `level`.
int levelAfterMarkers(int level, QStringView stored);

// Stored text as hosts read it: removes "/+\", "/-\", Chr(2), Chr(3), Chr(6).
QString plainText(QStringView stored);
// plainText(stored) == given, without building the text where that is sure.
bool plainTextEquals(QStringView stored, QStringView given);

} // namespace controls
