/*
 * Looks up the Options dialog's controls by object name once, when the object is built, so tests
 * can reach them as plain members. All the lookups run in the default member initializers, in
 * declaration order, right after the dialog reference is bound. Most go through Find, which marks
 * the test failed with the control's name when no child has that name and still returns nullptr.
 * The files-at-a-time combo box and the skip check box are looked up without that check, so a
 * dialog without them yields nullptr and no failure.
 */
#pragma once

// The Options dialog's controls, found by their names as the main window's
// tests find its own.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace cadenzor::testing {

class OptionsControls {
    QDialog& dialog_;  // first: every control below is found in it

public:
    // The constructor body is empty, so an OptionsControls holds the children present when it was
    // built and never sees controls created later.
    explicit OptionsControls(QDialog& dialog) : dialog_(dialog) {}

    // Not created where go.bat runs in Windows' own cmd.
    QComboBox* cmbJobs = dialog_.findChild<QComboBox*>(QStringLiteral("cmbJobs"));
    // Looked up like cmbJobs, without Find's expectation, so tests must check it for nullptr
    // themselves.
    QCheckBox* chkSkip = dialog_.findChild<QCheckBox*>(QStringLiteral("chkSkip"));

    QCheckBox* chkClose = Find<QCheckBox>("chkClose");
    QCheckBox* chkIdle = Find<QCheckBox>("chkIdle");
    QRadioButton* optPipe = Find<QRadioButton>("optPipe");
    QRadioButton* optInter = Find<QRadioButton>("optInter");
    QRadioButton* optAuto = Find<QRadioButton>("optAuto");
    QRadioButton* optCustom = Find<QRadioButton>("optCustom");
    QLineEdit* txtScheme = Find<QLineEdit>("txtScheme");
    QRadioButton* optCopyTags = Find<QRadioButton>("optCopyTags");
    QCheckBox* chkOpts = Find<QCheckBox>("chkOpts");
    QLineEdit* txtOpts = Find<QLineEdit>("txtOpts");
    QLineEdit* txtArtist = Find<QLineEdit>("txtArtist");
    QLineEdit* txtAlbum = Find<QLineEdit>("txtAlbum");
    QLineEdit* txtYear = Find<QLineEdit>("txtYear");
    QComboBox* cmbGenre = Find<QComboBox>("cmbGenre");
    QLineEdit* txtComment = Find<QLineEdit>("txtComment");
    QPushButton* cmdClear = Find<QPushButton>("cmdClear");
    QPushButton* cmdTagHelp = Find<QPushButton>("cmdTagHelp");
    QPushButton* cmdOK = Find<QPushButton>("cmdOK");
    QPushButton* cmdCancel = Find<QPushButton>("cmdCancel");

private:
    template <typename T>
    T* Find(const char* name) const {
        T* control = dialog_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

}  // namespace cadenzor::testing
