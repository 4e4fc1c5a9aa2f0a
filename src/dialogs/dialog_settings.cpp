#include "dialogs/dialog_settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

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
bool g_firstStart = false;

QWidget* Owner() { return g_link ? g_link->Window() : nullptr; }

template <typename Dialog, typename... Args>
Dialog& LoadHidden(QPointer<Dialog>& holder, Args... args) {
    if (!holder) holder = new Dialog(Owner(), args...);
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

}  // namespace

MainWindowLink* CurrentMainWindowLink() { return g_link; }
void SetMainWindowLink(MainWindowLink* link) { g_link = link; }

LocationsDialog& Locations() { return LoadHidden(g_locations); }
OptionsDialog& Options() {
    // Its "Tag.exe help" starts scripts as the main window does.
    OptionsDialog& d = LoadHidden(g_options, g_link ? &g_link->Starter() : nullptr);
    if (g_defaultsPending) {
        g_defaultsPending = false;
        d.SelectDefaults(g_firstStart);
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
std::string ProgramPath(std::string_view toolKey) { return Locations().ProgramFile(toolKey); }
bool AlphabeticalCodecList() { return Ticked(Locations().SortBox()); }

OptionsValues ReadOptions() { return Options().Values(); }

void WriteTagFields(const TagFields& fields) { Options().WriteTagFields(fields); }

void ApplyStartupDefaults(bool firstStart) {
    if (OptionsLoaded()) {
        g_options->SelectDefaults(firstStart);
    } else {
        g_defaultsPending = true;
        g_firstStart = firstStart;
    }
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
