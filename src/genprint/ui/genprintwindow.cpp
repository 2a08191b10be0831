/*
 * Runs the modal window in which one table is edited, saved as a file and printed. Toolbar actions
 * and panel signals share one path: they take the selection rectangle from the grid, change the
 * table inside a function handed to the model's changeCells or changeShape, and then refresh or
 * reselect in the grid where needed. The file list chooses what is loaded, and loaded_ names the
 * file last read or written, which tells a new choice from a repeated one. Code that refills or
 * reselects the list blocks its signals, so that it does not start a load. Saving, preview and
 * printing first commit the open cell editor, so that they work on what the user sees.
 */
#include "genprint/ui/genprintwindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formprint.h"
#include "config/settings.h"
#include "genprint/egdfile.h"
#include "genprint/ui/genprintpanel.h"
#include "genprint/ui/sheetfontdialog.h"
#include "genprint/ui/sheetmodel.h"
#include "genprint/ui/sheetprint.h"
#include "genprint/ui/sheetview.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {
namespace {

constexpr int fileListWidth = 180;
const QString inputTitle = u"常规打印"_s;
const QString loadFailure = u"加载表格文件出错!，请查看文件是否有效！"_s;

// Makes a picker that is built once, kept hidden and shown again at each use. It is opened with
// show() and not exec(), so its result arrives later through colorSelected, which is emitted only
// when the user accepts a colour.
QColorDialog *makePicker(const QString &name, QWidget *parent)
{
    auto *picker = new QColorDialog(parent);
    picker->setObjectName(name);
    picker->setOption(QColorDialog::DontUseNativeDialog);
    picker->setWindowTitle(u"颜色"_s);
    picker->hide();
    return picker;
}

} // namespace

GenPrintWindow::GenPrintWindow(const Settings &settings, QWidget *parent) : QDialog(parent), settings_(settings)
{
    setObjectName(u"常规打印窗口"_s);
    setWindowTitle(u"常规打印"_s);
    setModal(true);
    resize(1200, 720);
    // The font, preview and print dialogs are all run through this function, so replacing it
    // changes how each of them is run. The colour pickers and the message boxes do not pass
    // through it.
    dialogRunner = [](QDialog &d) { return d.exec(); };

    files_ = new QListWidget(this);
    files_->setObjectName(u"文件框1"_s);
    files_->setFixedWidth(fileListWidth);
    model_ = new SheetModel(this);
    model_->setObjectName(u"数据源1"_s);
    grid_ = new SheetView(model_, this);
    grid_->setObjectName(u"表格"_s);
    // 工具条1 holds its thirty buttons in two rows, so that every one of them
    // shows beside the file list: the commands, then alignment, colour and copying.
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(u"工具条1"_s);
    auto *rows = new QVBoxLayout(toolbar_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto *row = new QToolBar(toolbar_);
        row->setObjectName(u"工具条1_%1"_s.arg(i + 1));
        row->setToolButtonStyle(Qt::ToolButtonTextOnly);
        rows->addWidget(row);
        toolbarRows_[i] = row;
    }
    // The grid and both toolbar rows must exist by now: addButton counts the actions of the first
    // row to decide where a button goes.
    buildToolbar();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(files_);
    auto *right = new QVBoxLayout;
    right->addWidget(toolbar_);
    right->addWidget(grid_, 1);
    layout->addLayout(right, 1);

    panel_ = new GenPrintPanel(settings_, this);
    connect(panel_, &GenPrintPanel::lineRequested, this, [this](SheetLine line) {
        const QRect s = grid_->selectionRect();
        model_->changeCells([&](SheetTable &t) { toggleLine(t, s, line); });
        // A border side is shared with the cell across it, so a change can show outside the
        // selection too; the whole viewport is redrawn.
        grid_->viewport()->update();
    });
    connect(panel_, &GenPrintPanel::typeRequested, this, [this](InputType type) {
        const QRect s = grid_->selectionRect();
        model_->changeCells([&](SheetTable &t) { setInputType(t, s, type); });
    });
    connect(panel_, &GenPrintPanel::conversionRequested, this, &GenPrintWindow::convert);
    connect(panel_, &GenPrintPanel::findRequested, this, &GenPrintWindow::find);

    backgroundPicker_ = makePicker(u"颜色选择器1"_s, this);
    connect(backgroundPicker_, &QColorDialog::colorSelected, this, [this](const QColor &colour) {
        // The selection is read when the colour is accepted, not when the picker was opened.
        const QRect s = grid_->selectionRect();
        model_->changeCells([&](SheetTable &t) { setBackground(t, s, colour); });
    });
    linePicker_ = makePicker(u"颜色选择器2"_s, this);
    connect(linePicker_, &QColorDialog::colorSelected, this, [this](const QColor &colour) {
        // The grid-line colour belongs to the table as a whole, so no selection is needed here.
        model_->changeCells([&](SheetTable &t) { t.setGridLineColour(colour); });
        grid_->syncShape();
    });

    // A file is chosen by selecting it. The keyboard cursor alone chooses
    // nothing: the list puts it on the first file when it gets the focus.
    connect(files_, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = chosenFile();
        // An empty name means the selection was cleared. The file already loaded is passed over
        // here; reading it again is left to the click handler below.
        if (!name.isEmpty() && name != loaded_)
            chooseFile(name);
    });
    // A click on the file already chosen reads it again (after 初始化, say);
    // the click that has just chosen it does not.
    files_->viewport()->installEventFilter(this);
    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->text() == loaded_ && item->text() == loadedAtPress_)
            chooseFile(item->text());
    });
    // The list is filled with its signals blocked and nothing chosen, so opening the window loads
    // no file.
    refreshFiles();
}

