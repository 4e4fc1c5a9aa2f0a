/*
 * Adapts Qt forms to the abstract form-state store. QtForm wraps a StoredForm for the span of one
 * call and builds one QtControl per object that StoredControls lists, keeping that order. The
 * public overloads at the end build such a view on the stack and hand it to the store's
 * FormStateForm overloads. Each QtControl fixes its kind once, from the "controlKind" property or
 * from the widget class, and reads and writes values by casting to the concrete widget class.
 * Placement is converted at 15 twips per pixel and measured on the outer rectangle, which is the
 * client geometry plus cached frame margins.
 */
#include "settings/qt/stored_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeView>
#include <QVariant>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/ansi_text.h"
#include "platform/qt/window_frame.h"
#include "settings/form_state.h"

namespace cadenzor {
namespace {

const char* const kIndexProperty = "controlIndex";
const char* const kKindProperty = "controlKind";
const char* const kTagProperty = "formTag";

int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
// Whole pixels convert exactly, so 100 pixels becomes 1500 twips and turns back into 100 pixels.
double ToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

// A forced "controlKind" changes only which property names the store asks for. Get and Set still
// dispatch on the widget's class. QTreeWidget derives from QTreeView, so it reports "ListView".
std::string KindOf(const QObject* object) {
    const QVariant forced = object->property(kKindProperty);
    if (forced.isValid()) return ToAnsi(forced.toString());
    if (qobject_cast<const QCheckBox*>(object)) return "CheckBox";
    if (qobject_cast<const QRadioButton*>(object)) return "OptionButton";
    if (qobject_cast<const QLineEdit*>(object)) return "TextBox";
    if (qobject_cast<const QComboBox*>(object)) return "ComboBox";
    if (qobject_cast<const QTreeView*>(object)) return "ListView";
    if (qobject_cast<const QSlider*>(object)) return "Slider";
    if (const auto* bar = qobject_cast<const QScrollBar*>(object))
        return bar->orientation() == Qt::Horizontal ? "HScrollBar" : "VScrollBar";
    // The store passes over this kind, so such widgets are neither saved nor restored.
    return "Other";
}

const std::string* TextOf(const PropertyValue& value) { return std::get_if<std::string>(&value); }

// Text and truth values give nothing, so Set refuses a bool or text offered to a numeric control.
std::optional<double> NumberOf(const PropertyValue& value) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

// Unticks a radio button even when it is the checked one of an exclusive
// group, which Qt would otherwise refuse.
void SetRadio(QRadioButton* radio, bool on) {
    // Ticking a button, or unticking one that is already unticked, needs no workaround.
    if (on || !radio->isChecked()) {
        radio->setChecked(on);
        return;
    }
    // The exclusivity flag is put back afterwards, so the group behaves as before once the button
    // is unticked.
    const bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(exclusive);
}

// Holds a QObject that it does not own, so the object must outlive the view built for one call.
class QtControl : public FormStateControl {
public:
    explicit QtControl(QObject* object) : object_(object), kind_(KindOf(object)) {}

    std::string Kind() const override { return kind_; }
    std::string Name() const override { return ToAnsi(object_->objectName()); }
    // With no "controlIndex" property, the control is outside any array. SetControlIndex(w, 2)
    // makes this return 2.
    std::optional<int> Index() const override {
        const QVariant index = object_->property(kIndexProperty);
        if (!index.isValid()) return std::nullopt;
        return index.toInt();
    }
    // Items are numbered from 1 up to the number of header sections, and item n maps to column
    // n-1.
    int ItemCount() const override {
        if (const auto* tree = qobject_cast<const QTreeView*>(object_)) return tree->header()->count();
        return 0;
    }

