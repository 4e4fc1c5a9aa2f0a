#pragma once

// frmAbout, "About": the name, the version and the maker's two links. It is
// created each time it is shown and keeps nothing.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace cadenzor {

class FocusReturn;

// The maker's web page and e-mail link, opened through the platform's shell.
inline constexpr const char* kMakerWebPage = "https://cadenzor.example.org/";
inline constexpr const char* kMakerMailLink = "mailto:cadenzor@example.org";

// "version " major "." minor revision "3 beta".
std::string VersionText(int major, int minor, int revision);

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Inherits "On top" and centres itself on the main window.
    explicit AboutBox(QWidget* parent = nullptr);

    // lblDescription(0..3): "by Varnik", "e-mail", "Cadenzor", "website".
    QLabel* Description(int index) const { return descriptions_[index]; }
    QLabel* Version() const { return version_; }
    QPushButton* OkButton() const { return ok_; }

    void reject() override;  // Esc closes like OK

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* descriptions_[4] = {};
    QLabel* version_ = nullptr;
    QPushButton* ok_ = nullptr;
    FocusReturn* focusReturn_ = nullptr;
};

}  // namespace cadenzor