// Notes which file was loaded before the list reacts to a press. With a.egd loaded, a press on
// b.egd records a.egd, and the selection then loads b.egd; when the click arrives, loadedAtPress_
// still says a.egd and nothing is read twice. A second click on b.egd records b.egd, so that click
// reads the file again.
bool GenPrintWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == files_->viewport() && event->type() == QEvent::MouseButtonPress)
        loadedAtPress_ = loaded_;
    // The press is passed on, not swallowed, or the list would never select the item.
    return QDialog::eventFilter(watched, event);
}

QList<QAction *> GenPrintWindow::toolbarActions() const
{
    return toolbarRows_[0]->actions() + toolbarRows_[1]->actions();
}

// Finds an action by its object name, which addButton sets to the caption. Captions must therefore
// be unique, and one changed in buildToolbar must also be changed wherever it is looked up; an
// unknown caption gives null.
QAction *GenPrintWindow::action(const QString &caption) const
{
    return toolbar_->findChild<QAction *>(caption);
}

// Goes by the selection, not by the list's current item, and gives an empty string when nothing is
// selected.
QString GenPrintWindow::chosenFile() const
{
    const QList<QListWidgetItem *> selected = files_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void GenPrintWindow::addButton(const QString &caption, const QString &tip, const std::function<void()> &run)
{
    // The first row takes the first 17 buttons, 保存 to 删除列, and the second the other 13. A command
    // added among the first 17 pushes 删除列 down to the second row unless this number grows with it.
    QToolBar *row = toolbarRows_[0]->actions().size() < 17 ? toolbarRows_[0] : toolbarRows_[1];
    QAction *a = row->addAction(caption);
    a->setObjectName(caption);
    a->setToolTip(tip);
    a->setStatusTip(tip);
    connect(a, &QAction::triggered, this, [run] { run(); });
}

void GenPrintWindow::buildToolbar()
{
    // Makes the handler of an alignment button. The alignment is fixed when the button is made,
    // while the selection is read at each click.
    const auto align = [this](Qt::Alignment alignment) {
        return [this, alignment] {
            const QRect s = grid_->selectionRect();
            model_->changeCells([&](SheetTable &t) { setAlignment(t, s, alignment); });
        };
    };
    addButton(u"保存"_s, u"保存到现有文件"_s, [this] { save(); });
    addButton(u"另新存"_s, u"另存新的文件"_s, [this] { saveAs(); });
    addButton(u"初始化"_s, u"情况所以数据和表格"_s, [this] { initialise(); });
    addButton(u"插入行"_s, u"插入新的一行"_s, [this] { insertRows(); });
    addButton(u"插入列"_s, u"插入新的一列"_s, [this] { insertColumns(); });
    addButton(u"合并"_s, u"合并当前选择的单元格"_s, [this] { mergeOrSplit(); });
    addButton(u"行高"_s, u"设置当前列高"_s, [this] { askRowHeight(); });
    addButton(u"列宽"_s, u"设置当前列宽"_s, [this] { askColumnWidth(); });
    addButton(u"类型"_s, u"设置文本类型"_s, [this] { panel_->showTab(GenPrintPanel::TypesTab, panelArea()); });
    addButton(u"边框"_s, u"设置表格边框"_s, [this] { panel_->showTab(GenPrintPanel::LinesTab, panelArea()); });
    addButton(u"字体"_s, u"设置字体样式"_s, [this] { chooseFont(); });
    addButton(u"背景"_s, u"设置单元格背景"_s, [this] { backgroundPicker_->show(); });
    addButton(u"边距"_s, u"设置打印纸张边距"_s, [this] { panel_->showTab(GenPrintPanel::MarginsTab, panelArea()); });
    addButton(u"预览"_s, u"预览当前表格"_s, [this] { preview(); });
    addButton(u"打印"_s, u"打印当前表格"_s, [this] { print(); });
    addButton(u"删除行"_s, u"删除当前选中行"_s, [this] { removeRows(); });
    addButton(u"删除列"_s, u"删除当前选中列"_s, [this] { removeColumns(); });
    const std::pair<const char16_t *, Qt::Alignment> alignments[] = {
        {u"左对齐", Qt::AlignLeft | Qt::AlignVCenter},   {u"右对齐", Qt::AlignRight | Qt::AlignVCenter},
        {u"中对齐", Qt::AlignHCenter | Qt::AlignVCenter}, {u"上左齐", Qt::AlignLeft | Qt::AlignTop},
        {u"上中齐", Qt::AlignHCenter | Qt::AlignTop},    {u"上右齐", Qt::AlignRight | Qt::AlignTop},
        {u"下左齐", Qt::AlignLeft | Qt::AlignBottom},    {u"下中齐", Qt::AlignHCenter | Qt::AlignBottom},
        {u"下右齐", Qt::AlignRight | Qt::AlignBottom},
    };
    for (const auto &[caption, alignment] : alignments)
        addButton(QString::fromUtf16(caption), QString::fromUtf16(caption), align(alignment));
    addButton(u"格线色"_s, u"设置当前选中表格线颜色"_s, [this] { linePicker_->show(); });
    addButton(u"列等宽"_s, u"全部单元格列等宽"_s, [this] {
        // This is the width of the visible area without scroll bars, in the same pixels as the
        // column widths.
        const int width = grid_->viewport()->width();
        model_->changeShape([&](SheetTable &t) { fitColumns(t, width); });
    });
    addButton(u"复制"_s, u"复制当前选中内容"_s, [this] { copySelection(); });
    addButton(u"粘贴"_s, u"粘贴复制的内容"_s, [this] { paste(); });
    // The usual keys copy and paste too, also with other programs.
    action(u"复制"_s)->setShortcut(QKeySequence::Copy);
    action(u"粘贴"_s)->setShortcut(QKeySequence::Paste);
    for (QAction *a : {action(u"复制"_s), action(u"粘贴"_s)}) {
        // This context needs the focus to be in a widget that holds the action or in one of its
        // children. The toolbar row holds the action but not the grid, so the action is also added
        // to the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
}

void GenPrintWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The list stays 30 pixels shorter than the window, 690 in one of 720, and the max keeps a
    // very low window from giving a negative height. The resize() in the constructor is delivered
    // only on showing, by which time files_ exists.
    files_->setFixedHeight(std::max(0, height() - 30));
}

// The grid's geometry is in the coordinates of its parent. That is this window, which is also the
// parent of the panel, so showTab can use the rectangle as it is; a container put around the grid
// would break that.
QRect GenPrintWindow::panelArea() const { return grid_->geometry(); }

// Reads the folder again and keeps the choice when that file is still there. The table and loaded_
// are not touched.
void GenPrintWindow::refreshFiles()
{
    const QString keep = chosenFile();
    const QSignalBlocker block(files_);
    files_->clear();
    files_->addItems(EgdFile::fileNames(settings_.runDirectory()));
    showChosen(keep);
}

// Selects the file in the list, or nothing when it is "" or not listed;
// the caller keeps the list's signals blocked.
void GenPrintWindow::showChosen(const QString &fileName)
{
    const QList<QListWidgetItem *> found =
        fileName.isEmpty() ? QList<QListWidgetItem *>() : files_->findItems(fileName, Qt::MatchExactly);
    files_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (found.isEmpty())
        files_->clearSelection();
}

// Loads a file into the grid and makes it the one chosen, or leaves table, loaded_ and choice as
// they were. The list may already show the new name when this is called, so a failure has to set
// it back.
bool GenPrintWindow::chooseFile(const QString &fileName)
{
    const SheetFileLoader::Result loaded = loader_.load(EgdFile::folder(settings_.runDirectory()) + u'/' + fileName, this);
    const QSignalBlocker block(files_);
    if (!loaded.table) {
        // A load can also end without a table for a reason other than failure; that passes without
        // a message.
        if (loaded.outcome == SheetFileLoader::Outcome::Failed)
            Messages::error(loadFailure, Messages::defaultTitle, this);
        // The grid keeps the table it had, and 保存 keeps its file: the damaged
        // file is never overwritten with another table by mistake.
        showChosen(loaded_);
        return false;
    }
    model_->setTable(*loaded.table);
    loaded_ = fileName;
    showChosen(fileName);
    return true;
}

bool GenPrintWindow::ensureFolder()
{
    if (EgdFile::makeFolder(settings_.runDirectory()))
        return true;
    Messages::warn(u"创建表格目录失败！"_s, u"NO"_s, this);
    return false;
}

bool GenPrintWindow::writeTable(const QString &fileName)
{
    // Text still being typed is not yet in the table, so it is committed before the table is
    // written.
    grid_->commitOpenEditor();
    if (!EgdFile::save(model_->table(), EgdFile::folder(settings_.runDirectory()) + u'/' + fileName)) {
        Messages::error(u"保存失败!"_s, Messages::defaultTitle, this);
        return false;
    }
    Messages::info(u"保存成功!"_s, u"OK"_s, this);
    loaded_ = fileName;
    refreshFiles();
    // refreshFiles has restored the earlier choice, so after 另新存 the new file must be chosen here.
    // The signal blocker in that call ended with it, hence another one.
    const QSignalBlocker block(files_);
    showChosen(fileName);
    return true;
}

// Writes to the file chosen in the list without asking, as the user has already picked it. With
// none chosen it only points to 另存为 and writes nothing.
void GenPrintWindow::save()
{
    if (!ensureFolder())
        return;
    const QString chosen = chosenFile();
    if (chosen.isEmpty()) {
        Messages::info(u"请先选择目录内文件在保存，如果要另存为新文件请点【另存为】"_s, u"NO"_s, this);
        return;
    }
    writeTable(chosen);
}

void GenPrintWindow::saveAs()
{
    if (!ensureFolder())
        return;
    QString name = EgdFile::proposedName(Clock::now());
    for (;;) {
        // The input goes back into name, so an entry that was refused is proposed again for
        // correction. Cancelling leaves without saving.
        if (!Messages::inputText(u"新建存"_s, u"请出入要保存的文件名"_s, name, this))
            return;
        const QString problem = EgdFile::nameProblem(name);
        if (problem.isEmpty())
            break;
        Messages::warn(problem, u"NO"_s, this);
    }
    const QString fileName = EgdFile::fileNameFor(name);
    const QFileInfo existing(EgdFile::folder(settings_.runDirectory()) + u'/' + fileName);
    // The check is made on the final file name, not on what was typed. exists() follows links and
    // is false for one whose target is gone, so links are tested separately and such a link also
    // leads to the question.
    if ((existing.exists() || existing.isSymLink())
        && !Messages::askBeforeLoss(u"文件“%1”已经存在，要覆盖它吗？"_s.arg(fileName), u"新建存"_s,
                                    MsgIcon::Warning, this))
        return;
    writeTable(fileName);
}

void GenPrintWindow::initialise()
{
    if (!Messages::askBeforeLoss(u"您确定要初始化表格，初始化后将清空所有内容。"_s, u"提示信息"_s, MsgIcon::Question,
                                 this))
        return;
    // Only the table is replaced: the chosen file and loaded_ stay, so a following 保存 writes the
    // emptied table to that file.
    model_->setTable(SheetTable(SheetTable::defaultRows, SheetTable::defaultColumns));
}

// Asks once for a whole number from low to high, both included. Cancelling and a wrong entry both
// give nullopt; the wrong entry has been reported by then, so callers simply stop.
std::optional<int> GenPrintWindow::askWhole(const QString &label, const QString &proposed, int low, int high)
{
    QString text = proposed;
    if (!Messages::inputText(inputTitle, label, text, this))
        return std::nullopt;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high) {
        Messages::warn(u"请输入%1到%2之间的整数！"_s.arg(low).arg(high), u"NO"_s, this);
        return std::nullopt;
    }
    return n;
}

