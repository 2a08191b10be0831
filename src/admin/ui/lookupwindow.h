#pragma once
// "综合分类管理": the lookup lists (units, suppliers, brands, ...) on two
// tab controls; each page adds a row or renames the one double-clicked.
// The page "产品分类" only shows the categories and opens the category window.
#include "admin/lookuptables.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace shopdesk {

class RecordTableModel;
struct Session;

class LookupWindow : public QDialog {
    Q_OBJECT
public:
    explicit LookupWindow(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model(const QString &table) const;
    QTreeView *list(const QString &table) const;

public slots:
    // The store button of the page of that table.
    void store(const QString &table);
    // Fills the list of the page of that table from the database.
    void fill(const QString &table);

private:
    struct PageControls {
        const LookupPage *def = nullptr;
        RecordTableModel *model = nullptr;
        QTreeView *list = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *note = nullptr;
        QPushButton *button = nullptr;
        qint64 editingId = 0; // the row double-clicked, while the button reads "修改"
        LookupText editingShown; // that row as listed, which a change writes over
    };

    QWidget *makePage(const LookupPage &def);
    PageControls *controls(const QString &table);
    const PageControls *controls(const QString &table) const;
    void editRow(PageControls &page, int row);
    void storeGeneric(PageControls &page);
    void storeSupplier(PageControls &page);
    // The message of a store; true when the row was stored.
    bool reportStore(bool adding, EditSave saved);
    void openCategoryWindow();
    void finishStore(PageControls &page, qint64 selectId);
    void refillCurrentLists();
    void selectId(PageControls &page, qint64 id);
    void showNextCategoryNumber();

    Session &session_;
    QTabWidget *upper_ = nullptr;
    QTabWidget *lower_ = nullptr;
    QList<PageControls> pages_;
};

} // namespace shopdesk
