/*
 * Checks where breakTextLines breaks a text. Each data row gives the width as a sample string,
 * which breaks() measures in the same font it passes on, so the expected lines do not rest on
 * pixel counts written by hand.
 */
#include "testregistry.h"

#include "common/ui/textlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class TextLinesTest : public QObject {
    Q_OBJECT
private slots:
    void breaks_data();
    void breaks();
};

void TextLinesTest::breaks_data()
{
    QTest::addColumn<QString>("text");
    // The line is as wide as this text.
    QTest::addColumn<QString>("lineOf");
    QTest::addColumn<bool>("breakAnywhere");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << u"联系人：张三"_s << u"联系人：张三"_s << false << QStringList{u"联系人：张三"_s};
    // The width is one character short of the whole text, yet the break falls back to the blanks
    // between the two fields, and those blanks appear in neither line.
    QTest::newRow("a field goes whole to the next line")
        << u"地址：解放路12号  联系人：张三"_s << u"地址：解放路12号  联系人：张"_s << false
        << QStringList{u"地址：解放路12号"_s, u"联系人：张三"_s};
    QTest::newRow("a long address breaks between characters")
        << u"地址：广东省广州市天河区体育西路"_s << u"地址：广东省广州"_s << false
        << QStringList{u"地址：广东省广州"_s, u"市天河区体育西路"_s};
    QTest::newRow("a long piece starts on the line it follows")
        << u"联系人：张三  电话：广东省广州市天河区"_s << u"联系人：张三  电话：广东"_s << false
        << QStringList{u"联系人：张三  电话：广东"_s, u"省广州市天河区"_s};
    // The number is wider than the line and still comes back as one line: without breakAnywhere an
    // overlong line is the expected result, not a cut number.
    QTest::newRow("a phone number stays whole") << u"020-88886666"_s << u"020-8888"_s << false
                                                << QStringList{u"020-88886666"_s};
    QTest::newRow("anywhere when asked") << u"020-88886666"_s << u"020-8888"_s << true
                                         << QStringList{u"020-8888"_s, u"6666"_s};
    QTest::newRow("indent kept, blanks at the break dropped")
        << u"  打印日期：2012-5-1 14:07"_s << u"  打印日期：2012-5-1"_s << false
        << QStringList{u"  打印日期：2012-5-1"_s, u"14:07"_s};
}

void TextLinesTest::breaks()
{
    QFETCH(QString, text);
    QFETCH(QString, lineOf);
    QFETCH(bool, breakAnywhere);
    QFETCH(QStringList, lines);
    QFont font(u"WenQuanYi Micro Hei"_s);
    // A size in pixels keeps the font independent of the screen's resolution, which a point size
    // would not be.
    font.setPixelSize(40);
    // A hair over the text's width, as measured sums of advances may round.
    const double width = QFontMetricsF(font).horizontalAdvance(lineOf) + 0.5;
    QCOMPARE(breakTextLines(text, font, width, breakAnywhere, nullptr), lines);
}

SHOPDESK_TEST(TextLinesTest)
#include "textlines_test.moc"