void GenPrintWindow::insertRows()
{
    const auto n = askWhole(u"请输入表格行数"_s, u"1"_s, 1, SheetLimits::maxRows);
    if (!n)
        return;
    const int at = grid_->selectionRect().top();
    bool done = false;
    // The size is tested first because insertRows cuts a count down to the limits. With 9990 rows,
    // asking for 20 would make 10010, so the request is refused as a whole instead of adding just
    // 10.
    model_->changeShape([&](SheetTable &t) { done = t.sizeAllowed(qint64(t.rowCount()) + *n, t.columnCount()) && t.insertRows(at, *n); });
    if (!done)
        Messages::warn(u"表格最多%1行、%2列、%3个单元格，不能再插入！"_s.arg(SheetLimits::maxRows).arg(SheetLimits::maxColumns).arg(SheetLimits::maxCells),
                       u"NO"_s, this);
    // New rows go in before the top of the selection, so this row is the first of them.
    grid_->setCurrentIndex(model_->index(at, 0));
}

void GenPrintWindow::insertColumns()
{
    const auto n = askWhole(u"请输入表格列数"_s, u"1"_s, 1, SheetLimits::maxColumns);
    if (!n)
        return;
    const int at = grid_->selectionRect().left();
    bool done = false;
    // The cell limit can refuse what the column limit allows: 2000 rows with 190 columns plus 11
    // more would be 402000 cells, above 400000, though 201 columns are within 256.
    model_->changeShape([&](SheetTable &t) { done = t.sizeAllowed(t.rowCount(), qint64(t.columnCount()) + *n) && t.insertColumns(at, *n); });
    if (!done)
        Messages::warn(u"表格最多%1行、%2列、%3个单元格，不能再插入！"_s.arg(SheetLimits::maxRows).arg(SheetLimits::maxColumns).arg(SheetLimits::maxCells),
                       u"NO"_s, this);
    grid_->setCurrentIndex(model_->index(0, at));
}

