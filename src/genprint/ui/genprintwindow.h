#pragma once
// "常规打印窗口": a small free-form table editor for ad-hoc printed forms.
// The table files of egd/ are listed on the left; choosing one loads it into
// the grid. The window opens with an empty table and no file chosen. The
// toolbar edits, formats, saves, previews and prints the table.
#include "genprint/numberformats.h"
#include "genprint/sheetedit.h"
#include "genprint/ui/sheetfileloader.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QColorDialog;
class QListWidget;
class QPrinter;
class QToolBar;

namespace shopdesk {

class GenPrintPanel;
class Settings;
class SheetModel;
class SheetView;

class GenPrintWindow : public QDialog {
    Q_OBJECT
public:
    explicit GenPrintWindow(const Settings &settings, QWidget *parent = nullptr);

    SheetModel *model() const { return model_; }
    SheetView *grid() const { return grid_; }
    QListWidget *fileList() const { return files_; }
    GenPrintPanel *panel() const { return panel_; }
    // The toolbar button with that caption, and all thirty in order.
    QAction *action(const QString &caption) const;
    QList<QAction *> toolbarActions() const;
    // The file chosen (selected) in the list, "" when none: 保存 writes to it.
    QString chosenFile() const;

    // Runs the font and print dialogs; tests replace it (exec by default).
    std::function<int(QDialog &)> dialogRunner;
    // Reads the files chosen in the list.
    SheetFileLoader &fileLoader() { return loader_; }

    // Lists the folder again, keeping the chosen file when it is still there.
    void refreshFiles();
    // Chooses a file of the list and loads it; false when it cannot be read
    // or the clerk cancels the reading, and the file chosen before stays so.
    bool chooseFile(const QString &fileName);

    // 保存 and 另新存.
    void save();
    void saveAs();
    // The table as preview and print draw it, to a PDF file.
    bool printToPdf(const QString &filePath) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void addButton(const QString &caption, const QString &tip, const std::function<void()> &run);
    void showChosen(const QString &fileName);
    bool ensureFolder();
    bool writeTable(const QString &fileName);
    void initialise();
    std::optional<int> askWhole(const QString &label, const QString &proposed, int low, int high);
    void insertRows();
    void insertColumns();
    void removeRows();
    void removeColumns();
    void mergeOrSplit();
    void askRowHeight();
    void askColumnWidth();
    void chooseFont();
    void preview();
    void print();
    void copySelection();
    void paste();
    void convert(NumberFormat format);
    void find(const QString &words);
    void setPrinterUp(QPrinter &printer) const;
    QRect panelArea() const;

    const Settings &settings_;
    SheetModel *model_ = nullptr;
    SheetView *grid_ = nullptr;
    QListWidget *files_ = nullptr;
    QWidget *toolbar_ = nullptr;
    QToolBar *toolbarRows_[2] = {};
    GenPrintPanel *panel_ = nullptr;
    QColorDialog *backgroundPicker_ = nullptr;
    QColorDialog *linePicker_ = nullptr;
    SheetFileLoader loader_;
    QString loaded_; // the file whose table the grid shows
    QString loadedAtPress_; // loaded_ when the mouse went down on the list
};

} // namespace shopdesk
