#include "inventory/ui/categorywindow.h"

#include "common/messages.h"
#include "common/textinput.h"
#include "common/ui/lineboxes.h"
#include "inventory/categorytree.h"
#include "users/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace shopdesk {

namespace {
// What an item keeps from its stored record besides its text.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int SelectedImageRole = Qt::UserRole + 2;
constexpr int ValueRole = Qt::UserRole + 3;
constexpr int StateRole = Qt::UserRole + 4;

const QString no = QStringLiteral("NO");

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and pressing Enter in the
    // title box would then click one of them.
    b->setAutoDefault(false);
    return b;
}

// In-place editing of an item drops pasted control characters too.
class TitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        dropControlCharacters(qobject_cast<QLineEdit *>(editor));
        return editor;
    }
};
} // namespace

CategoryWindow::CategoryWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("商品分类管理"));
    setWindowTitle(QStringLiteral("商品分类管理"));
    // The window deletes itself on closing, so it has to be created with new and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(228, 394);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("树型框1"));
    tree_->setHeaderHidden(true);
    // Edits made in the tree itself bypass the title box and its checks; they arrive through the
    // itemChanged handler below.
    tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree_->setItemDelegate(new TitleDelegate(tree_));

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("编辑框1"));
    auto *addMain = button(QStringLiteral("按钮_增加"), QStringLiteral("增加主项目"), this);
    auto *addSub = button(QStringLiteral("按钮_增加子项目"), QStringLiteral("增加子项目"), this);
    auto *remove = button(QStringLiteral("按钮_删除"), QStringLiteral("删除项目"), this);
    auto *rename = button(QStringLiteral("按钮_删除1"), QStringLiteral("修改项目"), this);
    saveButton_ = button(QStringLiteral("按钮_保存"), QStringLiteral("保存(&S)"), this);
    saveButton_->setEnabled(false);
    auto *quit = button(QStringLiteral("按钮_退出"), QStringLiteral("关闭(&X)"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tree_, 1);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("标题："), this));
    titleRow->addWidget(title_, 1);
    layout->addLayout(titleRow);
    auto *buttons = new QGridLayout;
    buttons->addWidget(addMain, 0, 0);
    buttons->addWidget(addSub, 0, 1);
    buttons->addWidget(remove, 1, 0);
    buttons->addWidget(rename, 1, 1);
    buttons->addWidget(saveButton_, 2, 0);
    buttons->addWidget(quit, 2, 1);
    layout->addLayout(buttons);

    connect(addMain, &QPushButton::clicked, this, &CategoryWindow::addMainItem);
    connect(addSub, &QPushButton::clicked, this, &CategoryWindow::addSubItem);
    connect(remove, &QPushButton::clicked, this, &CategoryWindow::removeItem);
    connect(rename, &QPushButton::clicked, this, &CategoryWindow::renameItem);
    connect(saveButton_, &QPushButton::clicked, this, &CategoryWindow::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    // The tree is filled before the handlers below are connected, so loading does not count as a
    // change to be saved.
    loadTree();

    // Expansion is kept in the item's state so that a save writes back
    // exactly what was read, childless items included.
    const auto setExpandedBit = [](QTreeWidgetItem *item, bool on) {
        // Bit 2 of the state means expanded and bit 1 bold. A bold item with state 1 becomes 3
        // when it is expanded and goes back to 1 when it is collapsed. Storing the new state
        // raises itemChanged, so folding a branch enables the save button too.
        quint32 state = item->data(0, StateRole).toUInt();
        state = on ? (state | 2u) : (state & ~2u);
        item->setData(0, StateRole, state);
    };
    connect(tree_, &QTreeWidget::itemExpanded, this, [setExpandedBit](QTreeWidgetItem *i) { setExpandedBit(i, true); });
    connect(tree_, &QTreeWidget::itemCollapsed, this,
            [setExpandedBit](QTreeWidgetItem *i) { setExpandedBit(i, false); });
    // Only a mouse click chooses; moving through the tree with the keys does not.
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit categoryChosen(item->text(0)); });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (hasControlCharacters(item->text(0))) {
            // setText would otherwise raise itemChanged again from inside its own handler.
            const QSignalBlocker block(tree_);
            item->setText(0, withoutControlCharacters(item->text(0)));
        }
        markChanged();
    });

    dropControlCharactersInWindow(this);
    setTabOrder(title_, addMain);
    title_->setFocus();
}

// Makes an item that belongs to no tree yet; the caller must add it to the tree or to a parent
// item, which then owns it. The image and value roles start at 0, and loadTree overwrites them
// with the stored ones.
QTreeWidgetItem *CategoryWindow::newItem(const QString &text, quint32 state)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, ImageRole, 0);
    item->setData(0, SelectedImageRole, 0);
    item->setData(0, ValueRole, 0);
    item->setData(0, StateRole, state);
    // From here on the font carries the bold bit, and treeBytes reads it back from there.
    if (state & 1u) {
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
    }
    return item;
}

