#pragma once

// An options box: an editable drop-down whose text is a tool's options line
// and whose list holds the tool's presets. Unlike a plain QComboBox, adding
// or removing entries never changes the text, and the box remembers which
// entry was last picked from the list until the text is typed over.

#include <QComboBox>
#include <QStringList>

namespace cadenzor {

class OptionsBox : public QComboBox {
    Q_OBJECT
public:
    explicit OptionsBox(QWidget* parent = nullptr);

    // The entry last picked from the list while the text still reads as
    // that entry; -1 when there is none.
    int PickedIndex() const { return picked_; }

    QStringList Entries() const;
    // Appends entries at the end of the list; the text stays as it was.
    void AppendEntries(const QStringList& entries);
    // Removes the picked entry: the entry before it becomes the picked one
    // and the text, or, for the first entry, nothing is picked and the text
    // is cleared. False when no entry is picked.
    bool RemovePickedEntry();

    // Whether the drop-down list widens to its longest entry.
    void SetFitsDropDownWidth(bool fits) { fitsDropDown_ = fits; }
    // The drop-down width the box asks for: the widest entry, measured in the
    // window's font, plus 30 pixels.
    int FittedDropDownWidth() const;

    void showPopup() override;

private:
    void KeepTextWhile(auto&& change);

    int picked_ = -1;
    bool fitsDropDown_ = false;
    bool listPrepared_ = false;
};

}  // namespace cadenzor