void GenPrintWindow::removeRows()
{
    const QRect s = grid_->selectionRect();
    model_->changeShape([&](SheetTable &t) { t.removeRows(s.top(), s.height()); });
    // The rows below move up, so the same number now means the next row. When the end was removed
    // there is none: taking rows 20 to 24 out of 25 leaves 20, and min(20, 19) picks the last row.
    grid_->setCurrentIndex(model_->index(std::min(s.top(), model_->rowCount() - 1), 0));
}

void GenPrintWindow::removeColumns()
{
    const QRect s = grid_->selectionRect();
    model_->changeShape([&](SheetTable &t) { t.removeColumns(s.left(), s.width()); });
    // The same rule for columns: removing columns 4 and 5 of 6 leaves 4, and the cursor goes to
    // column 3.
    grid_->setCurrentIndex(model_->index(0, std::min(s.left(), model_->columnCount() - 1)));
}

void GenPrintWindow::mergeOrSplit()
{
    const QRect s = grid_->selectionRect();
    model_->changeShape([&](SheetTable &t) {
        // The cell at the top left decides. If it lies in a merged block, that block is split and
        // nothing is merged; otherwise the selection is merged, taking in any block it touches. A
        // single unmerged cell is left as it is.
        if (!t.split(s.top(), s.left()))
            t.merge(s);
    });
    grid_->setCurrentIndex(model_->index(s.top(), s.left()));
}

