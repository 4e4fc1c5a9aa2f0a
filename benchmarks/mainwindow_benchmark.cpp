// The main window's costs, headless: start-up to the shown window against a
// bare Qt window and a Qt window with the same visible widgets, each started
// the same way (a fresh process each time), and the ratio to the latter; a drop
// of a folder of 20,000 files and of a tree of as many in 2,000 folders,
// removing every other of 50,000 listed items, and saving plus restoring all three forms.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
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
};

struct Session {
    fs::path root = fs::temp_directory_path() / ("cadenzor-bench-" + std::to_string(::getpid()));
    AppFolderPlatform platform;
    std::unique_ptr<cadenzor::frmMain> window;

    Session() {
        fs::create_directories(root / "app");
        platform.folder = platform.FromNativePath((root / "app").string());
        cadenzor::SetCurrentPlatform(&platform);
        window = std::make_unique<cadenzor::frmMain>();
        window->Load();
        window->show();
        QApplication::processEvents();
    }
    ~Session() {
        window.reset();
        cadenzor::UnloadOptions();
        cadenzor::UnloadLocations();
        cadenzor::SetCurrentPlatform(nullptr);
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

// A library tree of 2,000 album folders (100 artists of 20 albums) of ten
// files each, dropped as one folder: each folder is read once.
void DropTreeOf20000FilesIn2000Folders(benchmark::State& state) {
    Session session;
    const fs::path library = session.root / "Library";
    for (int artist = 0; artist < 100; ++artist)
        for (int album = 0; album < 20; ++album) {
            const fs::path folder = library / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(album));
            fs::create_directories(folder);
            for (int track = 0; track < 10; ++track) std::ofstream(folder / ("0" + std::to_string(track) + " Track.flac"));
        }
    const QStringList dropped = {cadenzor::FromAnsi(library.string())};
    for (auto _ : state) {
        session.window->ClearFiles();
        session.window->AddDroppedPaths(dropped);
        QApplication::processEvents();
    }
    if (session.window->FileList()->topLevelItemCount() != 20000) state.SkipWithError("files missing");
}
BENCHMARK(DropTreeOf20000FilesIn2000Folders)->Unit(benchmark::kMillisecond);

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
