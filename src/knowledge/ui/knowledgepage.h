#pragma once
// The knowledge page "知识库": the knowledge entries or the service orders as
// past jobs, their search, and the toolbar that adds, changes, deletes,
// views and exports entries.
#include "common/ui/shellpage.h"
#include "knowledge/knowledgebase.h"
#include "knowledge/ui/knowledgewindow.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class KnowledgePage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit KnowledgePage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model() const { return list_; }
    QTreeView *listView() const { return view_; }
    // The collection the list shows (the category combo may be changed
    // without a new listing only by the clerk's choice, which lists it).
    KnowledgeCollection listedCollection() const { return listed_; }
    int selectedRow() const;
    void selectRow(int row);
    KnowledgeWindow *knowledgeWindow() const { return window_; }

public slots:
    // Navigation entry: the collection of the category combo.
    void openPage();
    void activatePage() override { openPage(); }
    void search();

    void addEntry();
    void editEntry();
    void deleteEntry();
    void viewEntry();
    void exportList();

private:
    void buildControls();
    void categoryChosen();
    void fill(KnowledgeCollection collection, const Statement &statement);
    // After a change: the entries, as searched before when the entries were
    // searched, with the line of that ID selected.
    void showEntriesAfterChange(qint64 id, int rowIfGone = -1);
    void openWindow(KnowledgeWindow::Mode mode);

    Session &session_;
    RecordTableModel *list_ = nullptr;
    QTreeView *view_ = nullptr;
    QComboBox *category_ = nullptr;
    QComboBox *searchField_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QLabel *found_ = nullptr;
    KnowledgeCollection listed_ = KnowledgeCollection::Entries;
    // The search the list shows; empty caption: the whole collection.
    QString searchedCaption_;
    QString searchedText_;
    QPointer<KnowledgeWindow> window_;
};

} // namespace shopdesk
