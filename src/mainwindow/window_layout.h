#pragma once

// How the main window's controls follow its size: the file list stretches,
// the button column keeps its distance from the right edge and the bottom
// rows keep theirs from the bottom edge. Every measure is in twips of the
// window's outer size (frame and caption included).

#include <span>
#include <string_view>

class QWidget;

namespace cadenzor {

// The designed outer size, which is also the smallest the window may get.
inline constexpr int kMinOuterWidth = 6135;
inline constexpr int kMinOuterHeight = 4800;
// The designed frame: what the outer size adds to the client area.
inline constexpr int kFrameWidth = 120;
inline constexpr int kFrameHeight = 405;

// The folder box and the visible options box end this far from the right.
inline constexpr int kOptionsBoxWidthOffset = 2225;

// Right moves the right edge and keeps the left one (the control's width
// gives).
enum class LayoutProperty { Left, Top, Width, Height, Right };
enum class LayoutEdge { OuterWidth, OuterHeight };

// Two names stand for groups rather than single controls.
inline constexpr std::string_view kAllOptionsBoxes = "*all options boxes*";
inline constexpr std::string_view kVisibleOptionsBox = "*the visible options box*";

// One line of the rule: the property of the control becomes the outer
// width or height less the offset.
struct LayoutRule {
    std::string_view control;
    LayoutProperty property;
    LayoutEdge edge;
    int offset;
};

// The rule, in the order in which it is applied.
std::span<const LayoutRule> MainWindowLayoutRules();

// The value a rule gives for an outer size (both in twips).
int RuleValue(const LayoutRule& rule, int outerWidth, int outerHeight);

// Applies the rule to the form's children, found by object name; the
// options boxes are given in their fixed order. Sizes below the minimum
// count as the minimum.
void ApplyMainWindowLayout(QWidget& form, std::span<QWidget* const> optionsBoxes, int outerWidth,
                           int outerHeight);

}  // namespace cadenzor
