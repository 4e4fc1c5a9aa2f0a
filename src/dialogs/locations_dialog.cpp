#include "dialogs/locations_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "base/text_helpers.h"
#include "dialogs/dialog_settings.h"
#include "dialogs/fixed_dialog.h"
#include "dialogs/focus_return.h"
#include "dialogs/main_window_link.h"
#include "jobscript/catalogue.h"
#include "platform/display_path.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "settings/dialog_folders.h"
#include "settings/form_state.h"
#include "settings/settings_file.h"
#include "widgets/caption_fit.h"
#include "widgets/top_most.h"

namespace cadenzor {
namespace {

constexpr int kClientWidth = 6990;
constexpr int kClientHeight = 5670;
constexpr int kTabCount = 4;
const char* const kTabCaptions[kTabCount] = {"Lossy", "Lossy + lossless", "Lossless + others", "Opus + gain"};

int RowTop(int row) { return 240 + 360 * (row - 1); }

// The browse filter: the tool's own program file first, then any .exe, then anything.
std::string BrowseFilter(std::string_view program) {
    using namespace std::string_literals;
    const std::string file(program);
    return file + '\0' + file + '\0' + "Executable files (*.exe)"s + '\0' + "*.exe"s + '\0' +
           "All files (*.*)"s + '\0' + "*.*"s;
}

// A tool whose box the settings file holds nothing for (a first start, or
// Locations never confirmed with OK) is offered only when its program is
// there to run, so that the codec list holds the installed tools. A value
// in the file is followed as it stands, also by the QuickTime box coupled
// to it: so a box is only ever unticked here.
void OfferInstalledTools(LocationsDialog& dialog) {
    Platform& platform = CurrentPlatform();
    std::vector<ProfileKey> keys;
    for (const ToolEntry& tool : Catalogue()) {
        keys.push_back({std::string(kControlDataSection), "frmLocations." + AvailabilityBoxName(tool) + ".Value"});
    }
    const std::vector<std::string> stored = ReadSettings(platform, keys);
    std::size_t i = 0;
    for (const ToolEntry& tool : Catalogue()) {
        if (!stored[i++].empty()) continue;
        if (!platform.ProgramInstalled(dialog.ProgramFile(tool.key))) {
            dialog.AvailabilityBox(tool.key)->setChecked(false);
        }
    }
}

}  // namespace

LocationsDialog::LocationsDialog(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(this, QStringLiteral("frmLocations"), QStringLiteral("Locations"), kClientWidth,
                     kClientHeight);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    for (const char* caption : kTabCaptions) tabs_->addTab(QString::fromLatin1(caption));
    PlaceTwips(tabs_, 60, 60, 6855, 5055);
    tabs_->setExpanding(false);
    tabs_->adjustSize();
    tabs_->move(TwipsToPixels(60), TwipsToPixels(60));
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { ShowTab(index + 1); });

    for (int i = 0; i < kTabCount; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        frame->setFrameShape(QFrame::StyledPanel);
        PlaceTwips(frame, 120, 400, 6735, 4620);
        frame->hide();
        frames_.push_back(frame);
    }
    BuildRows();

    sort_ = new QCheckBox(QStringLiteral("Codec list in alphabetical order"), this);
    sort_->setObjectName(QStringLiteral("chkSort"));
    PlaceTwips(sort_, 240, 5240, 2655, 255);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOKLoc"));
    PlaceTwips(ok_, 4320, 5180, 1215, 375);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &LocationsDialog::Confirm);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancelLoc"));
    PlaceTwips(cancel_, 5680, 5180, 1215, 375);
    connect(cancel_, &QPushButton::clicked, this, &LocationsDialog::reject);
    focusReturn_ = new FocusReturn(this);

    CoupleLaunchers();

    // Creation, in order: restore (and offer what is installed), inherit
    // "On top", the fixed size again, the first tab.
    RestoreFormState(*this);
    ShowPathsAsRead();
    OfferInstalledTools(*this);
    if (MainWindowLink* link = CurrentMainWindowLink(); link && link->OnTop()) SetTopMost(*this, true);
    FixClientSizeTwips(this, kClientWidth, kClientHeight);
    ShowTab(1);
}

QString LocationsDialog::FormName() const { return QStringLiteral("frmLocations"); }

