#pragma once

// frmMain, the one top-level window, where a job is put together: the file
// list, the codec list with one options box per codec, the preset buttons,
// the folder box, the check boxes the job reads and the buttons that open
// the dialogs. State lives in the controls; the form-state store saves and
// restores them, and every control reacts to a restored value as to a
// user's change.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "dialogs/main_window_link.h"
#include "jobscript/catalogue.h"
#include "mainwindow/dropped_folders.h"
#include "mainwindow/job_item_states.h"
#include "mainwindow/window_mode.h"
#include "settings/qt/stored_form.h"

namespace cadenzor {

class FileListView;
class JobWatcher;
class OptionsBox;
class PushCheckBox;
struct DroppedItems;
struct WrittenJournal;

class frmMain : public QWidget, public StoredForm, public MainWindowLink {
    Q_OBJECT
public:
    // Scripts are started with the starter given, or with the platform's
    // when none is.
    explicit frmMain(ScriptStarter* starter = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up sequence: fills the codec list from the Locations
    // settings, restores the stored state, selects a codec, creates the
    // presets folder and gives the Options settings their defaults.
    void Load();

    // StoredForm
    QString FormName() const override;
    QWidget* FormWidget() override;
    QList<QObject*> StoredControls() const override;

    // MainWindowLink, for the dialogs.
    QWidget* Window() override { return this; }
    bool OnTop() const override;
    std::string SelectedCodecName() const override;
    void ClearCodecList() override;
    // Appends the offered codecs to the codec list, in the order the
    // Locations settings choose. Neither clears nor selects.
    void FillCodecList() override;
    void RestoreState() override;
    void SelectFirstCodecIfNone() override;
    void FocusFileList() override;
    ScriptStarter& Starter() override;

    // Runs codec selection for the codec list's current text.
    void SelectCodec();

    // The options box of a codec, or null when the codec has none.
    OptionsBox* OptionsBoxFor(const std::string& codecName) const;
    OptionsBox* OptionsBoxOf(const ToolEntry& tool) const;
    const std::vector<OptionsBox*>& OptionsBoxes() const { return optionsBoxes_; }
    FileListView* FileList() const { return lvMp3_; }

    // The button and drop handlers, public so that tests drive them as the
    // user would.
    void AddFilesThroughDialog();
    void AddDroppedPaths(const QStringList& nativePaths);
    // Takes paths that a later `cadenzor PATH...` of the same data folder
    // sends (platform/qt/open_paths_link.h), as a drop, and comes to the front.
    void AcceptPathsFrom(const QString& serverName);
    void RemoveSelectedFiles();
    void ClearFiles();
    // Brings the list up to date with the folders dropped on it (F5 in the
    // list, and Go); says so beside the list's caption when anything
    // changed, or when asked, that nothing did.
    void RefreshDroppedFolders(bool asked);
    void AddPreset();
    void RemovePreset();
    void BrowseFolder();
    // Puts a folder held in Windows form into the folder box as a person
    // reads it (POSIX form on POSIX).
    void ShowFolder(const std::string& windowsFolder);
    // The folder as typed ("~/out", "Z:\home\u\out") shown back as read.
    void ShowTypedFolder();
    // The box's folder as the job reads it, in Windows form with one
    // trailing backslash, not yet resolved ("~" stays).
    std::string TypedFolderText() const;
    // The typed folder in native form when it names a folder that exists;
    // else the empty text.
    std::string TypedFolderThatExists() const;
    void Go();

    // The outer size in twips, as the layout rule reads it: the client area
    // plus the designed frame, so the rule does not depend on the window
    // manager's decorations.
    int OuterWidthTwips() const;
    int OuterHeightTwips() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReportListed(const DroppedItems& listed);
    void BuildControls();
    void ConnectHandlers();
    void ApplyInputTick();
    void ApplyInputControls(const InputTickControls& input);
    void ApplyOnTop();
    // A first start's codec and seeded presets (mainwindow/first_start.h).
    void OfferFirstStartChoices();
    void UpdatePathToolTip();
    void Unload();
    // The buttons that open dialogs or a tool's help.
    void OpenOptions();
    void OpenLocations();
    void OpenAbout();
    void OpenCodecHelp();
    // A tool's own settings window, started when the focus reaches its box.
    void OpenProgramWindow(const ToolEntry& tool);
    std::string AppFolder() const;
    std::string PresetPathFor(const ToolEntry& tool) const;
    void SavePresets(const ToolEntry& tool, const OptionsBox& box);
#ifndef _WIN32
    // The states of the job this window started, in the list and the title
    // (job_states_window.cpp).
    void ConnectJobStates();
    void WatchJob(const std::string& scriptPath, WrittenJournal written, JobShape shape);
    void ShowJobProgress();
    void ShowJobFinish(const JobProgress& progress);
    void ForgetJobStates();
#endif

    FileListView* lvMp3_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRmv_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    PushCheckBox* chkOntop_ = nullptr;
    QPushButton* cmdConf_ = nullptr;
    QPushButton* cmdLocations_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdGo_ = nullptr;
    QLabel* Label2_ = nullptr;
    QCheckBox* chkInput_ = nullptr;
    QComboBox* cmbEnc_ = nullptr;
    QCheckBox* chkDel_ = nullptr;
    QCheckBox* chkTag_ = nullptr;
    QLabel* Label1_ = nullptr;
    QPushButton* cmd_AddPreset_ = nullptr;
    QPushButton* cmd_RmvPreset_ = nullptr;
    QLabel* lblDesc2_ = nullptr;
    QLineEdit* txtPath_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* cmdAbout_ = nullptr;

    std::vector<OptionsBox*> optionsBoxes_;  // the catalogue's order
    std::map<std::string, OptionsBox*, std::less<>> optionsBoxByName_;
    QList<QObject*> declaredControls_;  // the store's walk
    bool unloaded_ = false;
    ScriptStarter* starter_ = nullptr;  // null: the platform's
    DroppedFolders droppedFolders_;
#ifndef _WIN32
    JobWatcher* jobWatcher_ = nullptr;
    JobShape jobShape_;
    bool jobFinishShown_ = false;
#endif
};

}  // namespace cadenzor
