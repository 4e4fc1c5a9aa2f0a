#include "mainwindow/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "base/text_helpers.h"
#include "dialogs/dialog_settings.h"
#include "dialogs/help_script.h"
#include "icon/app_icon.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/first_start.h"
#include "mainwindow/main_window_design.h"
#include "mainwindow/options_box.h"
#include "mainwindow/preset_file.h"
#include "mainwindow/tab_order.h"
#include "mainwindow/window_layout.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "settings/settings_file.h"
#include "widgets/caption_fit.h"
#include "widgets/control_look.h"
#include "widgets/design_font.h"
#include "widgets/group_headings.h"
#include "widgets/push_check_box.h"
#include "widgets/top_most.h"
#include "widgets/twips.h"

namespace cadenzor {

namespace {

QString Text(std::string_view text) { return FromAnsi(std::string(text)); }

QWidget* CreateControl(const ControlDesign& design, QWidget* form) {
    switch (design.kind) {
        case DesignKind::Button:
            return new QPushButton(Text(design.caption), form);
        case DesignKind::PushCheckBox:
            return new PushCheckBox(Text(design.caption), form);
        case DesignKind::CheckBox:
            return new QCheckBox(Text(design.caption), form);
        case DesignKind::Label:
            return new QLabel(Text(design.caption), form);
        case DesignKind::CodecList:
            return new QComboBox(form);
        case DesignKind::TextBox:
            return new QLineEdit(form);
        case DesignKind::FileList: {
            auto* list = new FileListView(form);
            list->setHeaderLabels({Text(design.caption)});
            return list;
        }
        case DesignKind::OptionsBoxes:
            break;
    }
    return nullptr;
}

// Whether the user moved the focus to a control, by a click or by Tab, as
// opposed to the window being activated again (after NEncode's own window
// closes, say) or a program's setFocus.
bool MovedThereByUser(const QFocusEvent& focus) {
    const Qt::FocusReason reason = focus.reason();
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

}  // namespace

frmMain::frmMain(ScriptStarter* starter, QWidget* parent) : QWidget(parent), starter_(starter) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Text(kMainWindowCaption));
    setWindowIcon(CadenzorIcon());
    // Where the program's main has not set it already; this window was
    // built in Qt's font then, and its captions must be measured in this one.
    UseFormFont();
    setFont(QApplication::font());
    setMinimumSize(TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight));
    resize(TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight));
    BuildControls();
    ConnectHandlers();
#ifndef _WIN32
    ConnectJobStates();
#endif
    SetMainWindowLink(this);
    // The native window exists from now on, so the frame it will have can be
    // learnt when the stored outer size is applied, before it is shown.
    create();
}

frmMain::~frmMain() {
    // The list, deleted after this destructor, must not call back into it.
    lvMp3_->model()->disconnect(this);
    if (CurrentMainWindowLink() == this) SetMainWindowLink(nullptr);
}

