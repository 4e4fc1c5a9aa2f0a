#pragma once

// The form-state store for Qt forms. A form (a QWidget or QDialog subclass)
// implements StoredForm and lists its controls in a fixed declared order;
// SaveFormState/RestoreFormState then walk them with the store's rules.
//
// Control names are the widgets' objectName(). A member of a control array,
// such as lblDesc(2), carries objectName "lblDesc" and the dynamic property
// "controlIndex" = 2 (see SetControlIndex). The form's tag lives in the
// widget's dynamic property "formTag".
//
// Kinds: QCheckBox is "CheckBox" (Value 0/1/2), QRadioButton "OptionButton",
// QLineEdit "TextBox" (a password echo mode saves an empty value), QComboBox
// "ComboBox" (an editable box takes any text; a drop-down list selects the
// entry with that text or keeps its selection), QTreeView/QTreeWidget
// "ListView" (column widths), QSlider "Slider", QScrollBar "HScrollBar" or
// "VScrollBar". A dynamic property "controlKind" overrides the kind. Other
// widgets are passed over. Places and sizes are twips, 15 per pixel.
//
// Restoring goes through the widgets' ordinary setters, so forms must react to
// Qt's value-change signals (toggled, stateChanged, currentIndexChanged,
// currentTextChanged, textChanged), not only to clicked.

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>

namespace cadenzor {

class StoredForm {
public:
    virtual ~StoredForm() = default;
    // The form's name in the settings file, e.g. "frmMain".
    virtual QString FormName() const = 0;
    // The window whose placement is stored.
    virtual QWidget* FormWidget() = 0;
    // Every control in the form's declared order.
    virtual QList<QObject*> StoredControls() const = 0;
};

inline constexpr int kTwipsPerPixel = 15;

// Marks a widget as member `index` of the control array named by its objectName.
void SetControlIndex(QObject* control, int index);

// An empty file name means the default settings file.
void SaveFormState(StoredForm& form, const std::string& file = {});
void RestoreFormState(StoredForm& form, const std::string& file = {});
// The controls' values alone (SaveControlValues in settings/form_state.h).
void SaveControlValues(StoredForm& form, const std::string& file = {});

}  // namespace cadenzor
