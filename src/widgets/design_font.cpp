#include "widgets/design_font.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <utility>

namespace cadenzor {

namespace {

constexpr std::pair<std::string_view, std::string_view> kStandIns[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

// The length is passed because a string_view need not end in a null character.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A family that is not in kStandIns gets a list of itself alone.
QStringList Families(std::string_view designed) {
    QStringList families = {Latin1(designed)};
    for (const auto& [name, standIn] : kStandIns) {
        if (name != designed) continue;
#ifdef Q_OS_WIN
        families.append(Latin1(standIn));
#else
        // Not installed here: asking for the designed family first would cost
        // a fallback search for each font.
        families.prepend(Latin1(standIn));
#endif
    }
    return families;
}

}  // namespace

QFont DesignFont(const FontDesign& design, const QFont& base) {
    QFont font = base;
    // With no family, base comes back unchanged, without the design's size or boldness.
    if (design.family.empty()) return font;
    font.setFamilies(Families(design.family));
    font.setPointSizeF(design.pointSize);
    font.setBold(design.bold);
    return font;
}

void UseFormFont() {
    const QFont font = DesignFont(kFormFont, QApplication::font());
    // The application font is set only when it differs.
    if (font != QApplication::font()) QApplication::setFont(font);
}

void UseDialogFont(QWidget& window) {
    QFont font = DesignFont(kFormFont, window.font());
    // The pixel size replaces the point size that DesignFont set.
    font.setPixelSize(11);
    window.setFont(font);
}

}  // namespace cadenzor
