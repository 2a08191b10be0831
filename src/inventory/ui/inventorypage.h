#pragma once
// The inventory page "库存管理": goods page by page, searches, the category
// filter, the low-stock list, delete, export and the picture preview.
// openPage() is what the navigation entry does when it shows the page.
#include "common/ui/shellpage.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"

#include "db/statement.h"
#include "inventory/inventorylist.h"

#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeView;

namespace shopdesk {

struct Session;
class CategoryWindow;
class GoodsListModel;
class GoodsWindow;
class LowStockModel;
class PictureZoomWindow;
class PicturePreview;

class InventoryPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit InventoryPage(Session &session, QWidget *parent = nullptr);
    ~InventoryPage() override;

    GoodsListModel *goodsModel() const { return goods_; }
    LowStockModel *lowStockModel() const { return lowStock_; }
    QTreeView *goodsList() const { return list_; }
    int currentPage() const { return page_; }
    int pageCount() const { return pages_; }
    // The selected goods row; none when no row is selected.
    std::optional<GoodsRow> selectedGoods() const;
    // The windows this page opened, while they are open.
    CategoryWindow *categoryWindow() const { return categoryWindow_; }
    GoodsWindow *goodsWindow() const { return goodsWindow_; }
    PictureZoomWindow *zoomWindow() const;
    // True from the start of a picture load until its result was handled.
    bool pictureLoading() const;

signals:
    // A picture load ended; shown is false when nothing was shown (no
    // picture, or the load was given up).
    void pictureLoadEnded(qint64 goodsId, bool shown);

public slots:
    // Navigation entry: category combo, paging and page 1, low-stock list
    // and its caption.
    void openPage();
    void activatePage() override { openPage(); }
    // The whole list with those goods selected.
    void showRecord(qint64 id, const QString &key) override;
    // After a goods row was created: paging from scratch and page 1, and
    // the low-stock list again.
    void reload();
    // After an edit or a stock-in: the same page, search or category again,
    // the same goods selected, and the low-stock list again.
    void refreshKeepingPlace();

    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void listAll();
    void search();
    void filterByCategory(const QString &category);
    void chooseCategory(const QString &category);
    void fillLowStock();

    void exportList();
    void openCategoryWindow();

private:
    // The goods of that list row as a step that writes decides from them:
    // read again on the primary when the list came from the report connection.
    GoodsRow goodsToChange(int row);
    // The same for the first selected row; none when nothing is selected.
    std::optional<GoodsRow> selectedGoodsToChange();
    // The toolbar's gated actions; the gate is in the action table.
    void addGoods();
    void editGoods();
    void deleteGoods();
    void stockIn();
    void printLabels();
    void openStockLog();

    void buildControls();
    void fillCategoryCombo();
    void setUpPaging();
    void fillGoods(const Statement &statement);
    void runSearch(const QString &entry, const QString &text);
    void showFound();
    void selectGoods(qint64 id);
    void selectionChanged();

    Session &session_;
    GoodsListModel *goods_ = nullptr;
    LowStockModel *lowStock_ = nullptr;
    QTreeView *list_ = nullptr;
    QTreeView *lowStockList_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    QComboBox *category_ = nullptr;
    QComboBox *searchEntry_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QLabel *pagingCaption_ = nullptr;
    QLabel *lowStockCaption_ = nullptr;
    PicturePreview *preview_ = nullptr;

    int pageSize_ = 20;
    int pages_ = 0;
    int page_ = 0;

    // What the list shows now, so that a refresh shows the same again.
    enum class Listing { Page, All, Search, Category };
    Listing listing_ = Listing::Page;
    QString listedEntry_; // search entry
    QString listedText_;  // search text or category

    QPointer<CategoryWindow> categoryWindow_;
    QPointer<GoodsWindow> goodsWindow_;    // the last one opened
    QPointer<GoodsWindow> newGoodsWindow_; // the new-goods window, while open
};

} // namespace shopdesk
