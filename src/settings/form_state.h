#pragma once

// The form-state store: saves a whole form (its placement and the one
// property of each control that holds the user's choice) to the settings
// file and puts it back. It knows nothing of what the forms mean; it walks an
// abstract view of a form, so the walk itself needs no window toolkit.
//
// Keys live in two sections shared by all forms: "Form Data" holds
// <form>.Left/.Top/.Height/.Width/.Tag/.WindowState, "Control Data" holds
// <form>.<control>[(<index>)].<property>. Values are text; a missing key
// reads as empty and an empty value is never restored.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cadenzor {

// A property's value as a control hands it to the store: text, a number
// (check box values, twips) or a truth value.
using PropertyValue = std::variant<std::string, double, bool>;

// The property names the store asks for, by control kind:
//   "CheckBox", "Slider", "HScrollBar", "VScrollBar": "Value" (number)
//   "OptionButton": "Value" (truth value)
//   "TextBox": "Text", "PasswordChar" (text; not empty means a password box)
//   "ComboBox": "Text"
//   "FolderTreeview": "SelectedFolder"; "DriveListBox": "Drive";
//   "DirListBox", "FileListBox": "Path"
//   "CcXploreTreeView": "CurrentFolder", "RootFolder";
//   "CcXploreListView": "CurrentFolder", "Pattern"
//   "ListView": "ColumnWidth" of column item 1..ItemCount() (twips)
//   "CoolBar": "Band.NewRow" (truth value), "Band.Position", "Band.Height",
//              "Band.Width" of band item 1..ItemCount()
//   "SlidingDivider": "Left", "Top", "Height", "Width" (twips)
// Any other kind is passed over.
class FormStateControl {
public:
    virtual ~FormStateControl() = default;

    virtual std::string Kind() const = 0;
    virtual std::string Name() const = 0;
    // The index within a control array, or nothing outside an array.
    virtual std::optional<int> Index() const = 0;
    // Columns of a list view, bands of a cool bar; 0 for other kinds.
    virtual int ItemCount() const { return 0; }

    virtual PropertyValue Get(std::string_view property, int item = 0) const = 0;
    // Sets a property as a user's change would, so the control's own change
    // handling runs. False when the control refuses the value.
    virtual bool Set(std::string_view property, const PropertyValue& value, int item = 0) = 0;
};

enum class FormWindowState { Normal = 0, Minimised = 1, Maximised = 2 };

class FormStateForm {
public:
    virtual ~FormStateForm() = default;

    virtual std::string Name() const = 0;

    // Outer placement in twips.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void SetLeft(double twips) = 0;
    virtual void SetTop(double twips) = 0;
    virtual void SetWidth(double twips) = 0;
    virtual void SetHeight(double twips) = 0;

    virtual FormWindowState WindowState() const = 0;
    virtual void Maximise() = 0;

    virtual std::string Tag() const = 0;
    virtual void SetTag(const std::string& tag) = 0;

    // The controls in the form's declared order, labels and buttons included.
    virtual std::vector<FormStateControl*> Controls() = 0;
};

inline constexpr std::string_view kFormDataSection = "Form Data";
inline constexpr std::string_view kControlDataSection = "Control Data";

// An empty file name means the default settings file. Failures are silent.
void SaveFormState(FormStateForm& form, const std::string& file = {});
void RestoreFormState(FormStateForm& form, const std::string& file = {});
// The values of the form's controls alone, as SaveFormState writes them;
// its placement and every other key stay as they are.
void SaveControlValues(FormStateForm& form, const std::string& file = {});

// How the store turns values into text and back; exposed for the tests.
std::string NumberText(double value);
std::string TruthText(bool value);
// The text as a number rounded to a signed 16-bit integer, half to even;
// nothing for text that is no number or falls outside -32768..32767.
std::optional<int> ToInt16(std::string_view text);
// "True"/"False" in any capitals, or a number (not 0 is true).
std::optional<bool> ToTruth(std::string_view text);

}  // namespace cadenzor
