#pragma once
// "外形框2": the floating panel of the general printing window with the tabs
// "边框" (lines), "类型" (input types and number conversions), "边距" (page
// margins and copies of [常规打印]) and "查找".
#include "genprint/numberformats.h"
#include "genprint/sheetedit.h"

#include <QFrame>

class QLineEdit;
class QTabWidget;

namespace shopdesk {

class Settings;

class GenPrintPanel : public QFrame {
    Q_OBJECT
public:
    enum Tab { LinesTab = 0, TypesTab, MarginsTab, FindTab };

    GenPrintPanel(const Settings &settings, QWidget *parent);

    // Shows the panel on that tab, centred over the given area of its parent.
    void showTab(Tab tab, const QRect &over);
    // Fills the margin fields from [常规打印].
    void loadMargins();

signals:
    void lineRequested(SheetLine line);
    void typeRequested(InputType type);
    void conversionRequested(NumberFormat format);
    void findRequested(const QString &words);

private:
    QWidget *buildLinesTab();
    QWidget *buildTypesTab();
    QWidget *buildMarginsTab();
    QWidget *buildFindTab();
    void storeMargins();

    const Settings &settings_;
    QTabWidget *tabs_ = nullptr;
    QList<QLineEdit *> marginFields_; // 上边, 下边, 左边, 右边, 份数
    QLineEdit *findBox_ = nullptr;
};

} // namespace shopdesk
