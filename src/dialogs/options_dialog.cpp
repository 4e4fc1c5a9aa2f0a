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
#include "widgets/top_most.h"

namespace cadenzor {
namespace {

#ifdef _WIN32
// go.bat runs in Windows' own cmd, one file after another: no row for it.
constexpr int kJobsRow = 0;
#else
// The "Files at a time:" row under the General frame's check boxes; all
// below it moves down by its height.
constexpr int kJobsRow = 330;
#endif

constexpr int kClientWidth = 4740;
constexpr int kClientHeight = 6180 + kJobsRow;

const char* const kSchemeTip =
    "A = artist, L = album, N = track number, T = title, Y = year, C = comment, G = genre, X = disregard";

template <typename Control, typename... Args>
Control* Make(QWidget* parent, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

bool OnWindows95Family() {
    const VersionInfo v = CurrentPlatform().GetVersion();
    const OsFacts os = OsFactsFor(v.ok, v.platformId, v.major, v.minor);
    return os.IsWin95 || os.IsWin98OrLater || os.IsWinME;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(this, QStringLiteral("frmTag"), QStringLiteral("Options"), kClientWidth, kClientHeight);

    BuildGeneral();
    BuildTranscoding();
    BuildTagger();
    GrowToCaptions(*this);
    KeepClearOf(*optCustom, *txtScheme);
    KeepClearOf(*chkOpts, *txtOpts);

    cmdOK = Make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    PlaceTwips(cmdOK, 1022, 5740 + kJobsRow, 1340, 325);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::Confirm);
    cmdCancel = Make<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    PlaceTwips(cmdCancel, 2482, 5740 + kJobsRow, 1340, 325);
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    focusReturn_ = new FocusReturn(this);

    // Creation, in order.
    RestoreFormState(*this);
    if (MainWindowLink* link = CurrentMainWindowLink(); link && link->OnTop()) SetTopMost(*this, true);
    FixClientSizeTwips(this, kClientWidth, kClientHeight);
    if (OnWindows95Family()) chkIdle->setEnabled(false);
    SetUsable(*txtOpts, chkOpts->checkState() != Qt::Unchecked);
}

QString OptionsDialog::FormName() const { return QStringLiteral("frmTag"); }

void OptionsDialog::BuildGeneral() {
    general_ = Make<QGroupBox>(this, "Frame1", QStringLiteral("General"));
    PlaceTwips(general_, 60, 60, 4600, 950 + kJobsRow);
    chkClose = Make<QCheckBox>(general_, "chkClose",
                               QStringLiteral("Close the DOS-window when processing is finished"));
    PlaceTwips(chkClose, 120, 260, 4215, 255);
    chkIdle = Make<QCheckBox>(general_, "chkIdle", QStringLiteral("Run the codec in idle priority class"));
    PlaceTwips(chkIdle, 120, 550, 2895, 255);
    if (kJobsRow == 0) return;
    cmbJobs = Make<QComboBox>(general_, "cmbJobs");
    for (int files = 1; files <= kMaxFilesAtATime; ++files) cmbJobs->addItem(QString::number(files));
    // One file per core keeps every core busy; 0 means the count is unknown.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    cmbJobs->setCurrentIndex(std::clamp(cores, 1, kMaxFilesAtATime) - 1);
    PlaceTwips(cmbJobs, 1500, 840, 735, 315);
    FieldLabel(general_, QStringLiteral("Files at a time:"), 120, 840);
}

void OptionsDialog::BuildTranscoding() {
    transcoding_ = Make<QGroupBox>(this, "Frame2", QStringLiteral("Transcoding"));
    PlaceTwips(transcoding_, 60, 1080 + kJobsRow, 4600, 950);
    optPipe = Make<QRadioButton>(transcoding_, "optPipe",
                                 QStringLiteral("On-the-fly transcoding (through a pipe)"));
    PlaceTwips(optPipe, 120, 260, 3135, 255);
    optInter = Make<QRadioButton>(transcoding_, "optInter",
                                  QStringLiteral("Use intermediate wav files when transcoding"));
    PlaceTwips(optInter, 120, 550, 3735, 255);
}

QLabel* OptionsDialog::FieldLabel(QGroupBox* frame, const QString& caption, int left, int fieldTop) {
    auto* label = new QLabel(caption, frame);
    PlaceTwipsSized(label, left, fieldTop + 60);
    labels_ << label;
    return label;
}

void OptionsDialog::BuildTagger() {
    tagger_ = Make<QGroupBox>(this, "Frame3", QStringLiteral("Tag.exe"));
    PlaceTwips(tagger_, 60, 2120 + kJobsRow, 4600, 3550);
    const QString schemeTip = QString::fromLatin1(kSchemeTip);

    optAuto = Make<QRadioButton>(tagger_, "optAuto", QStringLiteral("Auto detect filename scheme"));
    PlaceTwips(optAuto, 120, 260, 2520, 255);
    optCustom = Make<QRadioButton>(tagger_, "optCustom", QStringLiteral("Custom filename scheme:"));
    PlaceTwips(optCustom, 120, 550, 2100, 255);
    optCustom->setToolTip(schemeTip);
    txtScheme = Make<QLineEdit>(tagger_, "txtScheme");
    PlaceTwips(txtScheme, 2300, 520, 2155, 285);
    txtScheme->setToolTip(schemeTip);
    optCopyTags = Make<QRadioButton>(tagger_, "optCopyTags", QStringLiteral("Copy tags from source files"));
    PlaceTwips(optCopyTags, 120, 840, 2400, 255);
    chkOpts = Make<QCheckBox>(tagger_, "chkOpts", QStringLiteral("Other tag.exe options:"));
    PlaceTwips(chkOpts, 120, 1150, 1935, 255);
    txtOpts = Make<QLineEdit>(tagger_, "txtOpts");
    PlaceTwips(txtOpts, 2300, 1110, 2155, 285);

    txtArtist = Make<QLineEdit>(tagger_, "txtArtist");
    PlaceTwips(txtArtist, 840, 1500, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Artist:"), 120, 1500), *txtArtist);
    txtAlbum = Make<QLineEdit>(tagger_, "txtAlbum");
    PlaceTwips(txtAlbum, 840, 1900, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Album:"), 120, 1900), *txtAlbum);
    txtYear = Make<QLineEdit>(tagger_, "txtYear");
    PlaceTwips(txtYear, 840, 2300, 735, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Year:"), 120, 2300), *txtYear);
    cmbGenre = Make<QComboBox>(tagger_, "cmbGenre");
    cmbGenre->setEditable(true);
    cmbGenre->setInsertPolicy(QComboBox::NoInsert);
    // Any text may be typed; the list only offers names and completes none.
    cmbGenre->setCompleter(nullptr);
    for (std::string_view genre : GenreList()) cmbGenre->addItem(FromAnsi(std::string(genre)));
    cmbGenre->setEditText(QString());
    PlaceTwips(cmbGenre, 2400, 2300, 2055, 315);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Genre:"), 1800, 2300), *cmbGenre);
    txtComment = Make<QLineEdit>(tagger_, "txtComment");
    PlaceTwips(txtComment, 840, 2700, 3615, 285);
    KeepClearOf(*FieldLabel(tagger_, QStringLiteral("Comment:"), 120, 2700), *txtComment);

    cmdClear = Make<QPushButton>(tagger_, "cmdClear", QStringLiteral("Clear all fields"));
    PlaceTwips(cmdClear, 120, 3100, 1455, 325);
    cmdClear->setAutoDefault(false);
    connect(cmdClear, &QPushButton::clicked, this, &OptionsDialog::ClearFields);
    cmdTagHelp = Make<QPushButton>(tagger_, "cmdTagHelp", QStringLiteral("Tag.exe help"));
    PlaceTwips(cmdTagHelp, 3000, 3100, 1455, 325);
    cmdTagHelp->setAutoDefault(false);
    connect(cmdTagHelp, &QPushButton::clicked, this, [] { ShowTagHelp(); });

    // txtScheme can be used while the custom scheme is chosen; the rule
    // follows the buttons' toggles, so values restored at creation apply it too.
    SetUsable(*txtScheme, false);
    connect(optCustom, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetUsable(*txtScheme, true);
    });
    for (QRadioButton* other : {optAuto, optCopyTags})
        connect(other, &QRadioButton::toggled, this, [this](bool on) {
            if (on) SetUsable(*txtScheme, false);
        });
    connect(chkOpts, &QCheckBox::stateChanged, this,
            [this](int state) { SetUsable(*txtOpts, state != Qt::Unchecked); });
}

QList<QObject*> OptionsDialog::StoredControls() const {
    QList<QObject*> controls{general_, chkClose,  chkIdle,   transcoding_, optPipe,     optInter,
                             tagger_,  optAuto,   optCustom, txtScheme,    optCopyTags, chkOpts,
                             txtOpts,  txtArtist, txtAlbum,  txtYear,      cmbGenre,    txtComment};
    if (cmbJobs) controls.insert(controls.indexOf(chkIdle) + 1, cmbJobs);
    controls << labels_ << cmdClear << cmdTagHelp << cmdOK << cmdCancel;
    return controls;
}

void OptionsDialog::Confirm() {
    if (optCustom->isChecked() && txtScheme->text().isEmpty()) {
        ShowMessage(this, "Please enter your custom filename scheme or select auto-detect",
                    MessageIcon::Warning);
        return;
    }
    SaveFormState(*this);
    done(QDialog::Accepted);
    UnloadOptions();
    if (MainWindowLink* link = CurrentMainWindowLink()) link->FocusFileList();
}

void OptionsDialog::ClearFields() {
    for (QLineEdit* field : {txtArtist, txtAlbum, txtYear, txtComment}) field->clear();
    cmbGenre->setEditText(QString());
}

void OptionsDialog::reject() {
    QDialog::reject();
    UnloadOptions();
    focusReturn_->AfterReject();
}

}  // namespace cadenzor
