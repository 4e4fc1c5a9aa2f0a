#pragma once

// What the dialogs need of the main window. frmMain implements it and
// registers itself with SetMainWindowLink; tests install a small fake.

#include <string>

class QWidget;

namespace cadenzor {

class ScriptStarter;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // The main window, owner of the dialogs.
    virtual QWidget* Window() = 0;
    // Whether "On top" (chkOntop) is ticked.
    virtual bool OnTop() const = 0;
    // The text of the codec list cmbEnc; empty when nothing is selected.
    virtual std::string SelectedCodecName() const = 0;

    // The steps of the Locations dialog's OK, in the order it calls them:
    // empty cmbEnc; FillCodecList; RestoreFormState of the main window; and
    // when nothing is selected, select the first entry (running codec selection).
    virtual void ClearCodecList() = 0;
    virtual void FillCodecList() = 0;
    virtual void RestoreState() = 0;
    virtual void SelectFirstCodecIfNone() = 0;

    // Gives the keyboard focus to the file list lvMp3 when it is enabled.
    virtual void FocusFileList() = 0;

    // What the main window starts go.bat and help.bat with; the dialogs
    // start their help the same way.
    virtual ScriptStarter& Starter() = 0;
};

// The main window in use, or null (no main window: dialogs stand alone).
MainWindowLink* CurrentMainWindowLink();
void SetMainWindowLink(MainWindowLink* link);

}  // namespace cadenzor
