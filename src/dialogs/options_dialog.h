#pragma once

// frmTag, "Options": how the console and the programs run, how transcoding
// passes audio on, and how tag.exe names and fills the tags.

#include <QDialog>
#include <QList>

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

class OptionsDialog : public QDialog, public StoredForm {
    Q_OBJECT
public:
    // Creation: restores the dialog, inherits "On top", fixes the size,
    // greys chkIdle on the Windows 95 family and applies the txtOpts rule.
    explicit OptionsDialog(QWidget* parent = nullptr);

    QString FormName() const override;
    QWidget* FormWidget() override { return this; }
    QList<QObject*> StoredControls() const override;

    QCheckBox* chkClose = nullptr;
    QCheckBox* chkIdle = nullptr;
    // "Files at a time:", 1 to kMaxFilesAtATime, for cadenzor-cmd --jobs;
    // not created on Windows, where go.bat runs in Windows' own cmd.
    QComboBox* cmbJobs = nullptr;
    QRadioButton* optPipe = nullptr;
    QRadioButton* optInter = nullptr;
    QRadioButton* optAuto = nullptr;
    QRadioButton* optCustom = nullptr;
    QLineEdit* txtScheme = nullptr;
    QRadioButton* optCopyTags = nullptr;
    QCheckBox* chkOpts = nullptr;
    QLineEdit* txtOpts = nullptr;
    QLineEdit* txtArtist = nullptr;
    QLineEdit* txtAlbum = nullptr;
    QLineEdit* txtYear = nullptr;
    QComboBox* cmbGenre = nullptr;
    QLineEdit* txtComment = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdTagHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;  // Esc and the close box: forget the edits

private:
    void BuildGeneral();
    void BuildTranscoding();
    void BuildTagger();
    QLabel* FieldLabel(QGroupBox* frame, const QString& caption, int left, int fieldTop);
    void Confirm();  // OK
    void ClearFields();

    QGroupBox* general_ = nullptr;
    QGroupBox* transcoding_ = nullptr;
    QGroupBox* tagger_ = nullptr;
    QList<QObject*> labels_;
    FocusReturn* focusReturn_ = nullptr;
};

}  // namespace cadenzor
