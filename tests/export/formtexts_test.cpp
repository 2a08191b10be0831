/*
 * Builds a sales order or a repair sheet from short or long texts, prints it through the preview,
 * and checks the words and their boxes read back from the PDF. Each data row names the form, its
 * texts and a reference word. The checks run from content to geometry: texts complete, type
 * heights equal, no boxes overlapping, amounts well formed. Both forms carry the same two item
 * amounts, so one list of expected figures serves them both.
 */
#include "printcapture.h"
#include "testregistry.h"
#include "testsupport.h"

#include "common/orderprintout.h"
#include "common/repairprintout.h"
#include "common/ui/formprint.h"
#include "config/printsettings.h"
#include "config/settings.h"

#include <QRegularExpression>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The sales order and the repair sheet as the clerk prints them: through
// the preview to a PDF, read back with pdftotext. A phone number stays on
// one line, long texts wrap in the type of their neighbours without running
// into the next row, and every amount has two decimals.
namespace {

const QString mobile = u"13800138000"_s;

// Cuts repeated copies of the unit to an exact length, if need be in the middle of a copy. The
// unit must not be empty, since its size is a divisor.
QString repeatedTo(const QString &unit, int length)
{
    // The extra copy covers the remainder of the division: a 28-character unit and length 100 give
    // 3 + 1 copies, 112 characters, cut to 100.
    return unit.repeated(length / unit.size() + 1).left(length);
}

QString longAddress() { return repeatedTo(u"广东省广州市天河区体育西路191号中石化大厦B座二十三楼2306室旁"_s, 200); }
QString longName() { return repeatedTo(u"超薄液晶电视机壁挂支架含安装配件"_s, 48); }
QString longFault() { return repeatedTo(u"开机后屏幕闪烁数秒即黑屏，伴有电源指示灯间歇闪动和异响，"_s, 100); }

// The fields that vary between data rows; the other values are fixed in the two builders below.
struct Texts {
    QString phone;
    QString address;
    QString name;
    QString fault;
};

// Two lines, 2 × 219.5 and 1 × 12, making 451.
PrintedForm salesOrder(const Texts &t, const DocumentPrintSettings &settings)
{
    OrderPrintout o;
    o.number = u"XS2012429-1"_s;
    o.dateText = u"2012年4月5日"_s;
    o.company = u"澄枫科技"_s;
    o.address = t.address;
    o.contact = u"张三"_s;
    o.telephone = t.phone;
    o.mobile = mobile;
    o.preparedBy = u"管理员"_s;
    o.lines = {{u"LK20124301"_s, t.name, u"M-1"_s, u"台"_s, Quantity(2), Money::read(u"219.5"), Money::read(u"439")},
               {u"LK20124302"_s, u"网线"_s, u"M-2"_s, u"根"_s, Quantity(1), Money::read(u"12"), Money::read(u"12")}};
    o.total = Money::read(u"451");
    // A set time keeps the stamp independent of the clock.
    o.printedAt = QDateTime(QDate(2012, 5, 1), QTime(14, 7));
    return salesOrderForm(o, settings);
}

PrintedForm repairSheet(const Texts &t, const DocumentPrintSettings &settings)
{
    RepairSheet s;
    s.number = u"YW20124301"_s;
    s.accepted = u"2012年4月30日"_s;
    s.customer = u"张三"_s;
    s.phone = t.phone;
    s.mobile = mobile;
    s.address = t.address;
    s.worker = u"李四"_s;
    s.fault = t.fault;
    // No total is set on the sheet, yet the test looks for ￥451.00, so the form has to add up 439
    // and 12 itself.
    s.lines = {{u"D-1"_s, t.name, u"M-1"_s, Quantity(2), Money::read(u"219.5"), Money::read(u"439")},
               {u"D-2"_s, u"冷媒"_s, u"M-2"_s, Quantity(1), Money::read(u"12"), Money::read(u"12")}};
    s.preparedBy = u"admin"_s;
    s.printedAt = QDateTime(QDate(2012, 5, 1), QTime(14, 7));
    return repairSheetForm(s, settings);
}

// Finds the first word that equals the text in full, or null. The pointer goes into the caller's
// list, which must outlive it and stay unchanged.
const test::PrintedWord *wordOf(const QList<test::PrintedWord> &words, const QString &text)
{
    for (const test::PrintedWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

class FormTextsTest : public QObject {
    Q_OBJECT
private slots:
    void printsWholeInItsType_data();
    void printsWholeInItsType();
};

void FormTextsTest::printsWholeInItsType_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fault");
    // bodyWord: a word of the body's type on the form, to measure against.
    QTest::addColumn<QString>("bodyWord");
    // The caption printed directly before the address, which is no part of the address itself; it
    // is empty for the repair sheet.
    QTest::addColumn<QString>("addressCaption");
    // The sales order takes no fault text, so its rows leave that column empty.
    QTest::newRow("sales order, short texts") << true << u"020-88886666"_s << u"解放路12号"_s << u"鼠标"_s << QString()
                                              << u"客户：澄枫科技"_s << u"地址："_s;
    QTest::newRow("sales order, long texts") << true << u"0571-12345678"_s << longAddress() << longName() << QString()
                                             << u"客户：澄枫科技"_s << u"地址："_s;
    QTest::newRow("repair sheet, short texts") << false << u"020-88886666"_s << u"解放路12号"_s << u"压缩机"_s << u"不制冷"_s
                                               << u"业务编号"_s << QString();
    QTest::newRow("repair sheet, long texts") << false << u"0571-12345678"_s << longAddress() << longName() << longFault()
                                              << u"业务编号"_s << QString();
}

void FormTextsTest::printsWholeInItsType()
{
    QFETCH(bool, sales);
    QFETCH(QString, phone);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, fault);
    QFETCH(QString, bodyWord);
    QFETCH(QString, addressCaption);
    test::TempRunDir dir;
    Settings settings(dir.path());
    // The defaults have to be on disk before documentPrintSettings reads them below.
    settings.writeDefaultFile();
    const Texts texts{phone, address, name, fault};
    const PrintedForm form = sales ? salesOrder(texts, documentPrintSettings(settings))
                                   : repairSheet(texts, documentPrintSettings(settings));
    QString shot = QString::fromUtf8(QTest::currentDataTag());
    // Makes a file name part of the row's tag: "sales order, short texts" becomes
    // "sales-order-short-texts", the comma and space going as one run.
    shot.replace(QRegularExpression(u"[^a-z]+"_s), u"-"_s);
    // The capture must exist before previewForm is called, as it handles the preview that call
    // opens.
    test::PreviewCapture capture(dir.file(u"form.pdf"_s), u"form-texts-"_s + shot);
    previewForm(form, nullptr);
    QVERIFY(capture.printed());
    const QString text = capture.text();
    // A print that failed has already been caught above, so empty text here counts as a missing
    // tool and skips the test.
    if (text.isEmpty())
        SHOPDESK_SKIP_MISSING("pdftotext is not installed");

    // Short fields on one line each; long texts whole, over as many lines as they need.
    for (const QString &whole : {phone, mobile, sales ? u"XS2012429-1"_s : u"YW20124301"_s})
        QVERIFY2(test::onOneLine(text, whole), qPrintable(whole + u" not on one line in:\n"_s + text));
    const QList<test::PrintedWord> words = capture.words();
    const QList<test::PrintedWord> addressPieces = test::piecesOf(words, address, addressCaption);
    const QList<test::PrintedWord> namePieces = test::piecesOf(words, name, QString());
    const QList<test::PrintedWord> faultPieces = test::piecesOf(words, fault, QString());
    const QList<test::PrintedWord> phonePieces = test::piecesOf(words, phone, u"电话："_s);
    // A single piece means that the number was not broken over two lines.
    QCOMPARE(phonePieces.size(), 1);
    // Joining the pieces must give back the input exactly, so a character lost or doubled at a
    // wrap shows up here.
    QCOMPARE(test::joinedText(addressPieces), address);
    QCOMPARE(test::joinedText(namePieces), name);
    QCOMPARE(test::joinedText(faultPieces), fault);

    // Long texts in the type of their row: the body's, the items'.
    const test::PrintedWord *body = wordOf(words, bodyWord);
    // The line total of the first item, 2 × 219.5, stands for the type of the item rows.
    const test::PrintedWord *item = wordOf(words, u"439.00"_s);
    // Both pointers are dereferenced below, so a reference word that wasn't found has to stop the
    // test here.
    QVERIFY2(body && item, qPrintable(text));
    // Compares box heights with a tolerance of 3%: against a reference 10 high, 9.7 to 10.3
    // passes.
    const auto sameType = [](const QList<test::PrintedWord> &pieces, const test::PrintedWord &reference) {
        // Without this an empty list would pass, as the loop would have nothing to compare.
        QVERIFY(!pieces.isEmpty());
        for (const test::PrintedWord &w : pieces)
            QVERIFY2(qAbs(w.box.height() - reference.box.height()) <= reference.box.height() * 0.03,
                     qPrintable(u"%1 is %2 high, %3 %4"_s.arg(w.text).arg(w.box.height()).arg(reference.text)
                                    .arg(reference.box.height())));
    };
    sameType(phonePieces, *body);
    sameType(test::piecesOf(words, mobile, QString()), *body);
    sameType(addressPieces, *body);
    // Sales orders have no fault pieces, and sameType fails on an empty list.
    if (!fault.isEmpty())
        sameType(faultPieces, *body);
    sameType(namePieces, *item);
    // A failure inside sameType leaves the lambda but not this function, so it is looked up here.
    if (QTest::currentTestFailed())
        return;

    // Nothing runs into anything else.
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Starting at i + 1 compares each pair once and no word with itself.
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const test::PrintedWord &a = words.at(i);
            const test::PrintedWord &b = words.at(j);
            const QRectF common = a.box.intersected(b.box);
            // Boxes on different pages may share coordinates. On one page an overlap counts when
            // it reaches 0.5 in both directions, so boxes that merely touch pass.
            QVERIFY2(a.page != b.page || common.width() < 0.5 || common.height() < 0.5,
                     qPrintable(u"%1 overlaps %2"_s.arg(a.text, b.text)));
        }
    }

    // One form of amount: two decimals, the unit price as its line total.
    static const QRegularExpression amount(u"\\d+\\.(\\d+)"_s);
    // The group holds the digits after the point: 219.50 gives "50" and passes, 219.5 gives "5"
    // and fails.
    for (const QRegularExpressionMatch &m : amount.globalMatch(text))
        QVERIFY2(m.captured(1).size() == 2, qPrintable(m.captured(0) + u" in:\n"_s + text));
    for (const QString &figure : {u"219.50"_s, u"439.00"_s, u"12.00"_s, u"￥451.00"_s})
        QVERIFY2(text.contains(figure), qPrintable(figure + u" missing in:\n"_s + text));
}

SHOPDESK_TEST(FormTextsTest)
#include "formtexts_test.moc"
