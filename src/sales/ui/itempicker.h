#pragma once
// "选中物品": finds goods in stock, prices them for the chosen customer
// type and puts the selected goods with a quantity into the target list of
// the window that opened it (a sales order's lines, a service order's
// material costs), as many as the clerk inserts before 关闭. Opened modal
// over its target, listing every goods row at once:
//
//     auto *picker = new ItemPicker(session, target, customerType, this);
//     picker->setAttribute(Qt::WA_DeleteOnClose);
//     picker->open();
//
// The target must outlive the picker.
#include "inventory/ui/categorywindow.h"
#include "sales/pickerlist.h"
#include "sales/pickertarget.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace shopdesk {

struct Session;
class PicturePreview;
class ScanBox;

class ItemPicker : public QDialog {
    Q_OBJECT
public:
    // Prices start from customerType (the order's customer's type) when it
    // is one of the listed types, from the first listed type otherwise.
    ItemPicker(Session &session, PickerTarget &target, const QString &customerType = {}, QWidget *parent = nullptr);
    ~ItemPicker() override;

    // The customer type shown when a picker last inserted goods or closed
    // ("" before any).
    static QString lastCustomerType();
    // The customer type the listed prices are for.
    QString customerType() const;

    PickerListModel *goods() const { return goods_; }
    QTreeView *goodsList() const { return list_; }
    bool previewShown() const;
    PicturePreview *preview() const;
    bool pictureLoading() const;
    // The category window this picker opened, while it is open.
    CategoryWindow *categoryWindow() const { return categoryWindow_; }

signals:
    // The goods went into that line of the target.
    void goodsPlaced(int line);
    // A preview load of that goods row ended; shown tells whether its
    // picture went into the preview.
    void pictureLoadEnded(qint64 rowId, bool shown);

public slots:
    // Runs the search of 组合框1 with the text of 编辑框_查询; an empty
    // text lists every goods row.
    void search();
    // Lists every goods row with the prices of the current customer type.
    void listAll();
    // Lists the goods of one category (what the category window hands on).
    void chooseCategory(const QString &category);
    // The quantity shortcut of a double-click or Enter on a row.
    void proposeQuantity();
    // 按钮_插入.
    void insertGoods();
    void openCategoryWindow();
    // A scan in 编辑框_扫码: the list shows the goods carrying the code,
    // selected.
    void showScannedGoods(const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void fillCustomerTypes(const QString &preferred);
    void fill(const Statement &statement);
    void applyColumnWidths();
    int selectedRow() const;
    void resetQuantity();
    void selectionChanged();

    Session &session_;
    PickerTarget &target_;
    PickerListModel *goods_ = nullptr;
    QComboBox *customerType_ = nullptr;
    QComboBox *category_ = nullptr;
    QComboBox *searchColumn_ = nullptr;
    QLineEdit *searchBox_ = nullptr;
    QTreeView *list_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QPushButton *insert_ = nullptr;
    QPushButton *close_ = nullptr;
    PicturePreview *preview_ = nullptr;
    ScanBox *scan_ = nullptr;
    QPointer<CategoryWindow> categoryWindow_;
};

} // namespace shopdesk
