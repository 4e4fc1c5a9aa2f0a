#pragma once

// frmTag, "Options": how the console and the programs run, how transcoding
// passes audio on, and how tag.exe names and fills the tags.

#include <QDialog>
#include <QList>

#include "dialogs/dialog_settings.h"
#include "settings/qt/stored_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cadenzor {

class FocusReturn;
class ScriptStarter;

class OptionsDialog : public QDialog, public StoredForm {
    Q_OBJECT
public:
    // Creation: restores the dialog, inherits "On top", fixes the size,
    // greys chkIdle on the Windows 95 family and applies the txtOpts rule.
    // "Tag.exe help" starts its script with the starter given, or with the
    // platform's when none is.
    explicit OptionsDialog(QWidget* parent = nullptr, ScriptStarter* starter = nullptr);

    QString FormName() const override;
    QWidget* FormWidget() override { return this; }
    QList<QObject*> StoredControls() const override;

    // What the controls hold, as a job reads it.
    OptionsValues Values() const;
    void WriteTagFields(const TagFields& fields);
    // Selects optPipe unless optInter is selected; unless a tag source is,
    // optCopyTags on a first start, else optAuto. A first start on POSIX
    // also ticks chkClose and chkSkip, and stores both.
    void SelectDefaults(bool firstStart);

    void reject() override;  // Esc and the close box: forget the edits

private:
    void BuildGeneral();
    void BuildTranscoding();
    void BuildTagger();
    QLabel* FieldLabel(QGroupBox* frame, const QString& caption, int left, int fieldTop);
    void Confirm();  // OK
    void ClearFields();

    QCheckBox* chkClose_ = nullptr;
    QCheckBox* chkIdle_ = nullptr;
    // "Files at a time:", 1 to kMaxFilesAtATime, for cadenzor-cmd --jobs;
    // not created on Windows, where go.bat runs in Windows' own cmd.
    QComboBox* cmbJobs_ = nullptr;
    QCheckBox* chkSkip_ = nullptr;
    QRadioButton* optPipe_ = nullptr;
    QRadioButton* optInter_ = nullptr;
    QRadioButton* optAuto_ = nullptr;
    QRadioButton* optCustom_ = nullptr;
    QLineEdit* txtScheme_ = nullptr;
    QRadioButton* optCopyTags_ = nullptr;
    QCheckBox* chkOpts_ = nullptr;
    QLineEdit* txtOpts_ = nullptr;
    QLineEdit* txtArtist_ = nullptr;
    QLineEdit* txtAlbum_ = nullptr;
    QLineEdit* txtYear_ = nullptr;
    QComboBox* cmbGenre_ = nullptr;
    QLineEdit* txtComment_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdTagHelp_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    QGroupBox* general_ = nullptr;
    QGroupBox* transcoding_ = nullptr;
    QGroupBox* tagger_ = nullptr;
    QList<QObject*> labels_;
    FocusReturn* focusReturn_ = nullptr;
    ScriptStarter* starter_ = nullptr;  // null: the platform's
};

}  // namespace cadenzor