void frmMain::BuildControls() {
    for (const ControlDesign& design : MainWindowDesign()) {
        if (design.kind == DesignKind::OptionsBoxes) {
            // One box per distinct options box of the catalogue, in its order.
            for (const ToolEntry& tool : Catalogue()) {
                if (tool.optionsBox.empty() || optionsBoxByName_.contains(tool.optionsBox)) continue;
                auto* box = new OptionsBox(this);
                box->setObjectName(Text(tool.optionsBox));
                // Stored settings, restored later, take its place.
                if (!tool.defaultOptions.empty()) box->setEditText(Text(tool.defaultOptions));
                PlaceTwips(box, design.left, design.top, design.width, design.height);
                box->hide();
                optionsBoxes_.push_back(box);
                optionsBoxByName_.emplace(std::string(tool.optionsBox), box);
                declaredControls_ << box;
            }
            continue;
        }
        QWidget* control = CreateControl(design, this);
        control->setObjectName(Text(design.name));
        if (design.index >= 0) SetControlIndex(control, design.index);
        if (!design.font.family.empty()) control->setFont(DesignFont(design.font, font()));
        if (!design.toolTip.empty()) control->setToolTip(Text(design.toolTip));
        if (design.kind == DesignKind::Label) {
            PlaceTwipsSized(control, design.left, design.top);
        } else {
            PlaceTwips(control, design.left, design.top, design.width, design.height);
        }
        if (design.hidden) control->hide();
        declaredControls_ << control;
    }

    auto find = [this]<typename T>(T*& member, const char* name) {
        member = findChild<T*>(FromAnsi(name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(member);
    };
    find(lvMp3_, "lvMp3");
    find(cmdAdd_, "cmdAdd");
    find(cmdRmv_, "cmdRmv");
    find(cmdClear_, "cmdClear");
    find(chkOntop_, "chkOntop");
    find(cmdConf_, "cmdConf");
    find(cmdLocations_, "cmdLocations");
    find(cmdHelp_, "cmdHelp");
    find(cmdGo_, "cmdGo");
    find(Label2_, "Label2");
    find(chkInput_, "chkInput");
    find(cmbEnc_, "cmbEnc");
    find(chkDel_, "chkDel");
    find(chkTag_, "chkTag");
    find(Label1_, "Label1");
    find(cmd_AddPreset_, "cmd_AddPreset");
    find(cmd_RmvPreset_, "cmd_RmvPreset");
    find(lblDesc2_, "lblDesc");
    find(txtPath_, "txtPath");
    find(Command1_, "Command1");
    find(cmdAbout_, "cmdAbout");

    QList<QWidget*> controls;
    for (QObject* control : declaredControls_) controls << static_cast<QWidget*>(control);
    SetReadingTabOrder(controls);

    KeepClearOf(*lblDesc2_, *txtPath_);
    KeepClearOf(*chkInput_, *txtPath_);
    chkOntop_->setCheckable(true);
    cmbEnc_->setEditable(false);
    LimitDropDown(*cmbEnc_);
    ShowGroupHeadings(*cmbEnc_);
    for (const ToolEntry& tool : Catalogue()) {
        OptionsBox* box = OptionsBoxOf(tool);
        if (!box) continue;
        box->SetFitsDropDownWidth(tool.widensDropDown);
        if (tool.fixedOptionsText.empty()) continue;
        box->setEditText(Text(tool.fixedOptionsText));
        box->lineEdit()->setReadOnly(true);
    }
}

void frmMain::ConnectHandlers() {
    connect(cmdAdd_, &QPushButton::clicked, this, &frmMain::AddFilesThroughDialog);
    connect(cmdRmv_, &QPushButton::clicked, this, &frmMain::RemoveSelectedFiles);
    connect(cmdClear_, &QPushButton::clicked, this, &frmMain::ClearFiles);
    connect(lvMp3_, &FileListView::PathsDropped, this, &frmMain::AddDroppedPaths);
    connect(lvMp3_, &FileListView::RefreshRequested, this, [this] { RefreshDroppedFolders(true); });
    connect(lvMp3_, &FileListView::DeleteKeyReleased, this, [this] {
        RemoveSelectedFiles();
        lvMp3_->SelectCurrent();
    });
    // Value changes, not clicks: a restored value must act as a user's change.
    connect(chkOntop_, &QCheckBox::toggled, this, &frmMain::ApplyOnTop);
    connect(chkInput_, &QCheckBox::toggled, this, &frmMain::ApplyInputTick);
    connect(cmbEnc_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) SelectCodec();
    });
    connect(cmdConf_, &QPushButton::clicked, this, &frmMain::OpenOptions);
    connect(cmdLocations_, &QPushButton::clicked, this, &frmMain::OpenLocations);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmMain::OpenCodecHelp);
    connect(cmdGo_, &QPushButton::clicked, this, &frmMain::Go);
    connect(cmd_AddPreset_, &QPushButton::clicked, this, &frmMain::AddPreset);
    connect(cmd_RmvPreset_, &QPushButton::clicked, this, &frmMain::RemovePreset);
    connect(Command1_, &QPushButton::clicked, this, &frmMain::BrowseFolder);
    connect(txtPath_, &QLineEdit::editingFinished, this, &frmMain::ShowTypedFolder);
    connect(cmdAbout_, &QPushButton::clicked, this, &frmMain::OpenAbout);
    txtPath_->installEventFilter(this);
    cmdHelp_->installEventFilter(this);
    for (const ToolEntry& tool : Catalogue())
        if (tool.opensOnFocus) OptionsBoxOf(tool)->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool pointed = type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::ToolTip;
    if (watched == txtPath_) {
        if (pointed) UpdatePathToolTip();
        // Typing then replaces the whole folder.
        if (type == QEvent::FocusIn) txtPath_->selectAll();
    } else if (watched == cmdHelp_) {
        if (pointed) cmdHelp_->setToolTip(FromAnsi(HelpButtonTooltip(SelectedCodecName())));
    } else if (type == QEvent::FocusIn && MovedThereByUser(*static_cast<QFocusEvent*>(event))) {
        for (const ToolEntry& tool : Catalogue())
            if (tool.opensOnFocus && OptionsBoxOf(tool) == watched) OpenProgramWindow(tool);
    }
    return QWidget::eventFilter(watched, event);
}

// --- StoredForm -----------------------------------------------------------

QString frmMain::FormName() const { return objectName(); }
QWidget* frmMain::FormWidget() { return this; }
QList<QObject*> frmMain::StoredControls() const { return declaredControls_; }

// --- MainWindowLink -------------------------------------------------------

bool frmMain::OnTop() const { return chkOntop_->isChecked(); }
std::string frmMain::SelectedCodecName() const { return ToAnsi(cmbEnc_->currentText()); }

