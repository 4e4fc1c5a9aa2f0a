/*
 * Tests AboutBox built over a FakeMainWindow from DialogTest. They check its captions, object
 * names, places, fonts and tooltips, and that each line's ink is centred in the grabbed picture.
 * They check that the box centres on the main window even off the screen. They check that the
 * website and e-mail labels open through the platform fake and show a hand cursor. They check that
 * OK and Escape close the box and ask the main window for focus. The last test renders every
 * dialog to a picture file and checks what each holds.
 */
#include "dialogs/about_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_windows.h"
#include "platform/qt/dialog_seams.h"

namespace cadenzor {
namespace {

class AboutBoxTest : public testing::DialogTest {
protected:
    // Sends a buttonless mouse move at (2, 2) inside the widget, which is what updates the labels'
    // cursors.
    static void MoveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    void SetUp() override {
        DialogTest::SetUp();
        // Every box in these tests is built on main.Window(), so the link is set here after the
        // fixture's own set-up.
        SetMainWindowLink(&main);
    }
    testing::FakeMainWindow main;
};

TEST_F(AboutBoxTest, ShowsNameVersionAndLinks) {
    AboutBox box(main.Window());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    // The designed 127 pixels grow to leave room for the caption beside the
    // window manager's buttons; the contents stay in the middle.
    const int grown = std::max(0, TitleRoom(box.windowTitle()) - 127);
    EXPECT_EQ(box.size(), QSize(127 + grown, 129));
    const QPoint shift(grown / 2, 0);
    EXPECT_EQ(box.Version()->text(), QStringLiteral("version 0.983 beta"));
    EXPECT_EQ(box.Version()->objectName(), QStringLiteral("lblVersion"));
    struct Element {
        int index;
        const char* caption;
        QPoint place;
    };
    // Each element gives the label's index, its caption and its designed top-left place.
    for (const Element& e : {Element{0, "by Varnik", {40, 40}}, Element{1, "e-mail", {48, 72}},
                             Element{2, "Cadenzor", {24, 8}}, Element{3, "website", {44, 56}}}) {
        QLabel* label = box.Description(e.index);
        EXPECT_EQ(label->text(), QString::fromLatin1(e.caption));
        EXPECT_EQ(label->objectName(), QStringLiteral("lblDescription"));
        EXPECT_EQ(label->property("controlIndex").toInt(), e.index);
#ifdef _WIN32
        EXPECT_EQ(label->pos(), e.place + shift) << e.caption;
#else
        // In the stand-in font each line is centred on its own (as drawn,
        // below).
        EXPECT_EQ(label->y(), e.place.y()) << e.caption;
#endif
    }
    EXPECT_TRUE(box.Description(2)->font().bold());
    EXPECT_TRUE(box.Description(1)->font().underline());
    EXPECT_EQ(box.Description(3)->toolTip(), QStringLiteral("https://cadenzor.example.org/"));
    EXPECT_EQ(box.Description(1)->toolTip(), QStringLiteral("cadenzor@example.org"));
    EXPECT_EQ(box.OkButton()->geometry(), QRect(QPoint(33, 96) + shift, QSize(60, 23)));
}

// Every line's ink, the bold name's above all, is centred in the box to a
// pixel, as drawn.
TEST_F(AboutBoxTest, EveryLineIsCentredInTheBox) {
    AboutBox box(main.Window());
    const QImage picture = box.grab().toImage();
    std::vector<QLabel*> lines = {box.Description(2), box.Version(), box.Description(0), box.Description(3),
                                  box.Description(1)};
    for (QLabel* line : lines) {
        // left starts past the last column and right at -1, so a line with no ink keeps right at
        // -1 and fails the assertion below.
        int left = picture.width(), right = -1;
        for (int y = line->y(); y <= line->geometry().bottom(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << line->text().toStdString();
        // Ink from left to right inclusive: its middle against the box's.
        EXPECT_NEAR(left + right + 1, picture.width(), 2) << line->text().toStdString();
    }
}

TEST(AboutVersion, NumbersAreWrittenWithoutSeparatorAfterTheMinor) {
    EXPECT_EQ(VersionText(0, 9, 8), "version 0.983 beta");
    // A two-digit minor such as 10 is written whole, with the third number directly after it.
    EXPECT_EQ(VersionText(1, 10, 2), "version 1.1023 beta");
}

TEST_F(AboutBoxTest, CentresOnTheMainWindowEvenOffTheScreen) {
    // The main window is placed partly off the screen, to the left of and above its top-left
    // corner.
    main.window.setGeometry(-200, -100, 401, 293);
    AboutBox box(main.Window());
    const QRect outer = main.window.frameGeometry();
    // The box's frame is centred on the main window's frame using integer halves, with no clamping
    // to the screen.
    EXPECT_EQ(box.frameGeometry().left(), outer.left() + outer.width() / 2 - box.frameGeometry().width() / 2);
    EXPECT_EQ(box.frameGeometry().top(), outer.top() + outer.height() / 2 - box.frameGeometry().height() / 2);
}

TEST_F(AboutBoxTest, LinksOpenThroughTheShellAndShowTheHand) {
    AboutBox box(main.Window());
    box.show();
    MoveOver(box.Description(3));
    // The hand is a 32 by 32 pixmap cursor with its hot spot at (5, 0), not a standard shape.
    EXPECT_EQ(box.Description(3)->cursor().hotSpot(), QPoint(5, 0));
    EXPECT_EQ(box.Description(3)->cursor().pixmap().size(), QSize(32, 32));
    MoveOver(box.Description(0));  // the other labels change nothing
    EXPECT_EQ(box.Description(3)->cursor().hotSpot(), QPoint(5, 0));
    EXPECT_EQ(box.Description(0)->cursor().shape(), Qt::ArrowCursor);
    // Moving over the box itself sets the link's cursor back to the arrow.
    MoveOver(&box);
    EXPECT_EQ(box.Description(3)->cursor().shape(), Qt::ArrowCursor);
    // Only the website and e-mail labels open anything; the e-mail address is opened as a mailto
    // link, and the box stays open afterwards.
    QTest::mouseClick(box.Description(3), Qt::LeftButton);
    QTest::mouseClick(box.Description(1), Qt::LeftButton);
    QTest::mouseClick(box.Description(0), Qt::LeftButton);
    EXPECT_EQ(platform.opened,
              (std::vector<std::string>{"https://cadenzor.example.org/", "mailto:cadenzor@example.org"}));
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, OkAndEscapeCloseAndHandTheFocusBack) {
    // When the main window stays on top, so does the box.
    main.onTop = true;
    AboutBox box(main.Window());
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    box.show();
    box.OkButton()->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(main.focusRequests, 1);
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(main.focusRequests, 2);
    box.show();
    // Closing the box in other ways does not ask for focus, so the count stays at 2.
    box.close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(main.focusRequests, 2);
}

TEST_F(AboutBoxTest, EveryDialogRendersToAPicture) {
    // Renders the dialogs from the fixture's application path. Five pictures are expected, the
    // first being 466 by 378.
    const QStringList files = RenderDialogPictures(QString::fromStdString(app.Posix()));
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files) {
        const QImage picture(file);
        EXPECT_FALSE(picture.isNull()) << file.toStdString();
        EXPECT_GT(picture.width(), 100);
    }
    EXPECT_EQ(QImage(files[0]).size(), QSize(466, 378));
    // Rendering must not load the saved locations or options.
    EXPECT_FALSE(LocationsLoaded());
    EXPECT_FALSE(OptionsLoaded());
}

}  // namespace
}  // namespace cadenzor
