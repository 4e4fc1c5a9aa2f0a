#include "dialogs/dialog_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "dialogs/locations_dialog.h"
#include "dialogs/main_window_link.h"
#include "dialogs/options_dialog.h"
#include "jobscript/catalogue.h"
#include "platform/qt/ansi_text.h"

namespace cadenzor {
namespace {

MainWindowLink* g_link = nullptr;
QPointer<LocationsDialog> g_locations;
QPointer<OptionsDialog> g_options;
// The start-up defaults wait for the Options dialog's first load: building
// it hidden at start-up would cost more than the whole visible window.
bool g_defaultsPending = false;

QWidget* Owner() { return g_link ? g_link->Window() : nullptr; }

template <typename Dialog>
Dialog& LoadHidden(QPointer<Dialog>& holder) {
    if (!holder) holder = new Dialog(Owner());
    return *holder;
}

// The dialog goes at once for every reader; the object itself is deleted
// once control is back in the event loop, since its own handler may be
// running.
template <typename Dialog>
void Unload(QPointer<Dialog>& holder) {
    Dialog* dialog = holder.data();
    holder = nullptr;
    if (!dialog) return;
    dialog->hide();
    dialog->deleteLater();
}

bool Ticked(const QCheckBox* box) { return box && box->checkState() == Qt::Checked; }

std::string Text(const QLineEdit* field) { return field ? ToAnsi(field->text()) : std::string(); }

void ApplyDefaults(OptionsDialog& d) {
    if (!d.optInter->isChecked()) d.optPipe->setChecked(true);
    if (!d.optCustom->isChecked() && !d.optCopyTags->isChecked()) d.optAuto->setChecked(true);
}

}  // namespace

MainWindowLink* CurrentMainWindowLink() { return g_link; }
void SetMainWindowLink(MainWindowLink* link) { g_link = link; }

LocationsDialog& Locations() { return LoadHidden(g_locations); }
OptionsDialog& Options() {
    OptionsDialog& d = LoadHidden(g_options);
    if (g_defaultsPending) {
        g_defaultsPending = false;
        ApplyDefaults(d);
    }
    return d;
}
bool LocationsLoaded() { return !g_locations.isNull(); }
bool OptionsLoaded() { return !g_options.isNull(); }
void UnloadLocations() { Unload(g_locations); }
void UnloadOptions() {
    g_defaultsPending = false;
    Unload(g_options);
}

bool ToolAvailable(std::string_view toolKey) { return Ticked(Locations().AvailabilityBox(toolKey)); }
std::string ProgramPath(std::string_view toolKey) { return Text(Locations().PathBox(toolKey)); }
bool AlphabeticalCodecList() { return Ticked(Locations().SortBox()); }

OptionsValues ReadOptions() {
    const OptionsDialog& d = Options();
    OptionsValues v;
    v.closeWhenDone = Ticked(d.chkClose);
    v.idle = Ticked(d.chkIdle);
    if (d.cmbJobs) v.filesAtATime = d.cmbJobs->currentIndex() + 1;
    v.pipeSelected = d.optPipe->isChecked();
    v.intermediateSelected = d.optInter->isChecked();
    v.tagSource = d.optAuto->isChecked()       ? TagSource::Auto
                  : d.optCustom->isChecked()   ? TagSource::Custom
                  : d.optCopyTags->isChecked() ? TagSource::Copy
                                               : TagSource::None;
    v.scheme = Text(d.txtScheme);
    v.otherOptionsTicked = Ticked(d.chkOpts);
    v.otherOptions = Text(d.txtOpts);
    v.artist = Text(d.txtArtist);
    v.album = Text(d.txtAlbum);
    v.year = Text(d.txtYear);
    v.comment = Text(d.txtComment);
    v.genre = ToAnsi(d.cmbGenre->currentText());
    return v;
}

void WriteTagFields(const TagFields& fields) {
    OptionsDialog& d = Options();
    d.txtScheme->setText(FromAnsi(fields.scheme));
    d.txtOpts->setText(FromAnsi(fields.otherOptions));
    d.txtArtist->setText(FromAnsi(fields.artist));
    d.txtAlbum->setText(FromAnsi(fields.album));
    d.txtYear->setText(FromAnsi(fields.year));
    d.txtComment->setText(FromAnsi(fields.comment));
    d.cmbGenre->setEditText(FromAnsi(fields.genre));
}

void ApplyStartupDefaults() {
    if (OptionsLoaded())
        ApplyDefaults(*g_options);
    else
        g_defaultsPending = true;
}

void FillJobSettings(JobRecord& record) {
    const OptionsValues v = ReadOptions();
    record.idlePriority = v.idle;
    record.closeWhenDone = v.closeWhenDone;
    record.transcodeMode = v.intermediateSelected ? TranscodeMode::Intermediate : TranscodeMode::Pipe;
    record.pipeSelected = v.pipeSelected;
    record.tagSource = v.tagSource;
    record.schemeText = v.scheme;
    record.otherTagOptions = v.otherOptions;
    record.otherTagOptionsTicked = v.otherOptionsTicked;
    record.album = v.album;
    record.artist = v.artist;
    record.year = v.year;
    record.comment = v.comment;
    record.genre = v.genre;
    for (const ToolEntry& tool : Catalogue())
        record.programPaths[std::string(tool.key)] = ProgramPath(tool.key);
}

}  // namespace cadenzor
