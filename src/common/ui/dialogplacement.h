#pragma once
// Every dialog of the program opens centred over the window it belongs to,
// wherever that window is and however wide, within the screen.
#include <QObject>

namespace shopdesk {

class DialogPlacement : public QObject {
    Q_OBJECT
public:
    // Watches every dialog of the application while it lives.
    explicit DialogPlacement(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Centres the dialog over its parent's window, within the screen.
void placeOverParent(QWidget *dialog);

} // namespace shopdesk
