#pragma once
// "新增货品" / "货品修改": creating a goods row (with its first stock-in log
// line) or changing one.
#include "db/numbering.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopdesk {

class PhotoBox;

struct Session;
class CategoryWindow;

class GoodsWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewGoods = 1, EditGoods = 2 };
    // In edit mode selected is the goods list row being changed.
    GoodsWindow(Session &session, Mode mode, const GoodsRow &selected = {}, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    QByteArray picture() const;
    void setPicture(const QByteArray &bytes);
    // The category window opened from this window, while it is open.
    CategoryWindow *categoryWindow() const { return categoryWindow_; }

signals:
    // A goods row was stored; the inventory page reloads.
    void stored();

public slots:
    void store();
    void openCategoryWindow();
    void setCategory(const QString &text);

private:
    void buildControls();
    void loadCombos();
    void proposeNumber();
    bool validate();
    bool numbersValid();
    // The fields both modes store as the controls show them.
    GoodsFields fieldsFromControls() const;
    void storeNew();
    void storeEdit();
    QString supplierCode() const;

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    GoodsFields shown_; // edit: the row as shown, which a save writes over
    ProposedNumber proposed_;
    QString proposalDate_;
    QPointer<CategoryWindow> categoryWindow_;

    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *model_ = nullptr;
    QComboBox *category_ = nullptr;
    QComboBox *supplier_ = nullptr;
    QLineEdit *purchasePrice_ = nullptr;
    QLineEdit *wholesalePrice_ = nullptr;
    QLineEdit *retailPrice_ = nullptr;
    QComboBox *unit_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QLineEdit *barcode_ = nullptr;
    QLineEdit *fits_ = nullptr;
    QLineEdit *description_ = nullptr;
    PhotoBox *photo_ = nullptr;
};

} // namespace shopdesk