    // Only the line edit looks at the property name. Every other class returns its single value,
    // whatever name is asked for.
    PropertyValue Get(std::string_view property, int item) const override {
        if (const auto* box = qobject_cast<const QCheckBox*>(object_)) {
            switch (box->checkState()) {
                case Qt::Unchecked:
                    return 0.0;
                case Qt::Checked:
                    return 1.0;
                case Qt::PartiallyChecked:
                    return 2.0;
            }
        }
        if (const auto* radio = qobject_cast<const QRadioButton*>(object_)) return radio->isChecked();
        if (const auto* edit = qobject_cast<const QLineEdit*>(object_)) {
            // Any echo mode other than Normal counts as a password box. The "*" returned here is
            // what the store tests as not empty.
            if (property == "PasswordChar")
                return std::string(edit->echoMode() == QLineEdit::Normal ? "" : "*");
            return ToAnsi(edit->text());
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(object_)) return ToAnsi(combo->currentText());
        if (const auto* tree = qobject_cast<const QTreeView*>(object_))
            return ToTwips(tree->columnWidth(item - 1));
        // This branch serves both QSlider and QScrollBar.
        if (const auto* slider = qobject_cast<const QAbstractSlider*>(object_))
            return static_cast<double>(slider->value());
        // Unrecognised objects yield empty text, and an empty value is never restored.
        return std::string();
    }

    // Each branch refuses a value whose variant alternative does not fit the widget and leaves the
    // widget unchanged.
    bool Set(std::string_view property, const PropertyValue& value, int item) override {
        if (auto* box = qobject_cast<QCheckBox*>(object_)) {
            auto n = NumberOf(value);
            // Values below 0 or above 2 are refused. Then 0, 1 and 2 map to unticked, ticked and
            // partly ticked.
            if (!n || *n < 0 || *n > 2) return false;
            box->setCheckState(*n == 0 ? Qt::Unchecked : *n == 1 ? Qt::Checked : Qt::PartiallyChecked);
            return true;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(object_)) {
            const bool* on = std::get_if<bool>(&value);
            if (!on) return false;
            SetRadio(radio, *on);
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(object_)) {
            const std::string* text = TextOf(value);
            // Only "Text" can be written. "PasswordChar" is refused, so restoring never changes
            // the echo mode.
            if (!text || property != "Text") return false;
            edit->setText(FromAnsi(*text));
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(object_)) {
            const std::string* text = TextOf(value);
            if (!text) return false;
            const QString wanted = FromAnsi(*text);
            // An editable box takes any text. A drop-down list needs an exact, case-sensitive
            // match, or it refuses the value and keeps its current selection.
            if (combo->isEditable()) {
                combo->setEditText(wanted);
                return true;
            }
            const int index = combo->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0) return false;
            combo->setCurrentIndex(index);
            return true;
        }
        if (auto* tree = qobject_cast<QTreeView*>(object_)) {
            auto n = NumberOf(value);
            // The item is checked against the header count before it is turned into a column, so
            // item 0 or a column beyond the last is refused.
            if (!n || item < 1 || item > tree->header()->count()) return false;
            tree->setColumnWidth(item - 1, ToPixels(*n));
            return true;
        }
        if (auto* slider = qobject_cast<QAbstractSlider*>(object_)) {
            auto n = NumberOf(value);
            // The range check runs before the cast. The cast truncates toward zero, so 12.7
            // becomes 12.
            if (!n || *n < slider->minimum() || *n > slider->maximum()) return false;
            slider->setValue(static_cast<int>(*n));
            return true;
        }
        return false;
    }

private:
    QObject* object_;
    std::string kind_;
};

class QtForm : public FormStateForm {
public:
    // The controls are wrapped once here, so Controls() returns the same objects in StoredControls
    // order for as long as the view lives.
    explicit QtForm(StoredForm& form) : form_(form), widget_(form.FormWidget()) {
        for (QObject* object : form.StoredControls())
            controls_.push_back(std::make_unique<QtControl>(object));
    }

    std::string Name() const override { return ToAnsi(form_.FormName()); }

