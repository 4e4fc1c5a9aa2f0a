#pragma once

// Each test runs the main window against a fresh temporary app folder (for
// Cadenzor.ini, go.bat and Presets), with every dialog answered in advance
// and script starts recorded instead of run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_settings.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "platform/posix/posix_platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "platform/script_recorder.h"
#include "platform/temp_folder.h"

namespace cadenzor::testing {

class TestPlatform : public PosixPlatform {
public:
    std::string appFolder;

    std::optional<std::string> tempPath;  // the real one when unset

    std::string ExecutableFolder() override { return appFolder; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }
    std::string GetTempPath() override { return tempPath ? *tempPath : PosixPlatform::GetTempPath(); }
    // Every tool offered on a first start, whatever this machine has installed,
    // unless a test asks for the programs found beside appFolder and on PATH.
    bool realPrograms = false;
    bool ProgramInstalled(const std::string& programFile) override {
        return !realPrograms || PosixPlatform::ProgramInstalled(programFile);
    }
};

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "cadenzor-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

inline QString Q(const std::string& text) { return FromAnsi(text); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        platform.appFolder = app.Windows();
        SetCurrentPlatform(&platform);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
    }
    void TearDown() override {
        if (window) Close();
        UnloadOptions();
        UnloadLocations();
        SetCurrentPlatform(nullptr);
        DialogSeams::Reset();
    }

    // The form loads and is shown, as at program start.
    frmMain& Start() {
        window = std::make_unique<frmMain>(windowStarter);
        window->Load();
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // The window is closed by the user, which saves its state.
    void Close() {
        window->close();
        window.reset();
    }
    frmMain& Restart() {
        Close();
        return Start();
    }

    template <typename T>
    T* Find(const char* name) {
        T* control = window->findChild<T*>(Q(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* CodecList() { return Find<QComboBox>("cmbEnc"); }
    void SelectCodec(const std::string& name) {
        QComboBox* list = CodecList();
        const int index = list->findText(Q(name));
        ASSERT_GE(index, 0) << name;
        list->setCurrentIndex(index);
    }
    OptionsBox* Box(const char* name) { return Find<OptionsBox>(name); }
    std::vector<std::string> CodecNames() {
        std::vector<std::string> names;
        for (int i = 0; i < CodecList()->count(); ++i) names.push_back(ToAnsi(CodecList()->itemText(i)));
        return names;
    }

    TempFolder app;
    TestPlatform platform;
    ScriptRecorder starts;
    ScriptStarter* windowStarter = &starts;  // what the window starts its scripts with
    std::unique_ptr<frmMain> window;
};

}  // namespace cadenzor::testing
