#pragma once
// "新增销售" / "销售修改": entering a new sales order or changing one that
// is not settled. Goods come from the item picker and as custom goods; the
// lines' quantity and price can be changed in place. Nothing is written
// before "保存(&S)": a new order, or the edit's changes, are stored in one
// transaction with the stock they take or give back.
#include "common/orderprintout.h"
#include "db/numbering.h"
#include "sales/saleslist.h"
#include "sales/salesorder.h"
// itempicker.h returns a QPointer of the category window it only declares.
#include "inventory/ui/categorywindow.h"
#include "sales/ui/itempicker.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace shopdesk {

class RecordTableModel;

class ScanBox;
struct Session;
class PickerTarget;
class SalesOrderLinesModel;
struct CustomGoodsLine;

class SalesEntryWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewOrder, EditOrder };

    // In edit mode the order is the row selected on the sales page.
    SalesEntryWindow(Session &session, Mode mode, const SalesOrderRow &order = {}, QWidget *parent = nullptr);
    ~SalesEntryWindow() override;

    Mode mode() const { return mode_; }
    SalesOrderLinesModel *linesModel() const { return lines_; }
    QTreeView *lineList() const { return list_; }
    // The printed order as the print button builds it.
    OrderPrintout printout() const;
    // The item picker this window opened, while it is open.
    ItemPicker *picker() const { return picker_; }

signals:
    // An order was stored under that number (the sales page lists the
    // orders again, that one selected).
    void stored(const QString &number);

public slots:
    void addGoods();
    void addCustomGoods();
    // A scan in 编辑框_扫码: one piece of the goods carrying the code.
    void addScannedGoods(const QString &typed);
    void addCustomLine(const shopdesk::CustomGoodsLine &line);
    void removeLine();
    void printOrRefresh();
    void save();
    void changeLine(const QModelIndex &index);
    // Esc, 关闭 and the close box ask before typed work is thrown away.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void fillCombos();
    void loadOrder(const SalesOrderRow &order);
    void proposeOrderNumber();
    void updateTotal();
    void quickSearch(const QString &initials);
    void listCustomers(const Statement &names);
    void updateQuickSearch();
    void placeQuickSearch();
    bool checkContent();
    int selectedLine() const;
    void saveNew();
    void saveEdit();
    void showSaveRefusal(const SalesSaveResult &result);
    // Why the number cannot be stored as a new order's ("" when it can).
    QString numberRefusal(const QString &number) const;
    // A refused number: the box selected for typing it again.
    void retypeNumber();
    SalesOrderHeader header() const;

    Session &session_;
    Mode mode_;
    qint64 orderId_ = 0;
    SalesOrderShown shown_; // edit: the order as shown, which a save writes over
    ProposedNumber proposed_;
    // The number the order of this window was stored under (new mode): the
    // box shows the next proposal, a print shows the stored order.
    QString storedNumber_;
    QString unchanged_; // formState when opened or last stored
    // The customer type the lines were last priced for (the picker's, or the
    // chosen customer's for a scan): the order stores it. None before any
    // line was priced; the order then stores the customer's own type.
    std::optional<QString> pricedFor_;
    QLabel *savedNote_ = nullptr;
    // The lines as the item picker's sales target.
    std::unique_ptr<PickerTarget> pickerTarget_;
    QPointer<ItemPicker> picker_;
    QList<qint64> removedLineIds_;
    QList<QObject *> enterOrder_; // fields Enter walks through

    QLineEdit *number_ = nullptr;
    QLineEdit *date_ = nullptr;
    QComboBox *customer_ = nullptr;
    // The customers' names the combo lists: every one, or those the quick
    // search finds, read in slices.
    RecordTableModel *customerNames_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QComboBox *pickUp_ = nullptr;
    QComboBox *salesperson_ = nullptr;
    QLineEdit *note_ = nullptr;
    QPushButton *pickGoods_ = nullptr;
    QPushButton *customGoods_ = nullptr;
    ScanBox *scan_ = nullptr;
    QTreeView *list_ = nullptr;
    SalesOrderLinesModel *lines_ = nullptr;
    QLabel *total_ = nullptr;
    QPushButton *printButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *removeButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QFrame *progressPanel_ = nullptr;
};

} // namespace shopdesk
