#pragma once
// Small helpers a window is built with: named child widgets, label + field
// rows, the OK/Cancel row. Controls are found by their objectName, so every
// control a rule or a test refers to is made through named().
#include <QObject>
#include <QString>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace shopdesk {

// A new T(parent) named objectName.
template <typename T> T *named(const QString &objectName, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(objectName);
    return w;
}

// A new T(text, parent) named objectName (buttons, labels, check boxes).
template <typename T> T *named(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *w = new T(text, parent);
    w->setObjectName(objectName);
    return w;
}

// The descendant of root of that type and objectName; null when none.
template <typename T> T *findNamed(const QObject *root, const QString &objectName)
{
    return root ? root->findChild<T *>(objectName) : nullptr;
}

// A caption as a message names its field: without blanks and without a
// final "：" or ":" ("名    称：" gives "名称").
QString bareCaption(const QString &caption);
// objectName of the label of a form row: "标签_" + the bare caption
// ("名    称：" gives "标签_名称").
QString formLabelName(const QString &caption);

// A caption label (right-aligned) and its field in row `row` of a grid whose
// columns go in pairs: pair 0 uses columns 0 and 1, pair 1 columns 2 and 3.
// The field spans `fieldColumns` grid columns. Returns the label, named by
// formLabelName and parented to the field's parent.
QLabel *addFormRow(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *field,
                   int fieldColumns = 1);
// The same as the next row of a form layout.
QLabel *addFormRow(QFormLayout *form, const QString &caption, QWidget *field);

struct OkCancelRow {
    QDialogButtonBox *box = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

// The row of a dialog's two closing buttons, OK first. Cancel rejects the
// dialog; what OK does is the window's (connect row.ok's clicked), since a
// window checks its fields before it closes. OK is the default button,
// Cancel never takes Enter. The box is named "按钮组_确定取消".
OkCancelRow makeOkCancelRow(QDialog *dialog, const QString &okName, const QString &okCaption = QStringLiteral("确定"),
                            const QString &cancelName = QStringLiteral("按钮_取消"),
                            const QString &cancelCaption = QStringLiteral("取消"));

// Shows a stored value in a combo: the first item with exactly that text;
// when no item has it, the value itself (added as an item of a fixed list),
// so that a save writes back what was stored.
void showStoredValue(QComboBox *combo, const QString &value);

} // namespace shopdesk
