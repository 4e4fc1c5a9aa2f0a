#pragma once

// A check box drawn as a push button that stays pressed while ticked. It is
// still a check box (values 0 and 1), so it is stored and restored as one.

#include <QCheckBox>

namespace cadenzor {

class PushCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace cadenzor
