// The layout rule: at the smallest size every control stands at its
// designed place; larger, the list and boxes stretch and the rest moves.

#include <stdexcept>
#include <string_view>

#include "main_window_fixture.h"
#include "mainwindow/main_window_design.h"
#include "widgets/twips.h"

namespace cadenzor::testing {
namespace {

class LayoutTest : public MainWindowTest {
protected:
    // A label in a stand-in font may step a pixel or two left of its place
    // to keep clear of the field beside it.
    void ExpectAt(const QWidget& control, bool label, int left, int top, const char* name) {
        if (label) {
            EXPECT_NEAR(control.x(), TwipsToPixels(left), 2) << name;
            EXPECT_LE(control.x(), TwipsToPixels(left)) << name;
            EXPECT_EQ(control.y(), TwipsToPixels(top)) << name;
        } else {
            EXPECT_EQ(control.pos(), QPoint(TwipsToPixels(left), TwipsToPixels(top))) << name;
        }
    }
    QWidget* Control(const std::string& name) { return Find<QWidget>(name.c_str()); }
    // The designed place; away from Windows with the stand-in font's room.
    static const ControlDesign& Designed(std::string_view name) {
        for (const ControlDesign& design : MainWindowDesign())
            if (design.name == name) return design;
        throw std::logic_error("no such control");
    }
    void ResizeClient(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }
};

TEST_F(LayoutTest, SmallestSizePutsEveryControlAtItsDesignedPlace) {
    Start();
    ResizeClient(100, 100);  // snaps back to the designed size
    EXPECT_EQ(window->OuterWidthTwips(), 6135);
    EXPECT_EQ(window->OuterHeightTwips(), 4800);
    for (const ControlDesign& design : MainWindowDesign()) {
        if (design.kind == DesignKind::OptionsBoxes) {
            const QRect place(TwipsToPixels(design.left), TwipsToPixels(design.top),
                              TwipsToPixels(design.width), TwipsToPixels(design.height));
            for (OptionsBox* box : window->OptionsBoxes())
                EXPECT_EQ(box->geometry(), place) << ToAnsi(box->objectName());
            continue;
        }
        QWidget* control = Control(std::string(design.name));
        ExpectAt(*control, design.kind == DesignKind::Label, design.left, design.top,
                 std::string(design.name).c_str());
        if (design.kind != DesignKind::Label) {
            EXPECT_EQ(control->size(), QSize(TwipsToPixels(design.width), TwipsToPixels(design.height)))
                << design.name;
        }
    }
}

TEST_F(LayoutTest, LargerWindowStretchesTheListAndMovesTheEdges) {
    Start();
    SelectCodec("LAME");
    ResizeClient(700, 520);
    const int W = 700 * 15 + 120, H = 520 * 15 + 405;
    struct Expect {
        const char* control;
        int left, top, width, height;  // twips; -1 where the rule leaves it, -2: folderWidth pixels
    };
    const ControlDesign& codecs = Designed("cmbEnc");
    const ControlDesign& deleteBox = Designed("chkDel");
    const ControlDesign& tagBox = Designed("chkTag");
    const ControlDesign& inputBox = Designed("chkInput");
    const ControlDesign& folder = Designed("txtPath");
    // The folder box ends where the visible options box does, whatever its left.
    const int folderWidth = TwipsToPixels(1050) + TwipsToPixels(W - 2225) - TwipsToPixels(folder.left);
    const Expect expected[] = {
        {"lvMp3", 60, 60, W - 1235, H - 1785},
        {"cmdAdd", W - 1095, 60, 915, 375},
        {"cmdGo", W - 1095, 2685, 915, 375},
        {"chkOntop", W - 1095, 1185, 915, 375},
        {"cmbEnc", codecs.left, H - 1640, codecs.width, 315},
        {"chkDel", deleteBox.left, H - 1640, deleteBox.width, 315},
        {"chkTag", tagBox.left, H - 1640, tagBox.width, 315},
        {"cmblame", 1050, H - 1240, W - 2225, 315},
        {"cmbfaac", 1050, H - 1240, 3910, 315},  // hidden boxes keep their width
        {"cmd_AddPreset", W - 1095, H - 1240, 455, 315},
        {"cmd_RmvPreset", W - 635, H - 1240, 455, 315},
        {"txtPath", folder.left, H - 840, -2, 315},
        {"Command1", W - 1095, H - 840, 455, 315},
        {"cmdAbout", W - 635, H - 840, 455, 315},
        {"chkInput", 60, H - 770, inputBox.width, 195},
        {"Label2", 60, H - 1570, -1, -1},
        {"Label1", 60, H - 1170, -1, -1},
        {"lblDesc", 60, H - 770, -1, -1},
    };
    for (const Expect& e : expected) {
        QWidget* control = Control(e.control);
        ExpectAt(*control, e.width == -1, e.left, e.top, e.control);
        if (e.width >= 0) {
            EXPECT_EQ(control->size(), QSize(TwipsToPixels(e.width), TwipsToPixels(e.height))) << e.control;
        } else if (e.width == -2) {
            EXPECT_EQ(control->size(), QSize(folderWidth, TwipsToPixels(e.height))) << e.control;
        }
    }
    // The only column fills the list.
    EXPECT_EQ(window->FileList()->columnWidth(0), window->FileList()->viewport()->width());

    // Back to the smallest size: the boxes shown later get the width too.
    ResizeClient(401, 293);
    SelectCodec("FAAC");
    EXPECT_EQ(Box("cmbfaac")->width(), TwipsToPixels(3910));
}

TEST_F(LayoutTest, MinimisingKeepsTheLayout) {
    Start();
    ResizeClient(600, 400);
    const QRect list = window->FileList()->geometry();
    window->showMinimized();
    QApplication::processEvents();
    window->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window->FileList()->geometry(), list);
}

}  // namespace
}  // namespace cadenzor::testing
