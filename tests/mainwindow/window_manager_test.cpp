// The windows under a real window manager (openbox on its own Xvfb): the
// place and size saved at exit come back exactly at every start, "On top"
// changes the stacking only, and every dialog's caption is shown whole in the
// frame. Skipped where Xvfb or openbox is missing.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <map>
#include <ostream>
#include <sstream>

#include "dialogs/about_box.h"
#include "dialogs/dialog_settings.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "platform/qt/dialog_seams.h"
#include "caption_checks.h"
#include "main_window_fixture.h"
#include "widgets/push_check_box.h"
#include "window_manager_session.h"

namespace cadenzor::testing {

std::ostream& operator<<(std::ostream& out, const XView::Rect& r) {
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

WindowManagerSession* g_session = nullptr;

class WindowManagerTest : public MainWindowTest {
protected:
    void SetUp() override {
        if (!g_session || !g_session->Ready())
            GTEST_SKIP() << (g_session ? g_session->WhyNot() : "no session");
        view = std::make_unique<XView>(g_session->Display());
        MainWindowTest::SetUp();
    }

    // The window Qt shows: QWidget::winId() keeps naming the first native
    // window after Qt has replaced it (as it does on a change of "On top").
    static xcb_window_t Id(QWidget& w) { return static_cast<xcb_window_t>(w.windowHandle()->winId()); }

    // The frame once the window manager has placed it and Qt has heard of
    // it: the same on both sides for several rounds of events.
    XView::Rect Settled(QWidget& w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        std::optional<XView::Rect> last;
        for (int round = 0, stable = 0; round < 500 && stable < 5; ++round) {
            QTest::qWait(10);
            const std::optional<XView::Rect> frame = view->Frame(Id(w));
            const QRect qt = w.frameGeometry();
            const bool agreed = frame && *frame == XView::Rect{qt.x(), qt.y(), qt.width(), qt.height()};
            stable = agreed && frame == last ? stable + 1 : 0;
            last = frame;
        }
        return last.value_or(XView::Rect{});
    }

    // Whether the window manager keeps the window above the others, once it
    // has taken the last request.
    bool Above(QWidget& w, bool expected) {
        bool above = !expected;
        for (int round = 0; round < 200 && above != expected; ++round) {
            QTest::qWait(10);
            above = view->HasState(Id(w), "_NET_WM_STATE_ABOVE");
        }
        return above;
    }

    // The main window's placement keys as the settings file holds them.
    std::map<std::string, std::string> SavedPlacement() {
        std::map<std::string, std::string> keys;
        std::istringstream lines(app.Read("Cadenzor.ini"));
        for (std::string line; std::getline(lines, line);) {
            for (const char* key : {"Left", "Top", "Width", "Height"}) {
                const std::string prefix = std::string("frmMain.") + key + "=";
                if (line.starts_with(prefix))
                    keys[key] = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            }
        }
        return keys;
    }

    static std::map<std::string, std::string> InTwips(const XView::Rect& frame) {
        return {{"Left", std::to_string(frame.x * 15)},
                {"Top", std::to_string(frame.y * 15)},
                {"Width", std::to_string(frame.width * 15)},
                {"Height", std::to_string(frame.height * 15)}};
    }

    // The caption's light text on the window manager's title bar, counted
    // between the frame's icon and its buttons: an elided caption ("...")
    // has less of it than the whole one.
    int CaptionInk(QWidget& w) {
        const XView::Rect frame = Settled(w);
        const int titleBar = w.mapToGlobal(QPoint(0, 0)).y() - frame.y;
        const QImage bar =
            QGuiApplication::primaryScreen()->grabWindow(0, frame.x, frame.y, frame.width, titleBar).toImage();
        int ink = 0;
        for (int y = 3; y < bar.height() - 3; ++y)
            for (int x = 24; x < bar.width() - 56; ++x) ink += qGray(bar.pixel(x, y)) > 235;
        return ink;
    }

    // The same caption on a frame wide enough for any of ours.
    int WholeCaptionInk(const QString& caption) {
        QDialog wide(window.get());
        wide.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
        wide.setWindowTitle(caption);
        wide.setFixedSize(800, 60);
        wide.show();
        return CaptionInk(wide);
    }

    std::unique_ptr<XView> view;
};

TEST_F(WindowManagerTest, EveryStartBringsBackTheSavedPlaceAndSize) {
    Start();
    Settled(*window);
    window->move(150, 120);
    window->resize(520, 410);
    const XView::Rect placed = Settled(*window);
    ASSERT_EQ(placed.x, 150);
    ASSERT_EQ(placed.y, 120);
    Close();
    EXPECT_EQ(SavedPlacement(), InTwips(placed));

    for (int start = 2; start <= 5; ++start) {
        Start();
        EXPECT_EQ(Settled(*window), placed) << "start " << start;
        EXPECT_EQ(window->size(), QSize(520, 410)) << "start " << start;
        Close();
        EXPECT_EQ(SavedPlacement(), InTwips(placed)) << "start " << start;
    }
}

TEST_F(WindowManagerTest, OnTopChangesOnlyTheStacking) {
    Start();
    Settled(*window);
    window->move(200, 180);
    const XView::Rect placed = Settled(*window);
    auto* onTop = Find<PushCheckBox>("chkOntop");
    for (bool on : {true, false, true}) {
        onTop->click();
        EXPECT_EQ(Above(*window, on), on) << "ticked " << on;
        EXPECT_EQ(Settled(*window), placed) << "ticked " << on;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    }

    // A stored "On top" puts the window above the others from its start.
    Restart();
    EXPECT_TRUE(Above(*window, true));
    EXPECT_EQ(Settled(*window), placed);
}

TEST_F(WindowManagerTest, TheLocationsDialogComesBackWhereItWasConfirmed) {
    Start();
    Settled(*window);
    LocationsDialog* dialog = &Locations();
    dialog->show();
    Settled(*dialog);
    dialog->move(300, 240);
    const XView::Rect placed = Settled(*dialog);
    for (int opening = 2; opening <= 4; ++opening) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOKLoc")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog = &Locations();
        dialog->show();
        EXPECT_EQ(Settled(*dialog), placed) << "opening " << opening;
    }
    dialog->reject();
}

TEST_F(WindowManagerTest, EveryDialogShowsItsWholeCaption) {
    Start();
    Settled(*window);
    std::vector<std::unique_ptr<QWidget>> owned;
    owned.push_back(std::make_unique<AboutBox>(window.get()));
    owned.push_back(MessageBoxFor(window.get(), "Done.", MessageIcon::Information));
    for (QWidget* dialog : {static_cast<QWidget*>(owned[0].get()), static_cast<QWidget*>(owned[1].get()),
                            static_cast<QWidget*>(&Locations()), static_cast<QWidget*>(&Options())}) {
        dialog->show();
        const int ink = CaptionInk(*dialog);
        dialog->hide();
        EXPECT_GT(ink, 0);
        EXPECT_EQ(ink, WholeCaptionInk(dialog->windowTitle())) << dialog->windowTitle().toStdString();
    }
}

// The fonts and style drawn on a real display leave every caption whole too.
TEST_F(WindowManagerTest, EveryCaptionIsSeenWholeOnTheDisplay) {
    Start();
    Settled(*window);
    ExpectCaptionsWhole(*window, "frmMain");
    ExpectCaptionsWhole(Locations(), "frmLocations");
    ExpectCaptionsWhole(Options(), "frmTag");
    AboutBox about(window.get());
    ExpectCaptionsWhole(about, "frmAbout");
}

// A long drop-down list opens scrolled, within the screen with room to
// spare, however many items it holds (64 files at a time, 35 codecs).
TEST_F(WindowManagerTest, DropDownListsOpenWithinTheScreen) {
    Start();
    Settled(*window);
    OptionsDialog& options = Options();
    options.show();
    Settled(options);
    for (QComboBox* list : {Find<QComboBox>("cmbEnc"), options.findChild<QComboBox*>(QStringLiteral("cmbJobs"))}) {
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 20) << ToAnsi(list->objectName());
        list->showPopup();
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup)) << ToAnsi(list->objectName());
        const QRect screen = list->screen()->geometry();
        EXPECT_LE(popup->frameGeometry().height(), screen.height() / 2) << ToAnsi(list->objectName());
        EXPECT_TRUE(screen.contains(popup->frameGeometry())) << ToAnsi(list->objectName());
        list->hidePopup();
    }
}

}  // namespace
}  // namespace cadenzor::testing

// The desktop comes first and goes last: Qt's X11 connection must not
// outlive its server.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    cadenzor::testing::WindowManagerSession session;
    cadenzor::testing::g_session = &session;
    if (!session.Ready()) return RUN_ALL_TESTS();
    ::setenv("DISPLAY", session.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
