// The Locations dialog's OK against the real main window: the codec list is
// refilled and the main window's saved state brought back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "dialogs/dialog_fixture.h"
#include "dialogs/locations_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"

namespace cadenzor {
namespace {

// Tests that OK in the Locations dialog, with a real main window loaded, refills the main window's
// codec combo box and brings back its saved selection and options boxes. Each test builds and
// loads a fresh frmMain on the fixture's starts object and finds the "cmbEnc" combo box. Open
// saves the main window's form state before showing the dialog, and Ok clicks "cmdOKLoc", so a
// test selects a codec, opens the dialog, edits it, presses OK and then checks the combo box and
// whichever options box is shown.
class LocationsWithMainWindow : public testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        window = std::make_unique<frmMain>(&starts);
        window->Load();
        codecs = window->findChild<QComboBox*>(QStringLiteral("cmbEnc"));
    }
    void TearDown() override {
        // The main window was built on the fixture's starts object, so it is destroyed before the
        // base fixture tears down.
        window.reset();
        DialogTest::TearDown();
    }
    // What cmdLocations does before the dialog shows: save the main window.
    LocationsDialog& Open() {
        SaveFormState(*window);
        return Locations();
    }
    // A name not in the list makes findText return -1, and setCurrentIndex(-1) then leaves the
    // combo box with no selection.
    void Select(const char* codec) { codecs->setCurrentIndex(codecs->findText(QString::fromLatin1(codec))); }
    void Ok() { Locations().findChild<QPushButton*>(QStringLiteral("cmdOKLoc"))->click(); }
    // Returns the first options box that is not hidden, or nullptr when all of them are hidden.
    OptionsBox* VisibleBox() const {
        for (OptionsBox* box : window->OptionsBoxes())
            if (!box->isHidden()) return box;
        return nullptr;
    }

    std::unique_ptr<frmMain> window;
    QComboBox* codecs = nullptr;
};

TEST_F(LocationsWithMainWindow, SwitchingTheOrderKeepsTheCodecAndItsOptions) {
    Select("LAME");
    window->OptionsBoxFor("LAME")->setEditText(QStringLiteral("-V 2"));
    Open().SortBox()->setChecked(true);
    Ok();
    EXPECT_EQ(window->SelectedCodecName(), "LAME");
    // After sorting, LAME sits at index 8 and FLAC at 3, so the list was refilled in the new order
    // while the selection followed the codec's name.
    EXPECT_EQ(codecs->currentIndex(), 8);
    EXPECT_EQ(codecs->itemText(3), QStringLiteral("FLAC"));
    EXPECT_EQ(VisibleBox(), window->OptionsBoxFor("LAME"));
    EXPECT_EQ(window->OptionsBoxFor("LAME")->currentText(), QStringLiteral("-V 2"));
}

TEST_F(LocationsWithMainWindow, UntickingTheSelectedCodecSelectsTheFirst) {
    Select("FLAC");
    Open().AvailabilityBox("flac")->setChecked(false);
    Ok();
    // Once FLAC's entry is gone, BladeEnc heads the list and becomes the selection.
    EXPECT_EQ(window->SelectedCodecName(), "BladeEnc");
    EXPECT_EQ(VisibleBox(), window->OptionsBoxFor("BladeEnc"));
    EXPECT_EQ(codecs->findText(QStringLiteral("FLAC")), -1);
}

TEST_F(LocationsWithMainWindow, UntickingEverythingEmptiesTheListAndKeepsTheVisibleBox) {
    Select("LAME");
    Open();
    // Catalogue lists every tool, so this unticks each availability box and leaves no codec to
    // offer.
    for (const ToolEntry& tool : Catalogue()) Locations().AvailabilityBox(tool.key)->setChecked(false);
    Ok();
    EXPECT_EQ(codecs->count(), 0);
    EXPECT_EQ(window->SelectedCodecName(), "");
    // With nothing to select, no other box is shown, so LAME's box stays visible and no message is
    // raised.
    EXPECT_EQ(VisibleBox(), window->OptionsBoxFor("LAME"));
    EXPECT_TRUE(DialogSeams::Messages().empty());
}

}  // namespace
}  // namespace cadenzor
