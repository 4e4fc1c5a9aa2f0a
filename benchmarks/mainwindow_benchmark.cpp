// The main window's costs, headless: start-up to the shown window against a
// bare Qt window and a Qt window with the same visible widgets, each started
// the same way (a fresh process each time), and the ratio to the latter; a drop
// of a folder of 20,000 files; a music library of 2,000 and of 20,000 files
// (10 to a folder) dropped, and a Go to its mirrored go.bat, each against
// walking the same tree and stating each file, and a second Go over an
// up-to-date library; removing every other of 50,000 listed items, and
// saving plus restoring all three forms.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelection>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_settings.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "platform/posix/posix_platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "platform/script_starter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the probe once; the seconds from spawning to its exit.
double RunProbe(const char* mode) {
    const std::string probe = CADENZOR_PROBE_PATH;
    char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StartupToShownWindow(benchmark::State& state, const char* mode) {
    for (auto _ : state) state.SetIterationTime(RunProbe(mode));
}
BENCHMARK_CAPTURE(StartupToShownWindow, bare_qt_window, "bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartupToShownWindow, qt_peer_window, "peer")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartupToShownWindow, cadenzor_main_window, "main")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The main window's start-up over the fair peer's (a Qt window with the
// same visible widgets), each the median of runs taken in turns so that a
// busy machine weighs on both alike.
void StartupRatioToQtPeer(benchmark::State& state) {
    constexpr int kRuns = 21;
    double ratio = 0;
    for (auto _ : state) {
        std::vector<double> main, peer;
        for (int i = 0; i < kRuns; ++i) {
            peer.push_back(RunProbe("peer"));
            main.push_back(RunProbe("main"));
        }
        ratio = Median(main) / Median(peer);
        state.counters["main_ms"] = Median(main) * 1000;
        state.counters["peer_ms"] = Median(peer) * 1000;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(StartupRatioToQtPeer)->Iterations(1)->Unit(benchmark::kMillisecond);

// The main window against a temporary app folder.
class AppFolderPlatform : public cadenzor::PosixPlatform {
public:
    std::string folder;
    std::string ExecutableFolder() override { return folder; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }
};

struct Session {
    fs::path root = fs::temp_directory_path() / ("cadenzor-bench-" + std::to_string(::getpid()));
    AppFolderPlatform platform;
    std::unique_ptr<cadenzor::frmMain> window;

    // Scripts go to the given starter (the platform's console when none).
    explicit Session(cadenzor::ScriptStarter* starter = nullptr) {
        fs::create_directories(root / "app");
        platform.folder = platform.FromNativePath((root / "app").string());
        cadenzor::SetCurrentPlatform(&platform);
        cadenzor::DialogSeams::SetAnswersOnly(true);
        window = std::make_unique<cadenzor::frmMain>(starter);
        window->Load();
        window->show();
        QApplication::processEvents();
    }
    ~Session() {
        window.reset();
        cadenzor::UnloadOptions();
        cadenzor::UnloadLocations();
        cadenzor::SetCurrentPlatform(nullptr);
        cadenzor::DialogSeams::Reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void DropFolderOf20000Files(benchmark::State& state) {
    Session session;
    const fs::path folder = session.root / "drop";
    fs::create_directories(folder);
    for (int i = 0; i < 20000; ++i) std::ofstream(folder / ("track" + std::to_string(i) + ".wav"));
    const QStringList dropped = {cadenzor::FromAnsi(folder.string())};
    for (auto _ : state) {
        session.window->ClearFiles();
        session.window->AddDroppedPaths(dropped);
        QApplication::processEvents();
    }
    if (session.window->FileList()->topLevelItemCount() != 20000) state.SkipWithError("files missing");
}
BENCHMARK(DropFolderOf20000Files)->Unit(benchmark::kMillisecond);

// A library of artists of ten albums of ten files each: Library/Artist
// N/Album M/0K Track.flac.
void MakeLibrary(const fs::path& library, int files) {
    for (int artist = 0; artist < files / 100; ++artist)
        for (int album = 0; album < 10; ++album) {
            const fs::path folder = library / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(album));
            fs::create_directories(folder);
            for (int track = 0; track < 10; ++track) std::ofstream(folder / ("0" + std::to_string(track) + " Track.flac"));
        }
}

// The floor for anything that lists a tree: `find TREE -type f -exec stat
// {} +` done in-process (no process starts), nftw visiting every folder and
// entry plus one stat of each file. The seconds it takes.
std::size_t g_statted = 0;
double FindPlusStat(const fs::path& tree) {
    const auto start = std::chrono::steady_clock::now();
    g_statted = 0;
    nftw(
        tree.c_str(),
        [](const char* path, const struct stat*, int type, FTW*) {
            struct stat info {};
            if (type == FTW_F && ::stat(path, &info) == 0) ++g_statted;
            return 0;
        },
        64, FTW_PHYS);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Step>
double Seconds(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The step and the floor taken in turns, the median of each; the figures
// as counters: milliseconds of each, their ratio and the step's cost per
// file (flat when the step is linear).
template <typename Before, typename Step>
void AgainstFindPlusStat(benchmark::State& state, const fs::path& tree, int files, Before before, Step step) {
    constexpr int kRuns = 5;
    for (auto _ : state) {
        std::vector<double> steps, floors;
        for (int i = 0; i < kRuns; ++i) {
            floors.push_back(FindPlusStat(tree));
            before();
            steps.push_back(Seconds(step));
        }
        state.SetIterationTime(Median(steps));
        state.counters["ms"] = Median(steps) * 1000;
        state.counters["find_stat_ms"] = Median(floors) * 1000;
        state.counters["ratio"] = Median(steps) / Median(floors);
        state.counters["us_per_file"] = Median(steps) * 1e6 / files;
    }
    if (g_statted != static_cast<std::size_t>(files)) state.SkipWithError("the floor missed files");
}

// A library dropped as one folder, to every file listed (each folder is
// read once).
void DropLibraryToListed(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    Session session;
    const fs::path library = session.root / "Library";
    MakeLibrary(library, files);
    const QStringList dropped = {cadenzor::FromAnsi(library.string())};
    AgainstFindPlusStat(
        state, library, files, [&] { session.window->ClearFiles(); },
        [&] {
            session.window->AddDroppedPaths(dropped);
            QApplication::processEvents();
        });
    if (session.window->FileList()->topLevelItemCount() != files) state.SkipWithError("files missing");
}
BENCHMARK(DropLibraryToListed)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Starts nothing; counts the starts.
class CountingStarter : public cadenzor::ScriptStarter {
public:
    int starts = 0;
    bool Start(const cadenzor::ScriptStart&) override { return ++starts, true; }
};

// A listed library, LAME into an output folder that mirrors it, tags off.
void ListForMirroredLame(Session& session, const fs::path& library) {
    cadenzor::frmMain& window = *session.window;
    window.findChild<QComboBox*>(QStringLiteral("cmbEnc"))->setCurrentText(QStringLiteral("LAME"));
    window.findChild<QCheckBox*>(QStringLiteral("chkTag"))->setChecked(false);
    window.findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(cadenzor::FromAnsi((session.root / "Out").string()));
    window.AddDroppedPaths({cadenzor::FromAnsi(library.string())});
    QApplication::processEvents();
}

void ClickGo(Session& session) { session.window->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click(); }

// Go over a listed library, every check done and every mirrored folder
// made, to go.bat written (nothing started).
void GoToGoBatWritten(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    CountingStarter starter;
    Session session(&starter);
    const fs::path library = session.root / "Library";
    MakeLibrary(library, files);
    ListForMirroredLame(session, library);
    const fs::path script = session.root / "app" / "go.bat";
    AgainstFindPlusStat(
        state, library, files,
        [&] {
            // As at a first Go: no output folders, no script, no journal,
            // and no mark of a job starting (nothing ran the last script).
            fs::remove_all(session.root / "Out");
            fs::remove(script);
            fs::remove(session.root / "app" / "go.job");
            fs::remove(session.root / "app" / "go.lock");
        },
        [&] { ClickGo(session); });
    if (!cadenzor::DialogSeams::Messages().empty())
        state.SkipWithError(cadenzor::DialogSeams::Messages()[0].text.c_str());
    else if (starter.starts != 5 || !fs::exists(script))
        state.SkipWithError("go.bat not written");
}
BENCHMARK(GoToGoBatWritten)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs each script to its end with cadenzor-cmd, two files at a time.
class RunningStarter : public cadenzor::ScriptStarter {
public:
    bool Start(const cadenzor::ScriptStart& start) override {
        std::string interpreter = CADENZOR_CMD_PATH, jobs = "--jobs", two = "2", script = start.scriptPath;
        char* argv[] = {interpreter.data(), jobs.data(), two.data(), script.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool spawned = posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned) waitpid(pid, &status, 0);
        ++starts;
        return spawned;
    }
    int starts = 0;
};

// A second Go with "Skip files whose output is up to date" ticked over a
// 2,000-file library the first Go converted (by a stand-in encoder that
// writes an empty output): the journal says every output is finished, so
// Go writes no script and starts nothing.
void SecondGoOverUpToDateLibrary(benchmark::State& state) {
    constexpr int kFiles = 2000;
    RunningStarter starter;
    Session session(&starter);
    const fs::path library = session.root / "Library";
    MakeLibrary(library, kFiles);
    const fs::path encoder = session.root / "lame";
    std::ofstream(encoder) << "#!/bin/sh\nfor output; do :; done\n: > \"$output\"\n";
    fs::permissions(encoder, fs::perms::owner_all);
    cadenzor::Locations().PathBox("lame")->setText(cadenzor::FromAnsi(encoder.string()));
    cadenzor::Options().findChild<QCheckBox*>(QStringLiteral("chkSkip"))->setChecked(true);
    ListForMirroredLame(session, library);
    ClickGo(session);
    if (starter.starts != 1 || !cadenzor::DialogSeams::Messages().empty()) {
        state.SkipWithError("the first Go did not run");
        return;
    }
    const fs::path script = session.root / "app" / "go.bat";
    const auto written = fs::last_write_time(script);
    for (auto _ : state) ClickGo(session);
    const auto& messages = cadenzor::DialogSeams::Messages();
    if (starter.starts != 1 || fs::last_write_time(script) != written) state.SkipWithError("a script was started");
    else if (messages.empty() || messages.back().text != "Every output is up to date.")
        state.SkipWithError("outputs not up to date");
}
BENCHMARK(SecondGoOverUpToDateLibrary)->Unit(benchmark::kMillisecond);

// Every other item of 50,000 selected and removed through the Remove button.
void RemoveEveryOtherOf50000Items(benchmark::State& state) {
    Session session;
    std::vector<cadenzor::JobItem> items;
    for (int i = 0; i < 50000; ++i) items.push_back({"Z:\\m\\", "track" + std::to_string(i) + ".wav"});
    cadenzor::FileListView* list = session.window->FileList();
    for (auto _ : state) {
        state.PauseTiming();
        session.window->ClearFiles();
        list->AddFiles(items);
        // One selection of 25,000 ranges, as a user's clicks build it.
        QItemSelection every_other;
        for (int i = 0; i < list->topLevelItemCount(); i += 2) {
            const QModelIndex row = list->model()->index(i, 0);
            every_other.append(QItemSelectionRange(row, row));
        }
        list->selectionModel()->select(every_other, QItemSelectionModel::Select);
        state.ResumeTiming();
        session.window->RemoveSelectedFiles();
        QApplication::processEvents();
    }
    if (list->topLevelItemCount() != 25000) state.SkipWithError("wrong items removed");
}
BENCHMARK(RemoveEveryOtherOf50000Items)->Iterations(3)->Unit(benchmark::kMillisecond);

void SaveAndRestoreAllThreeForms(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        cadenzor::SaveFormState(*session.window);
        cadenzor::SaveFormState(cadenzor::Locations());
        cadenzor::SaveFormState(cadenzor::Options());
        cadenzor::RestoreFormState(*session.window);
        cadenzor::RestoreFormState(cadenzor::Locations());
        cadenzor::RestoreFormState(cadenzor::Options());
    }
}
BENCHMARK(SaveAndRestoreAllThreeForms)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