void frmMain::ClearCodecList() { cmbEnc_->clear(); }

void frmMain::FillCodecList() {
    // A drop-down list selects its first entry by itself; filling selects
    // nothing, so no codec selection runs until a codec is chosen.
    const int selected = cmbEnc_->currentIndex();
    const QSignalBlocker quiet(cmbEnc_);
    if (AlphabeticalCodecList()) {
        for (const ToolEntry* tool : CodecListOrder(true))
            if (ToolAvailable(tool->key)) cmbEnc_->addItem(Text(tool->codecName));
    } else {
        // Each group's heading above its first codec offered; a group with
        // none offered shows no heading.
        for (const CodecGroup& group : GroupedCodecList()) {
            QString heading = Text(group.heading);
            for (const ToolEntry* tool : group.tools) {
                if (!ToolAvailable(tool->key)) continue;
                cmbEnc_->addItem(Text(tool->codecName));
                if (!heading.isEmpty()) cmbEnc_->setItemData(cmbEnc_->count() - 1, heading, kGroupHeadingRole);
                heading.clear();
            }
        }
    }
    cmbEnc_->setCurrentIndex(selected);
    FitPopupToEntries(*cmbEnc_);
}

void frmMain::RestoreState() {
    RestoreFormState(*this);
    ShowFolder(ToAnsi(txtPath_->text()));
}

void frmMain::SelectFirstCodecIfNone() {
    if (cmbEnc_->currentIndex() < 0 && cmbEnc_->count() > 0) cmbEnc_->setCurrentIndex(0);
}

void frmMain::FocusFileList() {
    if (lvMp3_->isEnabled()) lvMp3_->setFocus();
}

// --- Start-up and exit ----------------------------------------------------

void frmMain::Load() {
    // A first start tags the outputs, with the sources' own tags: what a new
    // user converting a library expects. Stored settings keep their meaning.
    const bool firstStart = !SettingsFileExists(CurrentPlatform());
    ApplyOnTop();
    FillCodecList();
    RestoreState();
    if (firstStart) chkTag_->setChecked(true);
    // A folder that exists already, or cannot be made, is no concern here;
    // preset writes report their own failure.
    MakeFolders(CurrentPlatform(), CurrentPlatform().DataFolder() + "\\Presets");
    if (firstStart) OfferFirstStartChoices();
    SelectFirstCodecIfNone();
    if (!chkInput_->isHidden() && !chkInput_->isChecked()) {
        SetUsable(*txtPath_, false);
        Command1_->setEnabled(false);
    }
    ApplyStartupDefaults(firstStart);
}

void frmMain::OfferFirstStartChoices() {
    Platform& platform = CurrentPlatform();
    const FirstStartOffer& offer = FirstStartOfferHere();
    for (const PresetSeed& seed : offer.presets) {
        const ToolEntry* tool = FindByKey(seed.toolKey);
        OptionsBox* box = tool ? OptionsBoxOf(*tool) : nullptr;
        if (!box || seed.lines.empty()) continue;
        // A file from an earlier start is the user's own, and so is what
        // its options box starts with. One that cannot be written leaves
        // the box and the list as they were.
        const std::string path = PresetPathFor(*tool);
        if (PathExists(platform, path) ||
            !WritePresetFile(platform, path, std::vector<std::string>(seed.lines.begin(), seed.lines.end())))
            continue;
        box->setEditText(Text(seed.lines.front()));
    }
    const ToolEntry* preferred = FindByKey(offer.preferredToolKey);
    if (!preferred) return;
    // Found the way the job would find it: the Locations path box, or the
    // catalogue's program when the box is empty.
    std::string program = ProgramPath(preferred->key);
    if (program.empty()) program = preferred->defaultProgram;
    const int index = cmbEnc_->findText(Text(preferred->codecName));
    if (index >= 0 && platform.ProgramInstalled(program)) cmbEnc_->setCurrentIndex(index);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void frmMain::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SaveFormState(*this);
    UnloadOptions();
    UnloadLocations();
}

void frmMain::ApplyOnTop() { SetTopMost(*this, chkOntop_->isChecked()); }

std::string frmMain::AppFolder() const { return CurrentPlatform().ExecutableFolder(); }

std::string frmMain::PresetPathFor(const ToolEntry& tool) const {
    return CurrentPlatform().DataFolder() + std::string(tool.presetFile);
}

// --- Layout ---------------------------------------------------------------

int frmMain::OuterWidthTwips() const { return PixelsToTwips(width()) + kFrameWidth; }
int frmMain::OuterHeightTwips() const { return PixelsToTwips(height()) + kFrameHeight; }

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized()) return;
    std::vector<QWidget*> boxes(optionsBoxes_.begin(), optionsBoxes_.end());
    ApplyMainWindowLayout(*this, boxes, OuterWidthTwips(), OuterHeightTwips());
}

}  // namespace cadenzor