void LocationsDialog::BuildRows() {
    for (const ToolEntry& tool : Catalogue()) {
        QFrame* frame = frames_.at(static_cast<std::size_t>(tool.tab - 1));
        const int top = RowTop(tool.row);

        auto* available = new QCheckBox(FromAnsi(std::string(tool.caption)), frame);
        available->setObjectName(FromAnsi(AvailabilityBoxName(tool)));
        available->setChecked(true);
        // As tall as the path box beside it, so that both texts stand on
        // one line.
        PlaceTwipsSized(available, 120, top);
        available->resize(available->width(), TwipsToPixels(285));

        // Where a box left empty stands for the catalogue's program (POSIX),
        // a first start leaves it empty, its grey hint naming what runs.
        auto* path = new QLineEdit(frame);
        const std::string program(tool.defaultProgram);
        const std::string hint = CurrentPlatform().EmptyProgramBoxHint(program);
        if (hint.empty()) {
            path->setText(FromAnsi(program));
        } else {
            path->setPlaceholderText(FromAnsi(hint));
        }
        path->setObjectName(FromAnsi(PathBoxName(tool)));
        connect(path, &QLineEdit::editingFinished, this, [this] { ShowPathsAsRead(); });
        PlaceTwips(path, 1920, top, 4215, 285);
        KeepClearOf(*available, *path);
        PutOnTextLine(*available, *path);

        auto* browse = new QPushButton(QStringLiteral("..."), frame);
        browse->setObjectName(FromAnsi(BrowseButtonName(tool)));
        browse->setAutoDefault(false);
        PlaceTwips(browse, 6240, top, 375, 285);
        connect(browse, &QPushButton::clicked, this, [this, &tool, path] { Browse(tool, path); });

        rows_.push_back({&tool, available, path, browse});
    }
    AlignPathColumns();
}

// A caption wider in the stand-in font than designed pushes its path box
// right; the other boxes of its tab follow, so that the tab keeps one column.
void LocationsDialog::AlignPathColumns() {
    for (QFrame* frame : frames_) {
        int left = 0;
        for (const Row& row : rows_)
            if (row.path->parentWidget() == frame) left = std::max(left, row.path->x());
        for (const Row& row : rows_) {
            if (row.path->parentWidget() != frame) continue;
            QRect place = row.path->geometry();
            place.setLeft(left);
            row.path->setGeometry(place);
        }
    }
}

// A program and the one that launches it (QuickTime and its companion) are
// offered together or not at all. Reacting to toggled also covers values put
// back by the settings store.
void LocationsDialog::CoupleLaunchers() {
    for (const Row& row : rows_) {
        QCheckBox* launcher = AvailabilityBox(row.tool->launcher);
        if (!launcher) continue;
        connect(row.available, &QCheckBox::toggled, launcher, &QCheckBox::setChecked);
        connect(launcher, &QCheckBox::toggled, row.available, &QCheckBox::setChecked);
    }
}

QList<QObject*> LocationsDialog::StoredControls() const {
    QList<QObject*> controls{tabs_};
    for (QFrame* frame : frames_) controls << frame;
    for (const Row& row : rows_) controls << row.available << row.path << row.browse;
    controls << sort_ << ok_ << cancel_;
    return controls;
}

std::string LocationsDialog::ProgramFile(std::string_view toolKey) const {
    for (const Row& row : rows_) {
        if (row.tool->key != toolKey) continue;
        const std::string text = ToAnsi(row.path->text());
        const bool standsForCatalogue = text.empty() && !row.path->placeholderText().isEmpty();
        if (standsForCatalogue) return std::string(row.tool->defaultProgram);
        return ParseTypedPath(text);
    }
    return {};
}

// A path typed or stored in any form ("Z:\usr\bin\lame", "~/bin/lame")
// reads as this system writes it, and is stored so.
void LocationsDialog::ShowPathsAsRead() {
    for (const Row& row : rows_) {
        const QString shown = FromAnsi(DisplayPath(ParseTypedPath(ToAnsi(row.path->text()))));
        if (shown != row.path->text()) row.path->setText(shown);
    }
}

QCheckBox* LocationsDialog::AvailabilityBox(std::string_view toolKey) const {
    for (const Row& row : rows_)
        if (row.tool->key == toolKey) return row.available;
    return nullptr;
}

QLineEdit* LocationsDialog::PathBox(std::string_view toolKey) const {
    for (const Row& row : rows_)
        if (row.tool->key == toolKey) return row.path;
    return nullptr;
}

void LocationsDialog::ShowTab(int index) {
    if (index < 1 || index > kTabCount) return;
    if (tabs_->currentIndex() != index - 1) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(index - 1);
    }
    for (int i = 0; i < kTabCount; ++i) frames_[static_cast<std::size_t>(i)]->setVisible(i == index - 1);
}

void LocationsDialog::Browse(const ToolEntry& tool, QLineEdit* path) {
    const std::string button = BrowseButtonName(tool);
    Platform& platform = CurrentPlatform();
    const OpenDialogResult result = ShowOpenDialog(this, BrowseFilter(tool.defaultProgram),
                                                   LastDialogFolder(platform, "frmLocations", button));
    RememberDialogFolder(platform, "frmLocations", button, result.Folder);
    if (result.Count < 1 || result.Files.empty()) return;
    path->setText(FromAnsi(DisplayPath(AddBackslash(result.Folder) + result.Files.front())));
}

void LocationsDialog::Confirm() {
    ShowPathsAsRead();
    SaveFormState(*this);
    if (MainWindowLink* link = CurrentMainWindowLink()) {
        link->ClearCodecList();
        link->FillCodecList();
        link->RestoreState();
        link->SelectFirstCodecIfNone();
    }
    done(QDialog::Accepted);
    UnloadLocations();
    if (MainWindowLink* link = CurrentMainWindowLink()) link->FocusFileList();
}

void LocationsDialog::reject() {
    QDialog::reject();
    UnloadLocations();
    focusReturn_->AfterReject();
}

}  // namespace cadenzor
