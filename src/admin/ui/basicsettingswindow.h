#pragma once
// "基本设置": the settings of version.ini on three pages (system, document
// numbers, printing), each written back as typed by its own apply button.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace shopdesk {

struct Session;

class BasicSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit BasicSettingsWindow(Session &session, QWidget *parent = nullptr);

public slots:
    void applySystem();
    void applyDocuments();
    void applyPrinting();
    void chooseBackupFolder();
    void chooseNavigationPicture();

private:
    QWidget *makeSystemPage();
    QWidget *makeDocumentPage();
    QWidget *makePrintPage();
    void load();
    void setNetworkMode(bool network);
    QLineEdit *box(const QString &name) const;
    void finish(bool written);

    Session &session_;
    QTabWidget *tabs_ = nullptr;
    QRadioButton *standalone_ = nullptr;
    QRadioButton *network_ = nullptr;
    QComboBox *driver_ = nullptr;
    QComboBox *paper_ = nullptr;
    QComboBox *salesFormat_ = nullptr; // the A4/A5 form or a till receipt
    QComboBox *pageNumber_ = nullptr;
};

} // namespace shopdesk
