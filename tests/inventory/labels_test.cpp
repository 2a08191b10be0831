/*
 * Checks barcode numbers, the giving of in-store codes and the printing of goods labels. The
 * printing tests send a preview to a PDF through a capture object, turn its pages into pictures
 * with pdftoppm, and compare what zbarimg reads in them with the codes that went in. One of them
 * calls the preview directly, the other drives the inventory page from selection to print. Without
 * the two tools the decoding is skipped, after the checks on the print itself have run.
 */
#include "inventoryfixture.h"
#include "printcapture.h"
#include "testregistry.h"

#include "common/barcodesymbol.h"
#include "inventory/storebarcodes.h"
#include "inventory/ui/goodslabels.h"
#include "inventory/ui/inventorypage.h"
#include "inventory/ui/labelprintwindow.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// The codes zbarimg reads from every page of the PDF, sorted; empty with
// *missing set when a tool is not installed.
QStringList decodedCodes(const QString &pdf, const QString &folder, bool *missing)
{
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    *missing = pdftoppm.isEmpty() || zbarimg.isEmpty();
    if (*missing)
        return {};
    // execute blocks until pdftoppm has ended, so the pictures are complete before the folder is
    // listed. The name pattern below keeps the PDF, which lies in the same folder, out of the
    // list.
    QProcess::execute(pdftoppm, {u"-png"_s, u"-r"_s, u"300"_s, pdf, folder + u"/page"_s});
    QStringList pages;
    for (const QString &name : QDir(folder).entryList({u"page*.png"_s}, QDir::Files, QDir::Name))
        pages << folder + u'/' + name;
    QProcess z;
    // --raw leaves out the symbology prefix and -q the summary, so the output is one bare code a
    // line and can be split on newlines.
    z.start(zbarimg, QStringList{u"--raw"_s, u"-q"_s} + pages);
    z.waitForFinished(60000);
    QStringList codes = QString::fromUtf8(z.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

} // namespace

class LabelsTest : public QObject {
    Q_OBJECT
private slots:
    void checkDigits_data();
    void checkDigits();
    void storeCodesAreNew();
    void printedLabelsDecode_data();
    void printedLabelsDecode();
    void pagePrintsLabelsOfTheSelectedGoods();
};

void LabelsTest::checkDigits_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ean13");
    QTest::newRow("EAN-13") << u"4006381333931"_s << true;
    QTest::newRow("EAN-13 ending in 7") << u"5901234123457"_s << true;
    QTest::newRow("in-store first") << u"2000000000015"_s << true;
    // The first twelve digits, weighted 1, 3, 1, 3 and so on, add up to 89, so the check digit
    // must be 1, as in the first row; 2 is refused.
    QTest::newRow("wrong check digit") << u"4006381333932"_s << false;
    QTest::newRow("twelve digits") << u"400638133393"_s << false;
    QTest::newRow("letters") << u"ABC-0042"_s << false;
}

void LabelsTest::checkDigits()
{
    QFETCH(QString, code);
    QFETCH(bool, ean13);
    QCOMPARE(isEan13(code), ean13);
    // first(12) needs at least twelve characters, which ABC-0042 does not have, so the digit is
    // worked out for the valid rows alone.
    if (ean13)
        QCOMPARE(QString::number(ean13CheckDigit(QStringView(code).first(12))), code.right(1));
}

// Goods without a barcode get the next in-store codes after the highest
// stored; goods with one keep it, and a second run gives nothing.
void LabelsTest::storeCodesAreNew()
{
    test::InventoryFixture f;
    const qint64 blank = f.addGoods(u"甲"_s, u"3"_s);
    const qint64 coded = f.addGoods(u"乙"_s, u"3"_s);
    const qint64 highest = f.addGoods(u"丙"_s, u"3"_s);
    const qint64 second = f.addGoods(u"丁"_s, u"3"_s);
    // A barcode of one space counts as none, like a null one. coded keeps the code the fixture
    // gave it, 69乙, which must not disturb the search for the highest in-store number.
    for (const auto &[id, code] : {std::pair{blank, u" "_s}, std::pair{highest, storeBarcode(5)},
                                   std::pair{second, QString()}})
        QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"条码"_s, code}}, id)));
    QCOMPARE(storeBarcode(5), u"2000000000053"_s);
    QCOMPARE(storeBarcodeNumber(storeBarcode(5)), 5);
    QMap<qint64, QString> given;
    QVERIFY(giveStoreBarcodes(f.db(), {blank, coded, highest, second}, &given));
    // 5 is the highest number stored, so blank gets 6 and second gets 7; the map names just the
    // goods that were given a code.
    QCOMPARE(given, (QMap<qint64, QString>{{blank, storeBarcode(6)}, {second, storeBarcode(7)}}));
    QCOMPARE(f.goodsText(blank, u"条码"_s), storeBarcode(6));
    QCOMPARE(f.goodsText(second, u"条码"_s), storeBarcode(7));
    QCOMPARE(f.goodsText(coded, u"条码"_s), u"69乙"_s);
    QVERIFY(isEan13(storeBarcode(7)));
    // given still holds the two entries of the first run, so finding it empty also shows that the
    // call resets the map.
    QVERIFY(giveStoreBarcodes(f.db(), {blank, second}, &given));
    QVERIFY(given.isEmpty());
}