    // For example, an outer left edge at 100 pixels reads as 1500 twips.
    double Left() const override { return ToTwips(Outer().x()); }
    double Top() const override { return ToTwips(Outer().y()); }
    double Width() const override { return ToTwips(Outer().width()); }
    double Height() const override { return ToTwips(Outer().height()); }
    // moveLeft and moveTop shift the rectangle and keep its size. setWidth and setHeight keep its
    // top-left corner.
    void SetLeft(double twips) override { EditOuter(&QRect::moveLeft, twips); }
    void SetTop(double twips) override { EditOuter(&QRect::moveTop, twips); }
    void SetWidth(double twips) override { EditOuter(&QRect::setWidth, twips); }
    void SetHeight(double twips) override { EditOuter(&QRect::setHeight, twips); }

    // Minimised is tested first, so a window flagged both minimised and maximised reports
    // Minimised.
    FormWindowState WindowState() const override {
        if (widget_->isMinimized()) return FormWindowState::Minimised;
        if (widget_->isMaximized()) return FormWindowState::Maximised;
        return FormWindowState::Normal;
    }
    // The maximised flag is ORed in, so other state flags on the window stay set.
    void Maximise() override { widget_->setWindowState(widget_->windowState() | Qt::WindowMaximized); }

    // A missing property gives an invalid QVariant, which reads as an empty tag.
    std::string Tag() const override { return ToAnsi(widget_->property(kTagProperty).toString()); }
    void SetTag(const std::string& tag) override { widget_->setProperty(kTagProperty, FromAnsi(tag)); }

    // These pointers are owned by controls_ and are valid only while this view exists.
    std::vector<FormStateControl*> Controls() override {
        std::vector<FormStateControl*> result;
        for (auto& c : controls_) result.push_back(c.get());
        return result;
    }

private:
    // The stored place and size are the outer rectangle, frame included.
    // The frame is asked for, not taken from frameGeometry(), which is the
    // bare client area until the window manager has framed a new window.
    QMargins Frame() const {
        // The margins are fetched on first use and then cached in a mutable member, so a change of
        // frame during the view's life is not seen.
        if (!frame_) frame_ = FrameMargins(*widget_);
        return *frame_;
    }
    // For example, a client area at (100,100) of 400×300 with margins 8, 31, 8, 8 gives an outer
    // rectangle at (92,69) of 416×339.
    QRect Outer() const { return widget_->geometry().marginsAdded(Frame()); }
    void SetOuter(const QRect& outer) {
        QRect client = outer.marginsRemoved(Frame());
        // This clamps a negative size to zero. For example, an outer width of 10 with 16 pixels of
        // horizontal frame would leave a client width of -6.
        client.setSize(client.size().expandedTo(QSize(0, 0)));
        widget_->setGeometry(client);
    }
    // One edge or size of the outer rectangle set, the rest kept.
    void EditOuter(void (QRect::*edit)(int), double twips) {
        // Each setter starts from the current outer rectangle. Setting left, top, width and height
        // in turn therefore builds up the whole stored rectangle.
        QRect outer = Outer();
        (outer.*edit)(ToPixels(twips));
        SetOuter(outer);
    }

    StoredForm& form_;
    QWidget* widget_;
    mutable std::optional<QMargins> frame_;
    std::vector<std::unique_ptr<QtControl>> controls_;
};

}  // namespace

// Index() reads this property back with toInt.
void SetControlIndex(QObject* control, int index) { control->setProperty(kIndexProperty, index); }

void SaveFormState(StoredForm& form, const std::string& file) {
    QtForm view(form);
    // The cast selects the store's FormStateForm overload. Without it, this overload would call
    // itself.
    SaveFormState(static_cast<FormStateForm&>(view), file);
}

void SaveControlValues(StoredForm& form, const std::string& file) {
    QtForm view(form);
    SaveControlValues(static_cast<FormStateForm&>(view), file);
}

void RestoreFormState(StoredForm& form, const std::string& file) {
    QtForm view(form);
    RestoreFormState(static_cast<FormStateForm&>(view), file);
}

}  // namespace cadenzor
