#pragma once
// "商品分类管理": the goods category tree. A click on an item hands its
// text to whichever screen opened the window (categoryChosen).
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shopdesk {

struct Session;

class CategoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit CategoryWindow(Session &session, QWidget *parent = nullptr);

    // Opens the window for a screen that waits for a category, or raises
    // the one that screen already has open; chosen categories go to onChosen.
    template <typename Receiver, typename Slot>
    static void openFor(QPointer<CategoryWindow> &window, Session &session, Receiver *screen, Slot onChosen)
    {
        if (window) {
            window->raise();
            window->activateWindow();
            return;
        }
        window = new CategoryWindow(session, screen);
        connect(window, &CategoryWindow::categoryChosen, screen, onChosen);
        window->open();
    }

    // The serialization of the tree as it is shown.
    QByteArray treeBytes() const;
    QTreeWidget *tree() const { return tree_; }

signals:
    // A category was chosen by a mouse click on its item.
    void categoryChosen(const QString &text);

public slots:
    void addMainItem();
    void addSubItem();
    void removeItem();
    void renameItem();
    void save();

private:
    void loadTree();
    bool reportDuplicates();
    // Refuses a title holding control characters (a NUL would end the
    // stored record early and garble the whole tree).
    bool refuseControlCharacters();
    QTreeWidgetItem *newItem(const QString &text, quint32 state = 0);
    void markChanged();

    Session &session_;
    QTreeWidget *tree_ = nullptr;
    QLineEdit *title_ = nullptr;
    QPushButton *saveButton_ = nullptr;
};

} // namespace shopdesk
