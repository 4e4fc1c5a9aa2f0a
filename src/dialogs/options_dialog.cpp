/*
 * Builds the Options dialog in code: three frames of controls placed in twips, with OK and Cancel
 * below them. The constructor builds the frames, fits the captions and then runs the creation
 * steps in a fixed order. That order lets the restored values decide which fields are greyed.
 * Values reads the controls into an OptionsValues for a job, while WriteTagFields and
 * SelectDefaults fill them in from outside. OK refuses an empty custom scheme, otherwise stores
 * the form and unloads the dialog; Cancel unloads without storing and hands the focus back.
 * StoredControls is the list the stored-form helpers save and restore.
 */
#include "dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <thread>

#include "base/platform_captions.h"
#include "dialogs/dialog_settings.h"
#include "dialogs/fixed_dialog.h"
#include "dialogs/focus_return.h"
#include "dialogs/main_window_link.h"
#include "dialogs/tool_help.h"
#include "genres/genre_list.h"
#include "jobscript/job_script_parts.h"
#include "jobscript/os_facts.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "widgets/caption_fit.h"
#include "widgets/control_look.h"
#include "widgets/design_frame.h"
#include "widgets/top_most.h"

namespace cadenzor {
namespace {

#ifdef _WIN32
// go.bat runs in Windows' own cmd, one file after another and without a
// journal: no rows for either.
constexpr int kPosixRows = 0;
#else
// The "Files at a time:" row and the "Skip files..." check box under the
// General frame's check boxes; all below them moves down by their height.
constexpr int kPosixRows = 330 + 290;
#endif

constexpr int kClientWidth = 4740;
// Frames and buttons below the POSIX rows move down with them, so on POSIX the height is 6180 +
// 620 = 6800 twips, and 6180 on Windows.
constexpr int kClientHeight = 6180 + kPosixRows;

const char* const kSchemeTip =
    "A = artist, L = album, N = track number, T = title, Y = year, C = comment, G = genre, X = disregard";

// The parent goes last, after the caption or other arguments, as Qt's widget constructors take it;
// the object name is set from the Latin-1 name.
template <typename Control, typename... Args>
Control* Make(QWidget* parent, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The length comes from the view, so the text needs no terminating null.
QString Caption(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// A null box reads as unticked, and so does a partly ticked one, since only Qt::Checked counts.
bool Ticked(const QCheckBox* box) { return box && box->checkState() == Qt::Checked; }

// Field text is converted with ToAnsi, the form the job reads.
std::string Text(const QLineEdit* field) { return ToAnsi(field->text()); }

// Turns the reported version into OsFacts; true on Windows 95, 98 or later, and ME, where the
// constructor greys chkIdle.
bool OnWindows95Family() {
    const VersionInfo v = CurrentPlatform().GetVersion();
    const OsFacts os = OsFactsFor(v.ok, v.platformId, v.major, v.minor);
    return os.IsWin95 || os.IsWin98OrLater || os.IsWinME;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent, ScriptStarter* starter) : QDialog(parent), starter_(starter) {
    // The frames are built before GrowToCaptions so that it sees every caption they hold.
    SetUpFixedDialog(this, QStringLiteral("frmTag"), QStringLiteral("Options"), kClientWidth, kClientHeight);

    BuildGeneral();
    BuildTranscoding();
    BuildTagger();
    GrowToCaptions(*this);
    KeepClearOf(*optCustom_, *txtScheme_);
    KeepClearOf(*chkOpts_, *txtOpts_);

    cmdOK_ = Make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    // Both buttons sit below the frames, so they move down by kPosixRows with them.
    PlaceTwips(cmdOK_, 1022, 5740 + kPosixRows, 1340, 325);
    // Enter anywhere in the dialog runs Confirm.
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &OptionsDialog::Confirm);
    cmdCancel_ = Make<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    PlaceTwips(cmdCancel_, 2482, 5740 + kPosixRows, 1340, 325);
    // Without this, Cancel would become the default button while it has the focus.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &OptionsDialog::reject);
    focusReturn_ = new FocusReturn(this);

    // Creation, in order.
    RestoreFormState(*this);
    // Runs only when a main window is registered and its "On top" is ticked; standing alone, the
    // dialog is never made top-most.
    if (MainWindowLink* link = CurrentMainWindowLink(); link && link->OnTop()) SetTopMost(*this, true);
    FixClientSizeTwips(this, kClientWidth, kClientHeight);
    // Only the box is greyed: Values still reads its stored tick.
    if (OnWindows95Family()) chkIdle_->setEnabled(false);
    // Called explicitly because the stateChanged connection fires only on a change. A box restored
    // as unticked, the state it starts in, emits nothing, and txtOpts would stay usable without
    // this line.
    SetUsable(*txtOpts_, chkOpts_->checkState() != Qt::Unchecked);
}

QString OptionsDialog::FormName() const { return QStringLiteral("frmTag"); }

void OptionsDialog::BuildGeneral() {
    general_ = Make<DesignFrame>(this, "Frame1", QStringLiteral("General"));
    PlaceTwips(general_, 60, 60, 4600, 950 + kPosixRows);
    chkClose_ = Make<QCheckBox>(general_, "chkClose", Caption(kCaptions.closeWhenDone));
    PlaceTwips(chkClose_, 120, 260, 4215, 255);
    chkIdle_ = Make<QCheckBox>(general_, "chkIdle", QStringLiteral("Run the codec in idle priority class"));
    PlaceTwips(chkIdle_, 120, 550, 2895, 255);
    // On Windows this returns here, so cmbJobs_ and chkSkip_ stay null; StoredControls, Values and
    // SelectDefaults test for that.
    if (kPosixRows == 0) return;
    cmbJobs_ = Make<QComboBox>(general_, "cmbJobs");
    // The entries are "1" to kMaxFilesAtATime, so entry index = files − 1.
    for (int files = 1; files <= kMaxFilesAtATime; ++files) cmbJobs_->addItem(QString::number(files));
    // One file per core keeps every core busy; 0 means the count is unknown.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // With 4 cores the index is 3 and the box shows "4", if kMaxFilesAtATime is at least 4. An
    // unknown count of 0 clamps to 1, index 0. The constructor sets this before it restores the
    // stored form.
    cmbJobs_->setCurrentIndex(std::clamp(cores, 1, kMaxFilesAtATime) - 1);
    PlaceTwips(cmbJobs_, 1500, 840, 735, 315);
    LimitDropDown(*cmbJobs_);
    FieldLabel(general_, QStringLiteral("Files at a time:"), 120, 840);
    chkSkip_ = Make<QCheckBox>(general_, "chkSkip", QStringLiteral("Skip files whose output is up to date"));
    PlaceTwips(chkSkip_, 120, 1200, 4215, 255);
}

void OptionsDialog::BuildTranscoding() {
    transcoding_ = Make<DesignFrame>(this, "Frame2", QStringLiteral("Transcoding"));
    PlaceTwips(transcoding_, 60, 1080 + kPosixRows, 4600, 950);
    optPipe_ = Make<QRadioButton>(transcoding_, "optPipe",
                                  QStringLiteral("On-the-fly transcoding (through a pipe)"));
    PlaceTwips(optPipe_, 120, 260, 3135, 255);
    optInter_ = Make<QRadioButton>(transcoding_, "optInter",
                                   QStringLiteral("Use intermediate wav files when transcoding"));
    PlaceTwips(optInter_, 120, 550, 3735, 255);
}

// Places a caption 60 twips below the top of the field it names and collects it in labels_, so
// that StoredControls lists it. The label is returned for KeepClearOf.
QLabel* OptionsDialog::FieldLabel(QGroupBox* frame, const QString& caption, int left, int fieldTop) {
    auto* label = new QLabel(caption, frame);
    PlaceTwipsSized(label, left, fieldTop + 60);
    labels_ << label;
    return label;
}

void OptionsDialog::BuildTagger() {
    tagger_ = Make<DesignFrame>(this, "Frame3", Caption(kCaptions.taggerFrame));
    PlaceTwips(tagger_, 60, 2120 + kPosixRows, 4600, 3550);
    const QString schemeTip = QString::fromLatin1(kSchemeTip);

    optAuto_ = Make<QRadioButton>(tagger_, "optAuto", QStringLiteral("Auto detect filename scheme"));
    PlaceTwips(optAuto_, 120, 260, 2520, 255);
    optCustom_ = Make<QRadioButton>(tagger_, "optCustom", QStringLiteral("Custom filename scheme:"));
    PlaceTwips(optCustom_, 120, 550, 2100, 255);
    optCustom_->setToolTip(schemeTip);
    txtScheme_ = Make<QLineEdit>(tagger_, "txtScheme");
    PlaceTwips(txtScheme_, 2300, 520, 2155, 285);
    txtScheme_->setToolTip(schemeTip);
    optCopyTags_ = Make<QRadioButton>(tagger_, "optCopyTags", QStringLiteral("Copy tags from source files"));
    PlaceTwips(optCopyTags_, 120, 840, 2400, 255);
    chkOpts_ = Make<QCheckBox>(tagger_, "chkOpts", Caption(kCaptions.otherTaggerOptions) + QLatin1Char(':'));
    PlaceTwips(chkOpts_, 120, 1150, 1935, 255);
    txtOpts_ = Make<QLineEdit>(tagger_, "txtOpts");
    PlaceTwips(txtOpts_, 2300, 1110, 2155, 285);

    txtArtist_ = Make<QLineEdit>(tagger_, "txtArtist");
    PlaceTwips(txtArtist_, 840, 1500, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Artist:"), 120, 1500), *txtArtist_);
    txtAlbum_ = Make<QLineEdit>(tagger_, "txtAlbum");
    PlaceTwips(txtAlbum_, 840, 1900, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Album:"), 120, 1900), *txtAlbum_);
    txtYear_ = Make<QLineEdit>(tagger_, "txtYear");
    PlaceTwips(txtYear_, 840, 2300, 735, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Year:"), 120, 2300), *txtYear_);
    cmbGenre_ = Make<QComboBox>(tagger_, "cmbGenre");
    cmbGenre_->setEditable(true);
    cmbGenre_->setInsertPolicy(QComboBox::NoInsert);
    // Any text may be typed; the list only offers names and completes none.
    cmbGenre_->setCompleter(nullptr);
    // GenreList is already sorted without regard to case, so the box lists the names
    // alphabetically.
    for (std::string_view genre : GenreList()) cmbGenre_->addItem(FromAnsi(std::string(genre)));
    // Adding items to an editable box makes the first name its text; clearing it lets the genre
    // start blank.
    cmbGenre_->setEditText(QString());
    PlaceTwips(cmbGenre_, 2400, 2300, 2055, 315);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Genre:"), 1800, 2300), *cmbGenre_);
    txtComment_ = Make<QLineEdit>(tagger_, "txtComment");
    PlaceTwips(txtComment_, 840, 2700, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Comment:"), 120, 2700), *txtComment_);

    cmdClear_ = Make<QPushButton>(tagger_, "cmdClear", QStringLiteral("Clear all fields"));
    PlaceTwips(cmdClear_, 120, 3100, 1455, 325);
    cmdClear_->setAutoDefault(false);
    connect(cmdClear_, &QPushButton::clicked, this, &OptionsDialog::ClearFields);
    cmdTagHelp_ = Make<QPushButton>(tagger_, "cmdTagHelp", Caption(kCaptions.taggerHelp));
    PlaceTwips(cmdTagHelp_, 3000, 3100, 1455, 325);
    cmdTagHelp_->setAutoDefault(false);
    connect(cmdTagHelp_, &QPushButton::clicked, this, [this] { ShowTagHelp(StarterOrPlatform(starter_)); });

    // txtScheme can be used while the custom scheme is chosen; the rule
    // follows the buttons' toggles, so values restored at creation apply it too.
    SetUsable(*txtScheme_, false);
    // Each handler acts only on toggled(true): a radio button turning off comes with another
    // turning on, and that one's handler sets the rule. With no button chosen, the greying above
    // stands.
    connect(optCustom_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetUsable(*txtScheme_, true);
    });
    for (QRadioButton* other : {optAuto_, optCopyTags_})
        connect(other, &QRadioButton::toggled, this, [this](bool on) {
            if (on) SetUsable(*txtScheme_, false);
        });
    connect(chkOpts_, &QCheckBox::stateChanged, this,
            [this](int state) { SetUsable(*txtOpts_, state != Qt::Unchecked); });
}

QList<QObject*> OptionsDialog::StoredControls() const {
    QList<QObject*> controls{general_, chkClose_,  chkIdle_,   transcoding_, optPipe_,     optInter_,
                             tagger_,  optAuto_,   optCustom_, txtScheme_,   optCopyTags_, chkOpts_,
                             txtOpts_, txtArtist_, txtAlbum_,  txtYear_,     cmbGenre_,    txtComment_};
    // The POSIX controls go right after chkIdle, giving …, chkIdle, cmbJobs, chkSkip, transcoding,
    // …; on Windows both are left out.
    if (cmbJobs_) controls.insert(controls.indexOf(chkIdle_) + 1, cmbJobs_);
    if (chkSkip_) controls.insert(controls.indexOf(cmbJobs_) + 1, chkSkip_);
    // Labels and buttons come after all the value controls, in the order they were created.
    controls << labels_ << cmdClear_ << cmdTagHelp_ << cmdOK_ << cmdCancel_;
    return controls;
}

OptionsValues OptionsDialog::Values() const {
    OptionsValues v;
    v.closeWhenDone = Ticked(chkClose_);
    v.idle = Ticked(chkIdle_);
    // On Windows filesAtATime keeps OptionsValues' own default.
    if (cmbJobs_) v.filesAtATime = cmbJobs_->currentIndex() + 1;
    v.skipUpToDate = chkSkip_ != nullptr && Ticked(chkSkip_);
    v.pipeSelected = optPipe_->isChecked();
    v.intermediateSelected = optInter_->isChecked();
    // None results when no tag source is chosen, as before SelectDefaults has run.
    v.tagSource = optAuto_->isChecked()       ? TagSource::Auto
                  : optCustom_->isChecked()   ? TagSource::Custom
                  : optCopyTags_->isChecked() ? TagSource::Copy
                                              : TagSource::None;
    v.scheme = Text(txtScheme_);
    v.otherOptionsTicked = Ticked(chkOpts_);
    v.otherOptions = Text(txtOpts_);
    v.artist = Text(txtArtist_);
    v.album = Text(txtAlbum_);
    v.year = Text(txtYear_);
    v.comment = Text(txtComment_);
    // An editable box's currentText is its edit text, so a genre typed outside the list is passed
    // on as typed.
    v.genre = ToAnsi(cmbGenre_->currentText());
    return v;
}

// Fills only the text fields; radio buttons and ticks keep their states. The genre is set as edit
// text, so names outside the list are shown too.
void OptionsDialog::WriteTagFields(const TagFields& fields) {
    txtScheme_->setText(FromAnsi(fields.scheme));
    txtOpts_->setText(FromAnsi(fields.otherOptions));
    txtArtist_->setText(FromAnsi(fields.artist));
    txtAlbum_->setText(FromAnsi(fields.album));
    txtYear_->setText(FromAnsi(fields.year));
    txtComment_->setText(FromAnsi(fields.comment));
    cmbGenre_->setEditText(FromAnsi(fields.genre));
}

namespace {

// Some of the dialog's controls, stored on their own.
class SomeControls : public StoredForm {
public:
    // Wraps a subset of the dialog's controls under the dialog's own form name, so that
    // SaveControlValues stores only those.
    SomeControls(OptionsDialog& dialog, QList<QObject*> controls) : dialog_(dialog), controls_(std::move(controls)) {}
    QString FormName() const override { return dialog_.FormName(); }
    QWidget* FormWidget() override { return &dialog_; }
    QList<QObject*> StoredControls() const override { return controls_; }

private:
    OptionsDialog& dialog_;
    QList<QObject*> controls_;
};

}  // namespace

void OptionsDialog::SelectDefaults(bool firstStart) {
    // A stored optInter choice is kept; any other state, including none, ends with optPipe chosen.
    if (!optInter_->isChecked()) optPipe_->setChecked(true);
    if (!optAuto_->isChecked() && !optCustom_->isChecked() && !optCopyTags_->isChecked())
        (firstStart ? optCopyTags_ : optAuto_)->setChecked(true);
    // Where the console and the job's journal are Cadenzor's own, a library's
    // second run converts only what changed, and a job that went well closes
    // its console (one with a failure still waits for a key). Stored at once:
    // a later start is no first start, and must not fall back to unticked
    // for want of an OK here.
    if (firstStart && chkSkip_) {
        chkClose_->setChecked(true);
        chkSkip_->setChecked(true);
        SomeControls choices(*this, {chkClose_, chkSkip_});
        SaveControlValues(choices);
    }
}

void OptionsDialog::Confirm() {
    // A custom scheme with an empty box is refused and the dialog stays open with every edit
    // intact.
    if (optCustom_->isChecked() && txtScheme_->text().isEmpty()) {
        ShowMessage(this, "Please enter your custom filename scheme or select auto-detect",
                    MessageIcon::Warning);
        return;
    }
    // Values are stored before the dialog closes and is unloaded.
    SaveFormState(*this);
    done(QDialog::Accepted);
    UnloadOptions();
    // Focus goes to the file list only when a main window is registered.
    if (MainWindowLink* link = CurrentMainWindowLink()) link->FocusFileList();
}

// Only the tag text fields and the genre are emptied; the scheme and the other tagger options are
// kept.
void OptionsDialog::ClearFields() {
    for (QLineEdit* field : {txtArtist_, txtAlbum_, txtYear_, txtComment_}) field->clear();
    cmbGenre_->setEditText(QString());
}

void OptionsDialog::reject() {
    // Nothing is stored, so the edits are lost when the dialog is unloaded after closing.
    QDialog::reject();
    UnloadOptions();
    focusReturn_->AfterReject();
}

}  // namespace cadenzor
