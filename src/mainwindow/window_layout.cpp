/*
 * Lays out the main window's controls from a fixed table of rules. Each rule names a control or
 * one of two option-box groups, a geometry property, the outer edge it follows and an offset in
 * twips. ApplyMainWindowLayout raises the outer size to at least the designed minimum, then walks
 * the table in order. For each rule it computes the value with RuleValue and passes it to
 * SetProperty, which converts twips to pixels and moves or resizes that one widget. A Right rule
 * reads the left edge the widget has at that moment, so it depends on what ran before it.
 */
#include "mainwindow/window_layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "mainwindow/main_window_design.h"
#include "platform/qt/ansi_text.h"
#include "widgets/twips.h"

namespace cadenzor {

namespace {

using P = LayoutProperty;
// Short names keep the rule table to one line per rule.
constexpr LayoutEdge W = LayoutEdge::OuterWidth;
constexpr LayoutEdge H = LayoutEdge::OuterHeight;

// clang-format off
constexpr LayoutRule kRules[] = {
    {"lvMp3",            P::Width,  W, 1235},
    {"cmbEnc",           P::Top,    H, 1640},
    {"chkTag",           P::Top,    H, 1640},
    {"chkDel",           P::Top,    H, 1640},
    {"Label2",           P::Top,    H, 1570},
    {kAllOptionsBoxes,   P::Top,    H, 1240},
    {"cmd_AddPreset",    P::Top,    H, 1240},
    {"cmd_RmvPreset",    P::Top,    H, 1240},
    {"txtPath",          P::Top,    H, 840},
    {"Command1",         P::Top,    H, 840},
    {"cmdAbout",         P::Top,    H, 840},
    {"Label1",           P::Top,    H, 1170},
    {"lblDesc",          P::Top,    H, 770},  // member 2, the only one
    {"chkInput",         P::Top,    H, 770},
    {"lvMp3",            P::Height, H, 1785},
    // The folder box ends where the options box does, whichever its left.
    {"txtPath",          P::Right,  W, kOptionsBoxWidthOffset - kOptionsBoxLeft},
    {kVisibleOptionsBox, P::Width,  W, kOptionsBoxWidthOffset},
    {"cmd_AddPreset",    P::Left,   W, 1095},
    {"Command1",         P::Left,   W, 1095},
    {"cmd_RmvPreset",    P::Left,   W, 635},
    {"cmdAbout",         P::Left,   W, 635},
    {"cmdAdd",           P::Left,   W, 1095},
    {"cmdRmv",           P::Left,   W, 1095},
    {"cmdClear",         P::Left,   W, 1095},
    {"cmdHelp",          P::Left,   W, 1095},
    {"cmdGo",            P::Left,   W, 1095},
    {"chkOntop",         P::Left,   W, 1095},
    {"cmdConf",          P::Left,   W, 1095},
    {"cmdLocations",     P::Left,   W, 1095},
};
// clang-format on

void SetProperty(QWidget& widget, LayoutProperty property, int twips) {
    // The value arrives in twips of the outer size; geometry is set in pixels.
    const int px = TwipsToPixels(twips);
    QRect r = widget.geometry();
    switch (property) {
        case P::Left:
            r.moveLeft(px);
            break;
        case P::Top:
            r.moveTop(px);
            break;
        case P::Width:
            r.setWidth(px);
            break;
        case P::Height:
            r.setHeight(px);
            break;
        case P::Right:
            // Right keeps the left edge and lets the width give: the new width is the target right
            // edge less the current left.
            r.setWidth(px - r.left());
            break;
    }
    // The edited rectangle is set in one call, so each rule is one geometry change.
    widget.setGeometry(r);
}

}  // namespace

// A view of the static table, valid for the life of the program.
std::span<const LayoutRule> MainWindowLayoutRules() { return kRules; }

int RuleValue(const LayoutRule& rule, int outerWidth, int outerHeight) {
    // Example: cmbEnc's Top rule at outer height 4800 gives 4800 - 1640 = 3160 twips; lvMp3's
    // Width at outer width 6135 gives 6135 - 1235 = 4900.
    return (rule.edge == W ? outerWidth : outerHeight) - rule.offset;
}

void ApplyMainWindowLayout(QWidget& form, std::span<QWidget* const> optionsBoxes, int outerWidth,
                           int outerHeight) {
    // Below the designed size the controls keep their designed places, so no value drops under the
    // one at 6135 by 4800.
    outerWidth = std::max(outerWidth, kMinOuterWidth);
    outerHeight = std::max(outerHeight, kMinOuterHeight);
    for (const LayoutRule& rule : kRules) {
        const int value = RuleValue(rule, outerWidth, outerHeight);
        // The two group names are matched by their text, and only the sentinel constants carry it.
        if (rule.control == kAllOptionsBoxes) {
            for (QWidget* box : optionsBoxes) SetProperty(*box, rule.property, value);
        } else if (rule.control == kVisibleOptionsBox) {
            // Only the first box that is not hidden gets the rule; with none shown, the rule is
            // skipped.
            auto visible = std::find_if(optionsBoxes.begin(), optionsBoxes.end(),
                                        [](QWidget* box) { return !box->isHidden(); });
            if (visible == optionsBoxes.end()) continue;
            SetProperty(**visible, rule.property, value);
            if (auto* combo = qobject_cast<QComboBox*>(*visible); combo && combo->lineEdit())
                combo->lineEdit()->deselect();
        } else {
            // Only direct children are searched by object name; a rule whose control is not found
            // does nothing.
            const QString name = FromAnsi(std::string(rule.control));
            if (QWidget* widget = form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
                SetProperty(*widget, rule.property, value);
        }
    }
}

}  // namespace cadenzor
