#include "mainwindow/options_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>

namespace cadenzor {
namespace {

QCompleter* StandInCompleter() {
    static QPointer<QCompleter> standIn;
    if (!standIn) standIn = new QCompleter(QCoreApplication::instance());
    return standIn;
}

}  // namespace

OptionsBox::OptionsBox(QWidget* parent) : QComboBox(parent) {
    // A line edit of its own makes the box editable without building its
    // drop-down list, which setEditable does at once; 34 boxes at start-up
    // make that noticeable. The list gets its editable look when first shown.
    // The text is the options line as typed: no completion from the presets,
    // which would turn "-V" into a preset or count Enter as a pick.
    // setLineEdit builds a completer for an editor that has none, which costs
    // more than the rest of the box; one shared stand-in, taken off again at
    // once, spares every box that.
    auto* editor = new QLineEdit(this);
    editor->setCompleter(StandInCompleter());
    setLineEdit(editor);
    setCompleter(nullptr);
    setFocusPolicy(Qt::WheelFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // Picking from the list first changes the text, then reports the pick.
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (picked_ >= 0 && (picked_ >= count() || itemText(picked_) != text)) picked_ = -1;
    });
    connect(this, &QComboBox::activated, this, [this](int index) { picked_ = index; });
}

QStringList OptionsBox::Entries() const {
    QStringList entries;
    for (int i = 0; i < count(); ++i) entries << itemText(i);
    return entries;
}

// QComboBox moves its current item (and with it an editable box's text)
// when the list changes; the options line must not follow.
void OptionsBox::KeepTextWhile(auto&& change) {
    const QString text = currentText();
    const int picked = picked_;
    const bool blocked = blockSignals(true);
    change();
    setEditText(text);
    blockSignals(blocked);
    picked_ = picked;
}

void OptionsBox::AppendEntries(const QStringList& entries) {
    KeepTextWhile([&] { addItems(entries); });
}

bool OptionsBox::RemovePickedEntry() {
    const int i = picked_;
    if (i < 0 || i >= count()) return false;
    const int before = i - 1;
    const QString newText = before >= 0 ? itemText(before) : QString();
    const bool blocked = blockSignals(true);
    removeItem(i);
    setEditText(newText);
    blockSignals(blocked);
    picked_ = before;
    return true;
}

int OptionsBox::FittedDropDownWidth() const {
    // The window's own font: the box's parent draws with it.
    const QFontMetrics metrics(parentWidget() ? parentWidget()->font() : font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    return widest + 30;
}

void OptionsBox::showPopup() {
    if (!listPrepared_) {
        setItemDelegate(new QStyledItemDelegate(this));
        listPrepared_ = true;
    }
    if (fitsDropDown_) view()->setMinimumWidth(FittedDropDownWidth());
    QComboBox::showPopup();
}

}  // namespace cadenzor
