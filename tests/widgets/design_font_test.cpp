// The design fonts on Linux: the installed stand-in is asked for first (the
// Windows family is not installed, and naming it first costs a fallback
// search), and Qt really draws in the stand-in, whose metrics the forms'
// captions were sized for.

#include "widgets/design_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace cadenzor {
namespace {

struct StandInCase {
    FontDesign design;
    QStringList families;
};

TEST(DesignFont, TheInstalledStandInComesFirst) {
    int argc = 1;
    char name[] = "design_font_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QFont base = QApplication::font();
    for (const StandInCase& c : {
             StandInCase{kFormFont, {QStringLiteral("Liberation Sans"), QStringLiteral("MS Sans Serif")}},
             StandInCase{{"Courier New", 9, false}, {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")}},
             StandInCase{{"Times New Roman", 12, true},
                         {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")}},
             StandInCase{{"Tahoma", 8, false}, {QStringLiteral("Tahoma")}},
         }) {
        const QFont font = DesignFont(c.design, base);
        EXPECT_EQ(font.families(), c.families) << c.design.family;
        EXPECT_EQ(font.pointSizeF(), c.design.pointSize) << c.design.family;
        EXPECT_EQ(font.bold(), c.design.bold) << c.design.family;
        if (c.families.size() > 1 && QFontDatabase::hasFamily(c.families.front())) {
            EXPECT_EQ(QFontInfo(font).family(), c.families.front()) << c.design.family;
        }
    }
    EXPECT_EQ(DesignFont({}, base), base);

    UseFormFont();
    EXPECT_EQ(QApplication::font().families().front(), QStringLiteral("Liberation Sans"));
}

}  // namespace
}  // namespace cadenzor
