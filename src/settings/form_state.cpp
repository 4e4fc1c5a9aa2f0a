/*
 * Saves and restores a form's state in the settings file. Its geometry goes under the form-data
 * section, and under the control-data section go the layouts of list views, cool bars and sliding
 * dividers plus one value per known control kind. Saving gathers entries in the order geometry,
 * layouts, values and writes them in one call. Restoring builds the same keys, each paired with a
 * closure, reads them all in one call and runs the closures in that order. The order matters: a
 * divider's ".Index" closure must run before its placement closures.
 */
#include "settings/form_state.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>

#include "base/text_helpers.h"
#include "platform/platform.h"
#include "settings/settings_file.h"

namespace cadenzor {
namespace {

// String copies of the two section names, used as the section of every entry and key below.
const std::string kFormData{kFormDataSection};
const std::string kControlData{kControlDataSection};

enum class ValueType { Number, Truth, Text };

enum class RestoreRule {
    Int16WhenNotEmpty,  // converted to a 16-bit integer, skipped when empty
    TruthWord,          // on for "True", "Wahr" or "wahr"; off for anything else
    TextWhenNotEmpty,   // set as it is, skipped when empty
};

// The value step: one ".Value" key per control of these kinds.
struct ValueKind {
    // Compared exactly with the control's Kind().
    std::string_view kind;
    // The property read when saving and set when restoring.
    std::string_view property;
    ValueType type;
    // When false, an empty value produces no entry at all.
    bool writeWhenEmpty;
    RestoreRule restore;
};

// Searched in order by FindValueKind; OptionButton values are saved through Text as "True"/"False"
// and read back by the TruthWord rule.
constexpr std::array kValueKinds{
    ValueKind{"CheckBox", "Value", ValueType::Number, true, RestoreRule::Int16WhenNotEmpty},
    ValueKind{"OptionButton", "Value", ValueType::Truth, true, RestoreRule::TruthWord},
    ValueKind{"Slider", "Value", ValueType::Number, false, RestoreRule::Int16WhenNotEmpty},
    ValueKind{"HScrollBar", "Value", ValueType::Number, false, RestoreRule::Int16WhenNotEmpty},
    ValueKind{"VScrollBar", "Value", ValueType::Number, false, RestoreRule::Int16WhenNotEmpty},
    ValueKind{"FolderTreeview", "SelectedFolder", ValueType::Text, false, RestoreRule::TextWhenNotEmpty},
    ValueKind{"DriveListBox", "Drive", ValueType::Text, false, RestoreRule::TextWhenNotEmpty},
    ValueKind{"DirListBox", "Path", ValueType::Text, false, RestoreRule::TextWhenNotEmpty},
    ValueKind{"FileListBox", "Path", ValueType::Text, false, RestoreRule::TextWhenNotEmpty},
    ValueKind{"TextBox", "Text", ValueType::Text, true, RestoreRule::TextWhenNotEmpty},
    ValueKind{"ComboBox", "Text", ValueType::Text, true, RestoreRule::TextWhenNotEmpty},
};

// Kinds not listed get null and so have no value step.
const ValueKind* FindValueKind(std::string_view kind) {
    for (const ValueKind& k : kValueKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The four numbers of a cool bar band, after its new-row flag.
constexpr std::array<std::string_view, 3> kBandNumbers{"Position", "Height", "Width"};
// The divider's placement keys, in the same order on save and restore.
constexpr std::array<std::string_view, 4> kPlacement{"Left", "Top", "Height", "Width"};

// Strings pass as they are, numbers go through NumberText, and the remaining case is read as a
// bool and written "True" or "False".
std::string Text(const PropertyValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* d = std::get_if<double>(&value)) return NumberText(*d);
    return TruthText(std::get<bool>(value));
}

// Example: form "Main" with control "Split" at index 2 gives "Main.Split(2)"; without an index,
// "Main.Split".
std::string ControlKey(const std::string& form, const FormStateControl& control) {
    std::string key = form + "." + control.Name();
    if (auto index = control.Index()) {
        key += '(';
        key += std::to_string(*index);
        key += ')';
    }
    return key;
}

// Example: ("Main.List", "ColumnHeader", 3, "Width") gives "Main.List.ColumnHeader.Item(3).Width".
std::string ItemKey(const std::string& controlKey, std::string_view collection, int item,
                    std::string_view property) {
    return controlKey + "." + std::string(collection) + ".Item(" + std::to_string(item) + ")." +
           std::string(property);
}

// The character filter rejects what from_chars would otherwise take, such as "inf" or "nan", and
// from_chars must consume the whole text. So " +12.5 " gives 12.5, while "12px" and "0x1A" give
// nothing.
std::optional<double> ToNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- saving ----

void SaveGeometry(FormStateForm& form, std::vector<ProfileEntry>& out) {
    // A minimised form saves nothing, not even Tag or WindowState.
    const FormWindowState state = form.WindowState();
    if (state == FormWindowState::Minimised) return;
    const std::string name = form.Name();
    // Placement is written only for a normal window; a maximised one stores just its Tag and
    // WindowState "2".
    if (state == FormWindowState::Normal) {
        out.push_back({kFormData, name + ".Left", NumberText(form.Left())});
        out.push_back({kFormData, name + ".Top", NumberText(form.Top())});
        out.push_back({kFormData, name + ".Height", NumberText(form.Height())});
        out.push_back({kFormData, name + ".Width", NumberText(form.Width())});
    }
    out.push_back({kFormData, name + ".Tag", form.Tag()});
    out.push_back({kFormData, name + ".WindowState", state == FormWindowState::Maximised ? "2" : ""});
}

// Items are numbered from 1 to ItemCount. Each cool bar band writes NewRow and then its numbers.
// Kinds other than these three write nothing here.
void SaveLayout(const std::string& form, FormStateControl& control, std::vector<ProfileEntry>& out) {
    const std::string kind = control.Kind();
    const std::string key = ControlKey(form, control);
    if (kind == "ListView") {
        for (int j = 1; j <= control.ItemCount(); ++j)
            out.push_back({kControlData, ItemKey(key, "ColumnHeader", j, "Width"),
                           Text(control.Get("ColumnWidth", j))});
    } else if (kind == "CoolBar") {
        for (int j = 1; j <= control.ItemCount(); ++j) {
            out.push_back(
                {kControlData, ItemKey(key, "Bands", j, "NewRow"), Text(control.Get("Band.NewRow", j))});
            for (std::string_view p : kBandNumbers)
                out.push_back({kControlData, ItemKey(key, "Bands", j, p),
                               Text(control.Get("Band." + std::string(p), j))});
        }
    } else if (kind == "SlidingDivider") {
        // The index is stored so that restoring can route the values to the member with that
        // index.
        if (auto index = control.Index())
            out.push_back({kControlData, key + ".Index", std::to_string(*index)});
        for (std::string_view p : kPlacement)
            out.push_back({kControlData, key + "." + std::string(p), Text(control.Get(p))});
    }
}

void SaveValue(const std::string& form, FormStateControl& control, std::vector<ProfileEntry>& out) {
    const std::string kind = control.Kind();
    const std::string plainKey = form + "." + control.Name();  // these keys never carry an index
    // These two explorer kinds use keys without an index and read their folder properties
    // directly.
    if (kind == "CcXploreTreeView") {
        out.push_back({kControlData, plainKey + ".CurrentFolder", Text(control.Get("CurrentFolder"))});
        out.push_back({kControlData, plainKey + ".RootFolder", Text(control.Get("RootFolder"))});
        return;
    }
    if (kind == "CcXploreListView") {
        out.push_back({kControlData, plainKey + ".CurrentFolder", Text(control.Get("CurrentFolder"))});
        // A Pattern key is written only when the pattern is empty; the control is then set to
        // "*.*" and that value is stored.
        if (Text(control.Get("Pattern")).empty()) {
            control.Set("Pattern", std::string("*.*"));
            out.push_back({kControlData, plainKey + ".Pattern", Text(control.Get("Pattern"))});
        }
        return;
    }
    const ValueKind* vk = FindValueKind(kind);
    if (!vk) return;
    std::string value = Text(control.Get(vk->property));
    // A TextBox with a password character stores an empty value; its restore rule skips empty
    // text, so the box keeps its current contents.
    if (kind == "TextBox" && !Text(control.Get("PasswordChar")).empty()) value.clear();
    if (value.empty() && !vk->writeWhenEmpty) return;
    // Unlike the keys above, this key carries the control's index.
    out.push_back({kControlData, ControlKey(form, control) + ".Value", value});
}

// ---- restoring ----

// Keys are gathered first and read in one go; each key carries what to do
// with its value, in the order the walk applies them.
struct PendingRead {
    ProfileKey key;
    // Runs on the value read for the key, in the same position in the read list.
    std::function<void(const std::string&)> apply;
};

// Text that does not convert, or falls outside 16 bits, sets nothing; "120.5" sets 120, while
// "40000" is skipped.
void SetInt16(FormStateControl& control, std::string_view property, const std::string& text, int item = 0) {
    if (auto n = ToInt16(text)) control.Set(property, static_cast<double>(*n), item);
}

// Matches name and index; a control without an index never matches.
FormStateControl* FindMember(const std::vector<FormStateControl*>& controls, const std::string& name,
                             int index) {
    for (FormStateControl* c : controls)
        if (c->Name() == name && c->Index() == index) return c;
    return nullptr;
}

// The closures hold raw control pointers and a reference to the control list, so both must stay
// alive until RestoreFormState has applied the reads.
void PlanLayout(const std::string& form, FormStateControl& control, const std::vector<FormStateControl*>& all,
                std::vector<PendingRead>& out) {
    const std::string kind = control.Kind();
    const std::string key = ControlKey(form, control);
    FormStateControl* c = &control;
    if (kind == "ListView") {
        for (int j = 1; j <= control.ItemCount(); ++j)
            out.push_back({{kControlData, ItemKey(key, "ColumnHeader", j, "Width")},
                           [c, j](const std::string& v) { SetInt16(*c, "ColumnWidth", v, j); }});
    } else if (kind == "CoolBar") {
        for (int j = 1; j <= control.ItemCount(); ++j) {
            out.push_back({{kControlData, ItemKey(key, "Bands", j, "NewRow")}, [c, j](const std::string& v) {
                               if (auto b = ToTruth(v)) c->Set("Band.NewRow", *b, j);
                           }});
            for (std::string_view p : kBandNumbers)
                out.push_back({{kControlData, ItemKey(key, "Bands", j, p)}, [c, j, p](const std::string& v) {
                                   SetInt16(*c, "Band." + std::string(p), v, j);
                               }});
        }
    } else if (kind == "SlidingDivider") {
        // An array member's values go to the member that its ".Index" key names.
        auto target = std::make_shared<FormStateControl*>(control.Index() ? nullptr : c);
        // For an array member the target starts null and is set by the ".Index" closure. If that
        // value is not a 16-bit number or names no member, the placement values that follow are
        // dropped.
        if (control.Index()) {
            const std::string name = control.Name();
            out.push_back({{kControlData, key + ".Index"}, [target, &all, name](const std::string& v) {
                               if (auto n = ToInt16(v)) *target = FindMember(all, name, *n);
                           }});
        }
        for (std::string_view p : kPlacement)
            out.push_back({{kControlData, key + "." + std::string(p)}, [target, p](const std::string& v) {
                               if (*target) SetInt16(**target, p, v);
                           }});
    }
}

void ApplyValue(FormStateControl& control, const ValueKind& vk, const std::string& text) {
    switch (vk.restore) {
        case RestoreRule::Int16WhenNotEmpty:
            if (!text.empty()) SetInt16(control, vk.property, text);
            break;
        case RestoreRule::TruthWord:
            // Any other text, empty text included, turns the property off.
            control.Set(vk.property, text == "True" || text == "Wahr" || text == "wahr");
            break;
        case RestoreRule::TextWhenNotEmpty:
            if (!text.empty()) control.Set(vk.property, text);
            break;
    }
}

void PlanValue(const std::string& form, FormStateControl& control, std::vector<PendingRead>& out) {
    const std::string kind = control.Kind();
    const std::string plainKey = form + "." + control.Name();
    FormStateControl* c = &control;
    if (kind == "CcXploreTreeView") {
        // Only CurrentFolder is read back for this kind, and it is set even when the stored value
        // is empty.
        out.push_back({{kControlData, plainKey + ".CurrentFolder"},
                       [c](const std::string& v) { c->Set("CurrentFolder", v); }});
        return;
    }
    if (kind == "CcXploreListView") {
        out.push_back({{kControlData, plainKey + ".CurrentFolder"},
                       [c](const std::string& v) { c->Set("CurrentFolder", v); }});
        out.push_back({{kControlData, plainKey + ".Pattern"}, [c](const std::string& v) {
                           c->Set("Pattern", v);
                           // An empty stored pattern falls back to "*.*".
                           if (Text(c->Get("Pattern")).empty()) c->Set("Pattern", std::string("*.*"));
                       }});
        return;
    }
    const ValueKind* vk = FindValueKind(kind);
    if (!vk) return;
    // vk points into the static table, so capturing the pointer stays valid.
    out.push_back({{kControlData, ControlKey(form, control) + ".Value"},
                   [c, vk](const std::string& v) { ApplyValue(*c, *vk, v); }});
}

// Applies the six geometry values in order; a value that cannot be converted
// ends the step for this form.
void ApplyGeometry(FormStateForm& form, const std::vector<std::string>& values) {
    using Setter = void (FormStateForm::*)(double);
    // Same order as the first four keys RestoreFormState builds; values must hold all six entries.
    constexpr std::array<Setter, 4> setters{&FormStateForm::SetLeft, &FormStateForm::SetTop,
                                            &FormStateForm::SetHeight, &FormStateForm::SetWidth};
    for (std::size_t i = 0; i < setters.size(); ++i) {
        if (values[i].empty()) continue;
        auto n = ToInt16(values[i]);
        // Returning here also skips Tag and WindowState. For example, {"10","abc",...} sets Left
        // and then stops.
        if (!n) return;
        (form.*setters[i])(*n);
    }
    if (!values[4].empty()) form.SetTag(values[4]);
    // Any nonempty WindowState maximises, matching the "2" that saving writes.
    if (!values[5].empty()) form.Maximise();
}

}  // namespace

std::string NumberText(double value) {
    // Negative zero also compares equal here and gives "0".
    if (value == 0) return "0";
    // Integral values below 1e15 print as plain integers, so 120.0 becomes "120".
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // Placement values are single-precision numbers: the shortest text that
    // reads back as the same single.
    char buffer[64];
    // Without a precision, to_chars gives the shortest fixed text that reads back as the same
    // float, so 12.5 becomes "12.5".
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::fixed);
    // to_chars fails only when the buffer is too small.
    if (error != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

std::string TruthText(bool value) { return value ? "True" : "False"; }

std::optional<int> ToInt16(std::string_view text) {
    auto number = ToNumber(text);
    if (!number) return std::nullopt;
    const double rounded = std::nearbyint(*number);  // the default rounding mode sends halves to even
    // Example: "2.5" gives 2, "3.5" gives 4, and "-32769" gives nothing.
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<bool> ToTruth(std::string_view text) {
    std::string lower;
    // The lowercasing touches only ASCII letters, after trimming.
    for (char c : TrimBlanks(text)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    // Other text counts as a number: "0" gives false, "-1" gives true, and "yes" gives nothing.
    if (auto n = ToNumber(text)) return *n != 0;
    return std::nullopt;
}

// Entries are written in one call, in the order geometry, then every control's layout, then every
// control's value.
void SaveFormState(FormStateForm& form, const std::string& file) {
    std::vector<ProfileEntry> entries;
    SaveGeometry(form, entries);
    const std::string name = form.Name();
    const std::vector<FormStateControl*> controls = form.Controls();
    for (FormStateControl* c : controls) SaveLayout(name, *c, entries);
    for (FormStateControl* c : controls) SaveValue(name, *c, entries);
    WriteSettings(CurrentPlatform(), entries, file);
}

// Writes only the value step, with no geometry or layout keys.
void SaveControlValues(FormStateForm& form, const std::string& file) {
    std::vector<ProfileEntry> entries;
    const std::string name = form.Name();
    for (FormStateControl* c : form.Controls()) SaveValue(name, *c, entries);
    WriteSettings(CurrentPlatform(), entries, file);
}

void RestoreFormState(FormStateForm& form, const std::string& file) {
    const std::string name = form.Name();
    std::vector<ProfileKey> keys;
    for (std::string_view suffix : {".Left", ".Top", ".Height", ".Width", ".Tag", ".WindowState"})
        keys.push_back({kFormData, name + std::string(suffix)});
    // The first six keys are geometry, so reads[i] pairs with values[6 + i].
    const std::size_t geometryKeys = keys.size();

    const std::vector<FormStateControl*> controls = form.Controls();
    std::vector<PendingRead> reads;
    for (FormStateControl* c : controls) PlanLayout(name, *c, controls, reads);
    for (FormStateControl* c : controls) PlanValue(name, *c, reads);
    for (const PendingRead& r : reads) keys.push_back(r.key);

    const std::vector<std::string> values = ReadSettings(CurrentPlatform(), keys, file);
    // A result of the wrong length applies nothing, not even geometry.
    if (values.size() != keys.size()) return;
    ApplyGeometry(form, std::vector<std::string>(values.begin(), values.begin() + geometryKeys));
    // Closures run in plan order: every control's layout first, then the values, so a divider's
    // ".Index" is set before its placement.
    for (std::size_t i = 0; i < reads.size(); ++i) reads[i].apply(values[geometryKeys + i]);
}

}  // namespace cadenzor
