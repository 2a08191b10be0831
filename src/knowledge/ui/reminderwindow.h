#pragma once
// "计划任务": adding, changing and deleting dated reminders. It stays open
// beside the main window; its list shows its own changes.
#include "common/ui/formfields.h"
#include "knowledge/reminders.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QModelIndex;
class QTreeView;

namespace shopdesk {

struct Session;
class RecordTableModel;

// The reminder form's text fields; its time is the window's own.
QList<FormFields<Reminder>::Field> reminderFormFields();

class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(Session &session, QWidget *parent = nullptr);

    // The open window of that parent brought to the front, or a new one shown.
    static ReminderWindow *openFor(Session &session, QWidget *parent);

    RecordTableModel *model() const { return list_; }
    QTreeView *listView() const { return view_; }
    int selectedRow() const;
    void selectRow(int row);

public slots:
    // Shows the line in the boxes (double-click).
    void showLine(const QModelIndex &index);
    void addReminder();
    void changeReminder();
    void deleteReminder();

private:
    void buildControls();
    bool reload();
    // The reminder the boxes describe; false (and a message) when the time
    // or a text cannot be stored.
    bool reminderFromControls(Reminder &out);

    Session &session_;
    RecordTableModel *list_ = nullptr;
    QTreeView *view_ = nullptr;
    FormFields<Reminder> form_{reminderFormFields()};
    QLineEdit *title_ = nullptr;
    // The time is a day and two numbers, no text member: made by hand.
    QDateEdit *day_ = nullptr;
    QComboBox *hour_ = nullptr;
    QComboBox *minute_ = nullptr;
};

} // namespace shopdesk
