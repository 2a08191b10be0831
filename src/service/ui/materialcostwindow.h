#pragma once
// "材料费用": collects the material-cost lines of one service order, typed
// in or picked from stock, and saves them all at once (the goods taken out
// of stock with them). A failed save keeps the window and its lines.
#include "service/materialcosts.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace shopdesk {

struct Session;
class ItemPicker;
class LineModelTarget;

class MaterialCostWindow : public QDialog {
    Q_OBJECT
public:
    enum Column { NumberColumn = 0, NameColumn, ModelColumn, QuantityColumn, PriceColumn, TotalColumn };

    MaterialCostWindow(Session &session, qint64 orderId, QWidget *parent = nullptr);
    ~MaterialCostWindow() override;

    QStandardItemModel *lineModel() const { return lines_; }
    QList<MaterialCostLine> lines() const;
    // The item picker this window opened, while it is open.
    ItemPicker *picker() const;

signals:
    // The lines were stored (the window closes).
    void stored();

public slots:
    void insertTyped();
    void deleteSelected();
    void clearBoxes();
    void pickFromStock();
    void editPrice(const QModelIndex &index);
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void updateTotal();
    int selectedLine() const;
    QString cell(int line, int column) const;
    void setCell(int line, int column, const QString &text);
    void showRefusal(const MaterialCostResult &result);

    Session &session_;
    qint64 orderId_ = 0;
    QStandardItemModel *lines_ = nullptr;
    std::unique_ptr<LineModelTarget> target_;
    QTreeView *list_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *model_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QLineEdit *price_ = nullptr;
    QLabel *total_ = nullptr;
    QPushButton *save_ = nullptr;
    QFrame *progressFrame_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPointer<ItemPicker> picker_;
};

} // namespace shopdesk
