// The file dialogs of the main window and of Locations open in the home
// folder the first time, then in the folder their last answer came from,
// kept in the settings file across restarts.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "dialogs/locations_dialog.h"
#include "main_window_fixture.h"

namespace cadenzor::testing {
namespace {

class DialogFoldersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        app.MakeFolder("music/disc");
        app.Write("music/disc/a.wav", "");
        app.MakeFolder("out");
        app.MakeFolder("programs");
        app.Write("programs/lame", "");
    }
    const std::string home = ToAnsi(QDir::homePath());
};

TEST_F(DialogFoldersTest, EachButtonsDialogOpensWhereItsLastAnswerCameFrom) {
    struct Button {
        const char* key;        // in the settings file
        bool picksFiles;        // the open-file dialog, else the folder browser
        std::string answer;     // a native path the dialog answers with
        std::string folder;     // where it opens next
        std::function<void()> click;
    };
    LocationsDialog* locations = nullptr;
    const std::vector<Button> buttons = {
        {"frmMain.cmdAdd.LastFolder", true, app.Posix("music/disc/a.wav"), app.Posix("music/disc"),
         [&] { window->AddFilesThroughDialog(); }},
        {"frmMain.Command1.LastFolder", false, app.Posix("out"), app.Posix("out"), [&] { window->BrowseFolder(); }},
        {"frmLocations.cmdlame.LastFolder", true, app.Posix("programs/lame"), app.Posix("programs"),
         [&] { locations->findChild<QPushButton*>(QStringLiteral("cmdlame"))->click(); }},
    };
    auto answer = [](const Button& button) {
        if (button.picksFiles)
            DialogSeams::QueueOpenAnswer({button.answer});
        else
            DialogSeams::QueueFolderAnswer(button.answer);
    };

    Start();
    LocationsDialog firstLocations;
    locations = &firstLocations;
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.key);
        button.click();  // answered: cancelled
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), home) << "the first time";
        button.click();  // cancelled again: nothing to remember
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), home);
        answer(button);
        button.click();
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), home);
        button.click();
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), button.folder) << "the folder last used";
    }
    Close();

    const std::string settings = app.Read("Cadenzor.ini");
    for (const Button& button : buttons)
        EXPECT_NE(settings.find(std::string(button.key) + "=" + button.folder + "\r\n"), std::string::npos)
            << button.key;

    Start();
    LocationsDialog laterLocations;
    locations = &laterLocations;
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.key);
        button.click();
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), button.folder) << "after a restart";
    }

    // A folder removed since: home again.
    std::filesystem::remove_all(app.Posix("out"));
    window->BrowseFolder();
    EXPECT_EQ(DialogSeams::LastOpeningFolder(), home);
}

// "..." beside the folder box opens at the folder typed in it when that
// folder exists, in any form the box reads; else where it was last left.
TEST_F(DialogFoldersTest, TheFolderBrowserOpensAtTheTypedFolderWhenItExists) {
    Start();
    app.MakeFolder("music/other");
    DialogSeams::QueueFolderAnswer(app.Posix("music/other"));
    window->BrowseFolder();  // remembered: music/other
    QLineEdit* box = Find<QLineEdit>("txtPath");
    struct Case {
        std::string typed;
        std::string opensAt;
    };
    const Case cases[] = {
        {app.Posix("out"), app.Posix("out")},
        {app.Posix("out") + "/", app.Posix("out")},
        {"  " + app.Posix("music/disc") + "  ", app.Posix("music/disc")},
        {app.Windows("out"), app.Posix("out")},
        {app.Posix("missing"), app.Posix("music/other")},
        {app.Posix("music/disc/a.wav"), app.Posix("music/other")},
        {"relative/out", app.Posix("music/other")},
        {"", app.Posix("music/other")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(Q(c.typed));
        window->BrowseFolder();  // answered: cancelled, which remembers nothing
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), c.opensAt);
    }
}

}  // namespace
}  // namespace cadenzor::testing
