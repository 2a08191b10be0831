#pragma once
// A one-line label that never asks for more width than it is given: a text
// longer than its room ends in "…" (the whole text in its tooltip), so a
// long notice in the status bar never widens the window. Its line is kept
// while it is empty too.
#include <QLabel>

namespace shopdesk {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineHeight() const;
};

} // namespace shopdesk
