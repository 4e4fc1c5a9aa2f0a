#pragma once

// frmLocations, "Locations": per back-end program whether it is offered in
// the codec list and where its program file lies, on three tabs of twelve
// rows built from the catalogue (the fourth holds the later rows), plus
// "Codec list in alphabetical order".

#include <QDialog>
#include <QList>
#include <string>
#include <string_view>
#include <vector>

#include "settings/qt/stored_form.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace cadenzor {

class FocusReturn;
struct ToolEntry;

class LocationsDialog : public QDialog, public StoredForm {
    Q_OBJECT
public:
    // Creation: restores the dialog, inherits "On top", fixes the size and
    // shows the first tab. Stays hidden until shown.
    explicit LocationsDialog(QWidget* parent = nullptr);

    QString FormName() const override;
    QWidget* FormWidget() override { return this; }
    QList<QObject*> StoredControls() const override;

    // The row controls of a tool key ("tag" for the tagger); null for an unknown key.
    QCheckBox* AvailabilityBox(std::string_view toolKey) const;
    QLineEdit* PathBox(std::string_view toolKey) const;
    // The program file a tool's box names, in the Windows form the job
    // script holds: the catalogue's program for an empty box that hints at
    // what runs instead (POSIX), otherwise the box's path as typed, in any
    // form the platform reads ("/usr/bin/lame", "~/bin/lame", "lame.exe").
    std::string ProgramFile(std::string_view toolKey) const;
    QCheckBox* SortBox() const { return sort_; }

    // Selects tab 1..4 and shows its frame; other numbers change nothing.
    void ShowTab(int index);

    void reject() override;  // Cancel, Esc and the close box: forget the edits

private:
    struct Row {
        const ToolEntry* tool;
        QCheckBox* available;
        QLineEdit* path;
        QPushButton* browse;
    };

    void BuildRows();
    // Each box's path as a person reads it on this system.
    void ShowPathsAsRead();
    void AlignPathColumns();
    void CoupleLaunchers();
    void Browse(const ToolEntry& tool, QLineEdit* path);
    void Confirm();  // OK

    QTabBar* tabs_ = nullptr;
    std::vector<QFrame*> frames_;
    std::vector<Row> rows_;
    QCheckBox* sort_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    FocusReturn* focusReturn_ = nullptr;
};

}  // namespace cadenzor
