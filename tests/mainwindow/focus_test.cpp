// The keyboard focus on the main window: Tab reads the window from top to
// bottom, and NEncode's box starts NEncode only when the user moves to it.

#include <QFocusEvent>
#include <QTest>

#include "main_window_fixture.h"

namespace cadenzor::testing {
namespace {

class FocusTest : public MainWindowTest {
protected:
    void Activate(QWidget& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    std::string FocusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? ToAnsi(focus->objectName()) : std::string("(none)");
    }
};

TEST_F(FocusTest, TabGoesThroughTheWindowFromTopToBottom) {
    struct Case {
        const char* codec;
        bool inputDir;
        std::vector<std::string> order;
    };
    const std::vector<std::string> rightColumn = {"cmdConf", "cmdLocations", "cmdHelp", "cmdGo", "cmbEnc"};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"LAME", false,
         join(join({"lvMp3", "cmdAdd", "cmdRmv", "cmdClear", "chkOntop"}, rightColumn),
              {"chkDel", "chkTag", "cmblame", "cmd_AddPreset", "cmd_RmvPreset", "txtPath", "Command1",
               "cmdAbout"})},
        // A gain tool on a folder: "Input dir:" leads its row.
        {"MP3Gain", true,
         join(join({"cmdClear", "chkOntop"}, rightColumn), {"cmbmp3gain", "cmd_AddPreset", "cmd_RmvPreset",
                                                            "chkInput", "txtPath", "Command1", "cmdAbout"})},
    };
    Start();
    Activate(*window);
    for (const Case& c : cases) {
        SelectCodec(c.codec);
        Find<QCheckBox>("chkInput")->setChecked(c.inputDir);
        Find<QWidget>(c.order.front().c_str())->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> visited = {FocusName()};
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(FocusName());
        }
        // Round the window and back to the start.
        EXPECT_EQ(visited, join(c.order, {c.order.front()})) << c.codec;
    }
}

TEST_F(FocusTest, NEncodeStartsOnlyWhenTheUserMovesToItsBox) {
    Start();
    SelectCodec("NEncode");
    OptionsBox* box = Box("cmbnencode");
    struct Case {
        Qt::FocusReason reason;
        bool starts;
    };
    const Case cases[] = {
        {Qt::MouseFocusReason, true},         {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
        {Qt::ActiveWindowFocusReason, false}, {Qt::OtherFocusReason, false}, {Qt::PopupFocusReason, false},
    };
    for (const Case& c : cases) {
        starts.started.clear();
        QFocusEvent focus(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(box, &focus);
        EXPECT_EQ(starts.started.size(), c.starts ? 1u : 0u) << c.reason;
    }

    // With the focus in the box, NEncode's own window comes and goes: the
    // main window is activated again and the box gets the focus back, but
    // NEncode does not start again.
    Activate(*window);
    Find<QCheckBox>("chkDel")->setFocus();
    starts.started.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "cmbnencode");
    EXPECT_EQ(starts.started.size(), 1u);
    QWidget other;
    other.show();
    Activate(other);
    Activate(*window);
    EXPECT_EQ(FocusName(), "cmbnencode");
    EXPECT_EQ(starts.started.size(), 1u);
}

}  // namespace
}  // namespace cadenzor::testing
