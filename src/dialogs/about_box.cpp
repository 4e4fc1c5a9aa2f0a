#include "dialogs/about_box.h"

#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "dialogs/fixed_dialog.h"
#include "dialogs/focus_return.h"
#include "dialogs/main_window_link.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "settings/qt/stored_form.h"
#include "widgets/stand_in_fit.h"
#include "widgets/top_most.h"

namespace cadenzor {
namespace {

constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 9;
constexpr int kVersionRevision = 8;

constexpr int kClientWidth = 1905;
constexpr int kClientHeight = 1935;

enum Element { kBy = 0, kMail = 1, kName = 2, kWeb = 3 };

struct DescriptionDesign {
    Element element;
    const char* caption;
    int left;
    int top;
};

// Top to bottom, as the box shows them.
constexpr DescriptionDesign kDescriptions[] = {
    {kName, "Cadenzor", 360, 120},
    {kBy, "by Varnik", 600, 600},
    {kWeb, "website", 660, 840},
    {kMail, "e-mail", 720, 1080},
};

// A 32 x 32 pointing hand whose hot spot is the tip of the index finger (5, 0).
QCursor HandCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(3, 0, 5, 16, 2, 2);    // index finger
    painter.drawRoundedRect(3, 12, 17, 14, 3, 3);  // palm and folded fingers
    painter.drawRoundedRect(0, 15, 5, 7, 2, 2);    // thumb
    painter.end();
    return QCursor(picture, 5, 0);
}

// The left edge that puts a line's ink (its underline too) in the middle of
// a box that wide.
int CentredLeft(const QLabel& line, int boxWidth) {
    const QFontMetrics metrics(line.font());
    QRect ink = metrics.tightBoundingRect(line.text());
    if (line.font().underline())
        ink = ink.united(QRect(0, ink.top(), metrics.horizontalAdvance(line.text()), 1));
    return static_cast<int>(std::lround((boxWidth - ink.width()) / 2.0 - ink.left()));
}

}  // namespace

std::string VersionText(int major, int minor, int revision) {
    return "version " + std::to_string(major) + "." + std::to_string(minor) + std::to_string(revision) +
           "3 beta";
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    const int grown =
        SetUpFixedDialog(this, QStringLiteral("frmAbout"), QStringLiteral("About"), kClientWidth, kClientHeight);
    setMouseTracking(true);

    for (const DescriptionDesign& d : kDescriptions) {
        auto* label = new QLabel(QString::fromLatin1(d.caption), this);
        label->setObjectName(QStringLiteral("lblDescription"));
        SetControlIndex(label, d.element);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        descriptions_[d.element] = label;
    }
    QFont bold = font();
    bold.setBold(true);
    descriptions_[kName]->setFont(bold);
    descriptions_[kBy]->setStyleSheet(QStringLiteral("color: black;"));
    for (Element link : {kWeb, kMail}) {
        QFont underlined = descriptions_[link]->font();
        underlined.setUnderline(true);
        descriptions_[link]->setFont(underlined);
        descriptions_[link]->setStyleSheet(QStringLiteral("color: blue;"));
    }
    descriptions_[kWeb]->setToolTip(QString::fromLatin1(kMakerWebPage));
    descriptions_[kMail]->setToolTip(QString::fromLatin1(kMakerMailLink).mid(7));

    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("lblVersion"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    PlaceTwips(ok_, 501, 1440, 900, 345);
    connect(ok_, &QPushButton::clicked, this, &AboutBox::reject);
    focusReturn_ = new FocusReturn(this);

    // Creation, in order: "On top", centred on the main window, the version.
    MainWindowLink* link = CurrentMainWindowLink();
    if (link && link->OnTop()) SetTopMost(*this, true);
    if (QWidget* main = link ? link->Window() : nullptr) {
        const QRect outer = main->frameGeometry();
        const QSize box = frameGeometry().size();
        move(outer.left() + outer.width() / 2 - box.width() / 2,
             outer.top() + outer.height() / 2 - box.height() / 2);
    }
    version_->setText(FromAnsi(VersionText(kVersionMajor, kVersionMinor, kVersionRevision)));

    for (const DescriptionDesign& d : kDescriptions) PlaceTwipsSized(descriptions_[d.element], d.left, d.top);
    PlaceTwipsSized(version_, 341, 360);
    // Grown for its caption, the box keeps its contents in the middle. In a
    // stand-in font each line of text is centred in the box on its own,
    // since the designed places fit the designed font's widths.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* line = qobject_cast<QLabel*>(child); line && kStandInFit.centredLines)
            line->move(CentredLeft(*line, width()), line->y());
        else
            child->move(child->pos() + QPoint(grown / 2, 0));
    }
}

// Links show the hand while the pointer is over them and go back to the arrow
// over the free surface; a click opens the link and leaves the box open. A
// move over any label stays with that label, so it never counts as a move
// over the free surface.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    for (int element = 0; element < 4; ++element) {
        if (watched != descriptions_[element]) continue;
        const bool link = element == kMail || element == kWeb;
        if (event->type() == QEvent::MouseMove) {
            if (link) descriptions_[element]->setCursor(HandCursor());
            return true;
        }
        if (link && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            CurrentPlatform().ShellOpen(element == kMail ? kMakerMailLink : kMakerWebPage);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK, Enter and Esc close the box and hand the focus back to the file list;
// the close box only closes it.
void AboutBox::reject() {
    QDialog::reject();
    focusReturn_->AfterReject();
}

void AboutBox::mouseMoveEvent(QMouseEvent* event) {
    for (Element link : {kMail, kWeb}) descriptions_[link]->unsetCursor();
    QDialog::mouseMoveEvent(event);
}

}  // namespace cadenzor
