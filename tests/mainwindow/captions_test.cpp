// Every caption is seen whole, in the fonts installed here (caption_checks.h).
// The window is built the way the program builds it, in a fresh process.

#include "dialogs/about_box.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/caption_checks.h"
#include "mainwindow/main_window_fixture.h"

namespace cadenzor::testing {
namespace {

TEST_F(MainWindowTest, EveryCaptionOfEveryWindowIsSeenWhole) {
    Start();
    ExpectCaptionsWhole(*window, "frmMain");
    LocationsDialog locations;
    ExpectCaptionsWhole(locations, "frmLocations");
    OptionsDialog options;
    ExpectCaptionsWhole(options, "frmTag");
    AboutBox about;
    ExpectCaptionsWhole(about, "frmAbout");
}

}  // namespace
}  // namespace cadenzor::testing
