// Saving and restoring a form of 300 keys in the settings file, through the
// batch forms (one read and one write of the file) and, for comparison,
// through one call per key.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/posix_platform.h"
#include "platform/posix/windows_paths.h"
#include "settings/settings_file.h"

namespace {

constexpr int kKeys = 300;

struct Form {
    std::vector<cadenzor::ProfileEntry> entries;
    std::vector<cadenzor::ProfileKey> keys;
};

// Keys shaped like the store's, split over its two sections; the values
// differ per round so that every save really changes the file.
Form MakeForm(int round) {
    Form form;
    for (int i = 0; i < kKeys; ++i) {
        const std::string section = i < 6 ? "Form Data" : "Control Data";
        const std::string key = "frmMain.control" + std::to_string(i) + ".Value";
        form.entries.push_back({section, key, "--preset " + std::to_string(round) + " value " + std::to_string(i)});
        form.keys.push_back({section, key});
    }
    return form;
}

class SettingsFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::string templ = (std::filesystem::temp_directory_path() / "cadenzor-bench-XXXXXX").string();
        folder_ = ::mkdtemp(templ.data());
        file_ = cadenzor::posix::ToWindowsPath(folder_ + "/Cadenzor.ini");
        cadenzor::WriteSettings(platform_, MakeForm(0).entries, file_);
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(folder_); }

protected:
    cadenzor::PosixPlatform platform_;
    std::string folder_;
    std::string file_;
};

BENCHMARK_DEFINE_F(SettingsFixture, SaveAndRestore300KeysBatch)(benchmark::State& state) {
    const Form forms[] = {MakeForm(1), MakeForm(2)};
    int round = 0;
    for (auto _ : state) {
        const Form& form = forms[round++ % 2];
        cadenzor::WriteSettings(platform_, form.entries, file_);
        benchmark::DoNotOptimize(cadenzor::ReadSettings(platform_, form.keys, file_));
    }
}

BENCHMARK_DEFINE_F(SettingsFixture, SaveAndRestore300KeysOneCallEach)(benchmark::State& state) {
    const Form forms[] = {MakeForm(1), MakeForm(2)};
    int round = 0;
    for (auto _ : state) {
        const Form& form = forms[round++ % 2];
        for (const auto& e : form.entries) cadenzor::WriteSetting(platform_, e.section, e.key, e.value, file_);
        for (const auto& k : form.keys) benchmark::DoNotOptimize(cadenzor::ReadSetting(platform_, k.section, k.key, file_));
    }
}

BENCHMARK_REGISTER_F(SettingsFixture, SaveAndRestore300KeysBatch)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SettingsFixture, SaveAndRestore300KeysOneCallEach)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
