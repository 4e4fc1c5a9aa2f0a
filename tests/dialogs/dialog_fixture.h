#pragma once

// Each dialog test runs against a fresh temporary app folder (Cadenzor.ini
// and help.bat live there), with every platform dialog answered in advance,
// script starts and shell opens recorded instead of run, and a small stand-in
// for the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_settings.h"
#include "dialogs/main_window_link.h"
#include "jobscript/catalogue.h"
#include "platform/posix/posix_platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "platform/script_recorder.h"
#include "platform/temp_folder.h"
#include "settings/qt/stored_form.h"

namespace cadenzor::testing {

class DialogTestPlatform : public PosixPlatform {
public:
    std::string appFolder;
    std::string tempFolder;
    VersionInfo version;  // not ok: no Windows version, all facts false
    std::vector<std::string> opened;
    // Off: the programs found beside appFolder and on PATH, as on a real start.
    bool everyProgramInstalled = true;

    std::string ExecutableFolder() override { return appFolder; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }
    bool ProgramInstalled(const std::string& programFile) override {
        return everyProgramInstalled || PosixPlatform::ProgramInstalled(programFile);
    }
    std::string GetTempPath() override { return tempFolder; }
    VersionInfo GetVersion() override { return version; }
    bool ShellOpen(const std::string& target) override {
        opened.push_back(target);
        return true;
    }
};

// The part of frmMain the dialogs talk to: its window, "On top", the codec
// list cmbEnc filled from the Locations settings, and its saved state.
class FakeMainWindow : public MainWindowLink, public StoredForm {
public:
    FakeMainWindow() {
        codecs = new QComboBox(&window);
        codecs->setObjectName(QStringLiteral("cmbEnc"));
        window.setGeometry(300, 200, 401, 293);
        QObject::connect(codecs, &QComboBox::currentIndexChanged, codecs,
                         [this] { selections.push_back(ToAnsi(codecs->currentText())); });
    }

    QWidget* Window() override { return &window; }
    bool OnTop() const override { return onTop; }
    std::string SelectedCodecName() const override { return ToAnsi(codecs->currentText()); }
    void ClearCodecList() override {
        calls.push_back("Clear");
        codecs->clear();
    }
    void FillCodecList() override {
        calls.push_back("Fill");
        for (const ToolEntry* tool : CodecListOrder(AlphabeticalCodecList()))
            if (ToolAvailable(tool->key)) codecs->addItem(FromAnsi(std::string(tool->codecName)));
    }
    void RestoreState() override {
        calls.push_back("Restore");
        RestoreFormState(static_cast<StoredForm&>(*this));
    }
    void SelectFirstCodecIfNone() override {
        calls.push_back("SelectFirst");
        if (codecs->currentText().isEmpty() && codecs->count() > 0) codecs->setCurrentIndex(0);
    }
    void FocusFileList() override { ++focusRequests; }
    ScriptStarter& Starter() override { return starts; }

    QString FormName() const override { return QStringLiteral("frmMain"); }
    QWidget* FormWidget() override { return &window; }
    QList<QObject*> StoredControls() const override { return {codecs}; }

    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (int i = 0; i < codecs->count(); ++i) entries.push_back(ToAnsi(codecs->itemText(i)));
        return entries;
    }

    QWidget window;
    QComboBox* codecs;
    bool onTop = false;
    int focusRequests = 0;
    ScriptRecorder starts;
    std::vector<std::string> calls;
    std::vector<std::string> selections;  // codec selections, in order
};

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "cadenzor-dialog-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

class DialogTest : public ::testing::Test {
protected:
    // The application exists before any widget a derived fixture holds.
    DialogTest() { EnsureApplication(); }

    void SetUp() override {
        platform.appFolder = app.Windows();
        app.MakeFolder("tmp");
        platform.tempFolder = app.Windows("tmp") + "\\";
        SetCurrentPlatform(&platform);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
    }
    void TearDown() override {
        UnloadOptions();
        UnloadLocations();
        FlushDeletes();
        SetMainWindowLink(nullptr);
        SetCurrentPlatform(nullptr);
        DialogSeams::Reset();
    }

    // Dialogs that unloaded themselves are deleted once the event loop runs.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::string Ini() const { return app.Read("Cadenzor.ini"); }
    void WriteIni(const std::string& text) const { app.Write("Cadenzor.ini", text); }

    TempFolder app;
    DialogTestPlatform platform;
    ScriptRecorder starts;  // for the help and the real main window a test starts
};

inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) (text += line) += "\r\n";
    return text;
}

}  // namespace cadenzor::testing