void CategoryWindow::loadTree()
{
    const QList<CategoryRecord> records = parseCategoryRecords(loadCategoryBytes(session_.db));
    const QList<int> parents = categoryParents(records);
    QList<QTreeWidgetItem *> items;
    // Blocks the signals of the widget, not those of its model, so the view still follows the new
    // rows.
    const QSignalBlocker block(tree_);
    for (int i = 0; i < records.size(); ++i) {
        const CategoryRecord &r = records[i];
        QTreeWidgetItem *item = newItem(r.text, r.state);
        item->setData(0, ImageRole, r.image);
        item->setData(0, SelectedImageRole, r.selectedImage);
        item->setData(0, ValueRole, r.value);
        // A parent index refers to an earlier record, since items holds just the ones made so far.
        // A negative index means a main item. Each record appends exactly one item, which keeps
        // the positions in both lists equal.
        if (parents[i] >= 0)
            items[parents[i]]->addChild(item);
        else
            tree_->addTopLevelItem(item);
        items.append(item);
    }
    // Expansion is kept by the view, so it is set in a second pass, when the items are in the tree
    // and have their children.
    for (QTreeWidgetItem *item : items) {
        if (item->data(0, StateRole).toUInt() & 2u)
            item->setExpanded(true);
    }
}

QByteArray CategoryWindow::treeBytes() const
{
    QList<CategoryRecord> records;
    // The walk is a std::function because it has to call itself by name.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        CategoryRecord r;
        r.text = item->text(0);
        r.image = item->data(0, ImageRole).toInt();
        r.selectedImage = item->data(0, SelectedImageRole).toInt();
        r.value = item->data(0, ValueRole).toInt();
        // Bold comes from the font and the other bits from the stored state, so bits that this
        // window gives no meaning to are written back unchanged.
        r.state = (item->data(0, StateRole).toUInt() & ~1u) | (item->font(0).bold() ? 1u : 0u);
        r.depth = depth;
        records.append(r);
        for (int c = 0; c < item->childCount(); ++c)
            walk(item->child(c), depth + 1);
    };
    // Records go out parent first, with depth 1 for main items: A holding B, followed by C, gives
    // A 1, B 2, C 1. The depths and this order are what describes the tree in the flat list.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        walk(tree_->topLevelItem(i), 1);
    return serializeCategoryRecords(records);
}

bool CategoryWindow::reportDuplicates()
{
    bool found = false;
    // Looks at items of every depth, so a new subcategory is also refused when a main item has its
    // title. One warning appears for each match.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->text(0) == title_->text()) {
            Messages::warn(QStringLiteral("发现同名！"), no, this);
            found = true;
        }
    }
    return found;
}

bool CategoryWindow::refuseControlCharacters()
{
    if (!hasControlCharacters(title_->text()))
        return false;
    Messages::warn(QStringLiteral("分类标题不能含有制表符、换行符等控制字符"), no, this);
    return true;
}

void CategoryWindow::markChanged() { saveButton_->setEnabled(true); }

void CategoryWindow::addMainItem()
{
    if (title_->text().isEmpty()) {
        Messages::warn(QStringLiteral("分类标题不能为空"), no, this);
        return;
    }
    if (refuseControlCharacters() || reportDuplicates())
        return;
    // With the signals blocked no handler enables the save button, so markChanged is called
    // directly.
    const QSignalBlocker block(tree_);
    tree_->addTopLevelItem(newItem(title_->text().trimmed()));
    markChanged();
}

void CategoryWindow::addSubItem()
{
    if (title_->text().isEmpty()) {
        Messages::warn(QStringLiteral("子分类标题不能为空"), no, this);
        return;
    }
    if (refuseControlCharacters() || reportDuplicates())
        return;
    QTreeWidgetItem *parent = tree_->currentItem();
    // In Qt the current item can be one that is not selected, so both are checked before the item
    // is taken as the user's choice.
    if (!parent || !parent->isSelected()) {
        Messages::info(QStringLiteral("请选中你要添加到那个项目内"), no, this);
        return;
    }
    {
        // The block must end before setExpanded below: the itemExpanded handler has to run to
        // record the expanded bit, or a save would store the parent as collapsed.
        const QSignalBlocker block(tree_);
        parent->addChild(newItem(title_->text().trimmed()));
    }
    parent->setExpanded(true);
    markChanged();
}

void CategoryWindow::removeItem()
{
    QTreeWidgetItem *item = tree_->currentItem();
    if (!item || !item->isSelected())
        return;
    // Deleting an item would delete its children with it, so just childless items can be removed.
    if (item->childCount() > 0) {
        Messages::show(QStringLiteral("该项目内有子项目，请先删除子项目！"), Messages::defaultTitle, MsgIcon::None, this);
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree. This raises no itemChanged, hence
    // the call to markChanged.
    delete item;
    markChanged();
}

void CategoryWindow::renameItem()
{
    if (tree_->topLevelItemCount() == 0) {
        Messages::show(QStringLiteral("列表为空不可修改！"), Messages::defaultTitle, MsgIcon::None, this);
        return;
    }
    QTreeWidgetItem *item = tree_->currentItem();
    if (!item || !item->isSelected())
        return;
    // An item without a title could not be told from the others or chosen.
    if (title_->text().trimmed().isEmpty()) {
        Messages::warn(QStringLiteral("分类标题不能为空"), no, this);
        return;
    }
    if (refuseControlCharacters())
        return;
    {
        // The new title is saved right below, so itemChanged need not enable the save button.
        const QSignalBlocker block(tree_);
        item->setText(0, title_->text());
    }
    // Saves the whole tree, so additions, removals and in-place edits still waiting for the save
    // button are stored along with the new title.
    save();
}

void CategoryWindow::save()
{
    if (saveCategoryBytes(session_.db, treeBytes()))
        Messages::show(QStringLiteral("保存成功"), Messages::defaultTitle, MsgIcon::None, this);
    else
        Messages::show(session_.db.failureText(QStringLiteral("保存失败")), Messages::defaultTitle, MsgIcon::None, this);
}

} // namespace shopdesk