void GenPrintWindow::askRowHeight()
{
    const QRect s = grid_->selectionRect();
    if (const auto n = askWhole(u"请输入表格行高"_s, u"50"_s, 1, SheetLimits::maxRowHeight)) {
        model_->changeCells([&](SheetTable &t) { setRowHeights(t, s, *n); });
        // Row heights are changed here through changeCells, so the grid is brought in line with
        // the table by a separate call; askColumnWidth does the same.
        grid_->syncShape();
    }
}

void GenPrintWindow::askColumnWidth()
{
    const QRect s = grid_->selectionRect();
    if (const auto n = askWhole(u"请输入表格列宽"_s, u"50"_s, 1, SheetLimits::maxColumnWidth)) {
        model_->changeCells([&](SheetTable &t) { setColumnWidths(t, s, *n); });
        grid_->syncShape();
    }
}

void GenPrintWindow::chooseFont()
{
    const QRect s = grid_->selectionRect();
    const SheetCell &cell = model_->table().cell(s.top(), s.left());
    FontChoice preset;
    preset.name = u"宋体"_s;
    // Sizes are quarter points. A cell with 0 uses the grid's size, so the dialog is given 36,
    // which is 9 points, to start from.
    preset.size = cell.fontSize > 0 ? cell.fontSize : 36;
    preset.bold = cell.bold;
    preset.italic = cell.italic;
    preset.underline = cell.underline;
    preset.strikeOut = cell.strikeOut;
    preset.colour = cell.textColour;
    SheetFontDialog dialog(preset, this);
    if (dialogRunner(dialog) != QDialog::Accepted)
        return;
    const FontChoice chosen = dialog.choice();
    // The namespace is needed: inside a widget class a plain setFont would find QWidget::setFont
    // and hide the function that formats cells.
    model_->changeCells([&](SheetTable &t) { shopdesk::setFont(t, s, chosen); });
}

