// The codec list's drop-down: the grouped order under a heading for each
// group, which is no entry (the mouse cannot choose it, the keys pass it
// by, nothing stores it); no headings in alphabetical order; every entry
// in full.

#include <QAbstractItemView>
#include <QStyle>
#include <QTest>
#include <utility>

#include "main_window_fixture.h"
#include "widgets/group_headings.h"

namespace cadenzor::testing {
namespace {

using CodecListTest = MainWindowTest;

// Each heading the list shows, with the codec it stands above.
std::vector<std::pair<std::string, std::string>> Headings(QComboBox& list) {
    std::vector<std::pair<std::string, std::string>> headings;
    for (int i = 0; i < list.count(); ++i) {
        const QString heading = list.itemData(i, kGroupHeadingRole).toString();
        if (!heading.isEmpty()) headings.emplace_back(ToAnsi(heading), ToAnsi(list.itemText(i)));
    }
    return headings;
}

// Every entry's text fits the popup's rows beside its scroll bar.
void ExpectEveryEntryFits(QComboBox& list) {
    list.showPopup();
    QAbstractItemView* view = list.view();
    ASSERT_TRUE(view->isVisible());
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_LE(view->fontMetrics().horizontalAdvance(list.itemText(i)) + margins, view->viewport()->width())
            << ToAnsi(list.itemText(i));
    list.hidePopup();
}

TEST_F(CodecListTest, GroupsStandUnderHeadingsThatCannotBeChosen) {
    Start();
    QComboBox& list = *CodecList();
    std::vector<std::pair<std::string, std::string>> expected;
    for (const CodecGroup& group : GroupedCodecList())
        expected.emplace_back(group.heading, group.tools.front()->codecName);
    EXPECT_EQ(Headings(list), expected);
    EXPECT_EQ(list.count(), 38) << "the headings are no entries";
    ExpectEveryEntryFits(list);

    // The mouse: a click on the heading over FAAD chooses nothing and leaves
    // the list open; one on FAAD itself chooses it.
    SelectCodec("LAME");
    list.showPopup();
    // A release right after the popup opened is taken as the end of the
    // click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QAbstractItemView* view = list.view();
    const QModelIndex faadEntry = view->model()->index(list.findText(QStringLiteral("FAAD")), 0);
    view->scrollTo(faadEntry);
    const QRect faad = view->visualRect(faadEntry);
    ASSERT_TRUE(view->viewport()->rect().contains(faad));
    const QRect mad = view->visualRect(view->model()->index(list.findText(QStringLiteral("MAD")), 0));
    ASSERT_GT(faad.height(), mad.height()) << "room for the heading above FAAD";
    const QPoint heading(faad.center().x(), faad.top() + 2);
    QTest::mouseMove(view->viewport(), heading);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, heading);
    EXPECT_EQ(ToAnsi(list.currentText()), "LAME");
    EXPECT_TRUE(view->isVisible());
    const QPoint entry(faad.center().x(), faad.bottom() - 2);
    QTest::mouseMove(view->viewport(), entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(ToAnsi(list.currentText()), "FAAD");
    EXPECT_FALSE(view->isVisible());

    // The keys go from the last lossy encoder to the first decoder.
    SelectCodec("TooLAME");
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(ToAnsi(list.currentText()), "FAAD");
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(ToAnsi(list.currentText()), "TooLAME");
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(ToAnsi(list.currentText()), "BladeEnc");

    // What is stored is the codec's name, and it comes back.
    SelectCodec("Opus decoder");
    Restart();
    EXPECT_NE(app.Read("Cadenzor.ini").find("frmMain.cmbEnc.Value=Opus decoder\r\n"), std::string::npos);
    EXPECT_EQ(ToAnsi(CodecList()->currentText()), "Opus decoder");
}

// A group none of whose codecs is offered shows no heading.
TEST_F(CodecListTest, AGroupWithNothingOfferedHasNoHeading) {
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmLocations.chktagexe.Value=0\r\nfrmLocations.chkfaad.Value=0\r\n");
    Start();
    const auto headings = Headings(*CodecList());
    ASSERT_EQ(headings.size(), 4u);
    EXPECT_EQ(headings[1], (std::pair<std::string, std::string>{"Decoders", "MAD"}));
    EXPECT_EQ(headings[3].first, "Gain");
}

TEST_F(CodecListTest, AlphabeticalOrderHasNoHeadings) {
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmLocations.chkSort.Value=1\r\n");
    Start();
    EXPECT_TRUE(Headings(*CodecList()).empty());
    EXPECT_EQ(CodecList()->count(), 38);
    ExpectEveryEntryFits(*CodecList());
}

}  // namespace
}  // namespace cadenzor::testing