void LabelsTest::printedLabelsDecode_data()
{
    QTest::addColumn<QString>("layout");
    for (const LabelLayout &l : labelLayouts())
        QTest::newRow(qPrintable(l.caption)) << l.caption;
}

// Through the real print path: the preview prints to a PDF, each page goes
// to a picture, and zbarimg reads every symbol back as stored.
void LabelsTest::printedLabelsDecode()
{
    QFETCH(QString, layout);
    QTemporaryDir dir;
    const QString longName = u"超长名称的液晶电视机"_s.repeated(4);
    QCOMPARE(longName.size(), 40);
    // Two codes are valid EAN-13 numbers and ABC-0042 is not, so both kinds have to survive the
    // print. The forty-character name checks that long text does not spoil the symbol on its
    // label.
    const QList<GoodsLabel> labels{{u"澄明电器"_s, longName, u"LED-55X"_s, u"3999"_s, u"6901234567892"_s},
                                   {u"澄明电器"_s, u"键盘"_s, u"K1"_s, u"12.5"_s, storeBarcode(1)},
                                   {u"澄明电器"_s, u"数据线"_s, u"USB-C"_s, u"9.9"_s, u"ABC-0042"_s}};
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    {
        test::PreviewCapture capture(pdf, u"labels-"_s + QString(layout).remove(u' '));
        previewLabels(labels, labelLayout(layout), nullptr);
        QVERIFY(capture.printed());
        // The three labels share one page of a sheet, while a roll has one label a page.
        QCOMPARE(capture.pages(), labelLayout(layout).sheet() ? 1 : 3);
        QVERIFY2(capture.text().contains(u"澄明电器"_s) || capture.text().isEmpty(), qPrintable(capture.text()));
    }
    bool missing = false;
    const QStringList codes = decodedCodes(pdf, dir.path(), &missing);
    if (missing)
        SHOPDESK_SKIP_MISSING(u"pdftoppm or zbarimg is not installed"_s);
    QStringList expected{u"6901234567892"_s, storeBarcode(1), u"ABC-0042"_s};
    expected.sort();
    QCOMPARE(codes, expected);
}

// 打印标签 on the inventory page: the selected goods with their stock as
// the count, 生成条码 for the one without a code, then the printed sheet.
void LabelsTest::pagePrintsLabelsOfTheSelectedGoods()
{
    test::InventoryFixture f;
    f.session.settings.write(u"打印配置"_s, u"表头名称"_s, u"澄明电器"_s);
    const qint64 blank = f.addGoods(u"甲"_s, u"2"_s);
    const qint64 coded = f.addGoods(u"乙"_s, u"1"_s);
    f.addGoods(u"丙"_s, u"5"_s);
    QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"条码"_s, QString()}}, blank)));
    QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"条码"_s, u"6901234567892"_s}}, coded)));
    MessageRecorder rec;
    InventoryPage page(f.session);
    page.openPage();
    QTreeView *list = page.goodsList();
    // Rows are picked by name, so the test does not depend on the list's order. Select without
    // Clear adds to the selection, and 丙 stays out of it.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, GoodsName).data().toString() != u"丙"_s)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    for (QAction *a : child<QToolBar>(&page, u"工具条_库存管理"_s)->actions()) {
        if (a->text() == u"打印标签"_s)
            a->trigger();
    }
    auto *w = page.findChild<LabelPrintWindow *>();
    QVERIFY(w);
    auto *table = child<QTableWidget>(w, u"表格_标签"_s);
    QCOMPARE(table->rowCount(), 2);
    // The counts start from the stock, 2 for 甲 and 1 for 乙; had 丙 slipped in, the sum would be 8.
    int counts = 0;
    for (int r = 0; r < 2; ++r)
        counts += static_cast<QSpinBox *>(table->cellWidget(r, 2))->value();
    QCOMPARE(counts, 3);
    child<QPushButton>(w, u"按钮_生成条码"_s)->click();
    // No in-store code was stored before, so the numbering starts at 1.
    QCOMPARE(f.goodsText(blank, u"条码"_s), storeBarcode(1));
    QCOMPARE(f.goodsText(coded, u"条码"_s), u"6901234567892"_s);
    // A roll: one label a page, so that each printed label is read on its own.
    child<QComboBox>(w, u"组合框_标签版式"_s)->setCurrentText(u"卷纸 50×30 mm"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"page.pdf"_s);
    {
        test::PreviewCapture capture(pdf, u"labels-roll"_s);
        child<QPushButton>(w, u"按钮_标签预览"_s)->click();
        QVERIFY(capture.printed());
        QCOMPARE(capture.pages(), 3);
    }
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(f.session.settings.read(u"标签打印"_s, u"版式"_s), u"卷纸 50×30 mm"_s);
    bool missing = false;
    const QStringList codes = decodedCodes(pdf, dir.path(), &missing);
    if (missing)
        SHOPDESK_SKIP_MISSING(u"pdftoppm or zbarimg is not installed"_s);
    // 甲 has a count of 2, so its code is expected twice.
    QStringList expected{storeBarcode(1), storeBarcode(1), u"6901234567892"_s};
    expected.sort();
    QCOMPARE(codes, expected);
}

SHOPDESK_TEST(LabelsTest)
#include "labels_test.moc"
