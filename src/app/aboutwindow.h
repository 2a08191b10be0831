#pragma once
// "关于我们": the program's name, version and the vendor's contact line.
#include <QDialog>

namespace shopdesk {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

public slots:
    void openFeedback();
};

// The vendor's contact line, also shown in the status bar.
QString vendorContactText();

} // namespace shopdesk