void GenPrintWindow::setPrinterUp(QPrinter &printer) const
{
    printer.setDocName(sheetDocumentName());
    applyPageSetup(printer, sheetPageSetup(settings_));
}

void GenPrintWindow::preview()
{
    grid_->commitOpenEditor();
    QPrinter printer(QPrinter::HighResolution);
    // The page setup is applied before the dialog opens, so the preview starts with the stored
    // settings.
    setPrinterUp(printer);
    const FormPageSetup page = sheetPageSetup(settings_);
    const SheetTable table = model_->table();
    const QFont font = grid_->font();
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(u"打印预览"_s);
    dialog.setWindowTitle(u"打印预览"_s);
    dialog.resize(900, 700);
    // The preview may ask for painting several times while it is open. The lambda refers to the
    // copies above, which are declared before the dialog and so outlive it.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter *p) { printSheet(p, table, page, font); });
    dialogRunner(dialog);
}

void GenPrintWindow::print()
{
    grid_->commitOpenEditor();
    QPrinter printer(QPrinter::HighResolution);
    setPrinterUp(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"打印"_s);
    if (dialogRunner(dialog) != QDialog::Accepted)
        return;
    // The printer now carries what the user chose in the dialog, and the sheet is printed on that
    // same object.
    if (!printSheet(&printer, model_->table(), sheetPageSetup(settings_), grid_->font()))
        Messages::error(u"打印失败，请检查打印机！"_s, Messages::defaultTitle, this);
}

// Prints the table as the model holds it, without a dialog; text in an open editor counts only
// once it has been committed.
bool GenPrintWindow::printToPdf(const QString &filePath) const
{
    return printSheetToPdf(model_->table(), sheetPageSetup(settings_), grid_->font(), filePath);
}

void GenPrintWindow::copySelection()
{
    QGuiApplication::clipboard()->setText(selectionText(model_->table(), grid_->selectionRect()));
}

void GenPrintWindow::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QRect s = grid_->selectionRect();
    QRect written;
    // Only the top-left cell of the selection matters: it anchors the pasted text, whatever the
    // size of the selection. The cells written are selected afterwards, and an empty result leaves
    // the selection alone.
    model_->changeShape([&](SheetTable &t) { written = pasteText(t, s.topLeft(), text); });
    if (!written.isEmpty())
        grid_->selectRect(written);
}

// Converts just the top-left cell of the selection. The new text is worked out before the model is
// touched, so a number that is too large leaves the cell unchanged.
void GenPrintWindow::convert(NumberFormat format)
{
    const QRect s = grid_->selectionRect();
    const auto text = convertNumber(model_->table().text(s.top(), s.left()), format);
    if (!text) {
        Messages::warn(u"数字太大（不能超过99999999999999.99），不能转换！"_s, u"NO"_s, this);
        return;
    }
    model_->changeCells([&](SheetTable &t) { t.setText(s.top(), s.left(), *text); });
}

void GenPrintWindow::find(const QString &words)
{
    if (words.isEmpty())
        return;
    const QRect s = grid_->selectionRect();
    const auto found = findText(model_->table(), s.topLeft(), words);
    if (!found) {
        Messages::info(u"没有找到“%1”。"_s.arg(words), u"查找"_s, this);
        return;
    }
    // Selecting the match also moves the starting point of the next search, which is how repeated
    // presses go on through the table. The point holds the column in x and the row in y, so the
    // two swap places in the call to index.
    grid_->selectRect(QRect(*found, QSize(1, 1)));
    grid_->scrollTo(model_->index(found->y(), found->x()));
}

} // namespace shopdesk
