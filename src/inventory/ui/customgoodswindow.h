#pragma once
// "自定义商品": an article that is not in stock, handed to the sales entry
// window as one line (lineConfirmed); nothing is written to 库存.
#include "inventory/customgoods.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace shopdesk {

struct Session;

class CustomGoodsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CustomGoodsWindow(Session &session, QWidget *parent = nullptr);

    // The line as typed; nothing when its quantity or price is no number
    // the order can take (customGoodsAmounts: a quantity above 0, a price
    // not below 0).
    std::optional<CustomGoodsLine> line() const;

signals:
    // The sales window inserts the line at the top of its list and sums
    // its 合计 column again (salesLinesTotal).
    void lineConfirmed(const shopdesk::CustomGoodsLine &line);

public slots:
    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTotal();

    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *model_ = nullptr;
    QComboBox *unit_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QLineEdit *price_ = nullptr;
    QLabel *total_ = nullptr;
    QList<QWidget *> enterOrder_;
};

} // namespace shopdesk
