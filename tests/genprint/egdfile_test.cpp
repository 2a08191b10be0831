/*
 * Checks how a SheetTable is written to and read from .egd files, which hold JSON. Tables go
 * through toJson and fromJson in memory, or through save and load in the egd folder of a temporary
 * run directory, and must come back equal. The larger part is about refusal: damaged documents,
 * files that are too big, links and unusable names must give nothing at all rather than a partial
 * result. Many tests start from richTable, whose valid document is altered one property at a time.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "genprint/egdfile.h"
#include "genprint/sheetedit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A table that uses every property a file holds.
SheetTable richTable()
{
    // 25 rows by 6 columns. Text and cells are addressed by row and then column, but a QRect takes
    // the column first: QRect(1, 4, 2, 3) covers columns 1 and 2 of rows 4 to 6.
    SheetTable t(25, 6);
    t.setText(0, 0, u"价格表"_s);
    t.setText(3, 2, u"1234.5"_s);
    // The last cell of the table, with quotes and a backslash, which JSON has to escape.
    t.setText(24, 5, u"末尾 \"引号\" \\ 斜杠"_s);
    t.merge(QRect(0, 0, 6, 1));
    t.merge(QRect(1, 4, 2, 3));
    // The full borders come first; the three calls after it then work on cells that already have
    // lines.
    toggleLine(t, QRect(0, 2, 6, 10), SheetLine::All);
    toggleLine(t, QRect(1, 2, 1, 1), SheetLine::Single);
    toggleLine(t, QRect(2, 2, 1, 1), SheetLine::Double);
    toggleLine(t, QRect(3, 2, 1, 1), SheetLine::Cross);
    FontChoice font{u"宋体"_s, 48, true, true, true, true, QColor(200, 0, 0)};
    setFont(t, QRect(0, 0, 1, 1), font);
    setBackground(t, QRect(0, 3, 3, 1), QColor(255, 255, 0));
    setAlignment(t, QRect(0, 0, 1, 1), Qt::AlignHCenter | Qt::AlignBottom);
    setInputType(t, QRect(2, 3, 1, 1), InputType::Decimal);
    setInputType(t, QRect(3, 3, 1, 1), InputType::Date);
    t.setRowHeight(0, 50);
    t.setColumnWidth(5, 120);
    t.setGridLineColour(QColor(0, 0, 255));
    return t;
}

// The valid document in a form that can be altered, made afresh on each call so that changes never
// add up.
QJsonObject richObject() { return QJsonDocument::fromJson(EgdFile::toJson(richTable())).object(); }

QByteArray bytesOf(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

} // namespace

class EgdFileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripsEveryProperty()
    {
        const test::TempRunDir dir;
        // The folder has to exist before the first save, because save does not create missing
        // folders.
        QVERIFY(EgdFile::makeFolder(dir.path()));
        const QString path = EgdFile::folder(dir.path()) + u"/t1.egd"_s;
        const SheetTable table = richTable();
        QVERIFY(EgdFile::save(table, path));
        const auto back = EgdFile::load(path);
        QVERIFY(back.has_value());
        // Equality covers the whole table. The single values after it are checked by name, so they
        // hold even if the comparison should pass over a field.
        QVERIFY(*back == table);
        QCOMPARE(back->cell(0, 0).fontSize, 48);
        QCOMPARE(back->cell(2, 3).diagonal, Diagonal::Cross);
        QCOMPARE(back->merges().size(), 2);
        QCOMPARE(EgdFile::fileNames(dir.path()), QStringList{u"t1.egd"_s});
    }

    // A style of the file stands for every cell of its format; each format
    // field tells styles apart.
    void cellsOfOneFormatShareAStyle()
    {
        // 200 rows by 20 columns, each cell with a text of its own, so that 4000 cells are written
        // while only the formats can be shared.
        SheetTable t(200, 20);
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c)
                t.setText(r, c, u"%1-%2"_s.arg(r).arg(c));
        toggleLine(t, QRect(0, 0, 20, 200), SheetLine::All);
        setBackground(t, QRect(0, 0, 20, 1), QColor(230, 240, 255));
        // Row 1: cells that differ from the bordered cells in one field each.
        const QList<std::function<void(SheetCell &)>> changes{
            [](SheetCell &c) { c.fontName = u"宋体"_s; },
            [](SheetCell &c) { c.fontSize = 48; },
            [](SheetCell &c) { c.bold = true; },
            [](SheetCell &c) { c.italic = true; },
            [](SheetCell &c) { c.underline = true; },
            [](SheetCell &c) { c.strikeOut = true; },
            [](SheetCell &c) { c.textColour = QColor(200, 0, 0); },
            [](SheetCell &c) { c.alignment = int(Qt::AlignRight | Qt::AlignVCenter); },
            [](SheetCell &c) { c.borders = BorderLeft; },
            [](SheetCell &c) { c.diagonal = Diagonal::Single; },
            [](SheetCell &c) { c.type = InputType::Integer; },
        };
        // Change number i goes to column i of row 1, so each of these cells differs from the plain
        // bordered ones in a single field.
        for (int i = 0; i < changes.size(); ++i)
            changes[i](t.cell(1, i));
        const QJsonObject o = QJsonDocument::fromJson(EgdFile::toJson(t)).object();
        // The bordered cells, the header row, and one style per changed field.
        QCOMPARE(o[u"styles"_s].toArray().size(), 2 + changes.size());
        QCOMPARE(o[u"cells"_s].toArray().size(), 200 * 20);
        QVERIFY(*EgdFile::fromJson(EgdFile::toJson(t)) == t);
    }

    // A file as the first version of the program wrote it still loads.
    void readsAFileOfTheFirstVersion()
    {
        // Each entry in cells is row, column, text and style index. Properties that a style leaves
        // out take their defaults, as the first style does with everything but its borders. The
        // text is written out by hand, not made by toJson, so a change to the writer can't carry
        // the test along with it.
        const QByteArray bytes = QStringLiteral(
            "{\"cells\":[[0,0,\"价格表\",1],[1,0,\"甲\",0],[1,1,\"12.5\",2]],\"columnWidths\":[80,120],"
            "\"columns\":2,\"format\":\"shopdesk-egd\",\"gridLineColour\":\"#c0c0c0\",\"merges\":[],"
            "\"rowHeights\":[50,25],\"rows\":2,\"styles\":[{\"borders\":15},"
            "{\"alignment\":68,\"bold\":true,\"borders\":15,\"font\":\"宋体\",\"size\":48},"
            "{\"background\":\"#ffff00\",\"borders\":15,\"type\":2}],\"version\":1}").toUtf8();
        const auto t = EgdFile::fromJson(bytes);
        QVERIFY(t.has_value());
        QCOMPARE(t->rowHeights(), (QList<int>{50, 25}));
        QCOMPARE(t->columnWidths(), (QList<int>{80, 120}));
        QCOMPARE(t->text(0, 0), u"价格表"_s);
        QCOMPARE(t->cell(0, 0).fontName, u"宋体"_s);
        QCOMPARE(t->cell(0, 0).fontSize, 48);
        QVERIFY(t->cell(0, 0).bold);
        // The 68 in the file is the sum of Qt's flags for centred (4) and bottom (64). Such
        // numbers are part of the format, so they have to keep their meaning.
        QCOMPARE(t->cell(0, 0).alignment, int(Qt::AlignHCenter | Qt::AlignBottom));
        QCOMPARE(t->text(1, 0), u"甲"_s);
        QCOMPARE(t->cell(1, 0).borders, allBorders);
        QVERIFY(!t->cell(1, 0).bold);
        QCOMPARE(t->cell(1, 1).background, QColor(255, 255, 0));
        QCOMPARE(t->cell(1, 1).type, InputType::Decimal);
        // Row 0, column 1 is not listed in the file, so it must come back empty and with the
        // default format.
        QVERIFY(t->cell(0, 1).hasDefaultFormat());
        QVERIFY(t->text(0, 1).isEmpty());
    }

    void refusesDamagedOrHostileDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = EgdFile::toJson(richTable());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // The length is given because the first byte is zero; without it the array would end there
        // and repeat the empty case.
        QTest::newRow("not json") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("array") << QByteArray("[1,2,3]");
        // Takes a fresh valid document, applies one change and adds the result as a row.
        const auto changed = [](const char *name, const std::function<void(QJsonObject &)> &change) {
            QJsonObject o = richObject();
            change(o);
            QTest::newRow(name) << bytesOf(o);
        };
        changed("other format", [](QJsonObject &o) { o[u"format"_s] = u"x"_s; });
        changed("newer version", [](QJsonObject &o) { o[u"version"_s] = 2; });
        changed("rows too many", [](QJsonObject &o) { o[u"rows"_s] = 1e9; });
        // JSON numbers may have fractions, so a count must be refused when it is not whole instead
        // of being cut to 25.
        changed("rows not whole", [](QJsonObject &o) { o[u"rows"_s] = 25.5; });
        changed("rows as text", [](QJsonObject &o) { o[u"rows"_s] = u"25"_s; });
        // Neither count is above its own maximum here; it is the two together that ask for too
        // many cells.
        changed("cells beyond limits", [](QJsonObject &o) {
            o[u"rows"_s] = SheetLimits::maxRows;
            o[u"columns"_s] = SheetLimits::maxColumns;
        });
        // Two heights for 25 rows: the list must have one entry for each row.
        changed("heights short", [](QJsonObject &o) { o[u"rowHeights"_s] = QJsonArray{25, 25}; });
        changed("negative width", [](QJsonObject &o) {
            // toArray gives a copy, so the altered array has to be put back into the object. The
            // other changes to lists do the same.
            QJsonArray w = o[u"columnWidths"_s].toArray();
            w[0] = -5;
            o[u"columnWidths"_s] = w;
        });
        changed("bad line colour", [](QJsonObject &o) { o[u"gridLineColour"_s] = u"red; drop"_s; });
        changed("overlapping merges", [](QJsonObject &o) {
            QJsonArray m = o[u"merges"_s].toArray();
            // Starts at row 0, column 1 and so runs into the merge that already covers row 0.
            m.append(QJsonArray{0, 1, 2, 2});
            o[u"merges"_s] = m;
        });
        // Begins in the very last cell, row 24 and column 5, and reaches one cell past the edge.
        changed("merge outside", [](QJsonObject &o) { o[u"merges"_s] = QJsonArray{QJsonArray{24, 5, 2, 1}}; });
        changed("single-cell merge", [](QJsonObject &o) { o[u"merges"_s] = QJsonArray{QJsonArray{3, 3, 1, 1}}; });
        changed("unknown style key", [](QJsonObject &o) {
            QJsonArray s = o[u"styles"_s].toArray();
            QJsonObject first = s[0].toObject();
            first[u"script"_s] = u"x"_s;
            s[0] = first;
            o[u"styles"_s] = s;
        });
        changed("unknown diagonal", [](QJsonObject &o) { o[u"styles"_s] = QJsonArray{QJsonObject{{u"diagonal"_s, 9}}}; });
        changed("unknown type", [](QJsonObject &o) { o[u"styles"_s] = QJsonArray{QJsonObject{{u"type"_s, 6}}}; });
        changed("unknown alignment", [](QJsonObject &o) { o[u"styles"_s] = QJsonArray{QJsonObject{{u"alignment"_s, 0x7fff}}}; });
        changed("font too large", [](QJsonObject &o) { o[u"styles"_s] = QJsonArray{QJsonObject{{u"size"_s, 1e6}}}; });
        changed("style index out of range", [](QJsonObject &o) { o[u"cells"_s] = QJsonArray{QJsonArray{0, 0, u"a"_s, 999}}; });
        // Rows count from 0, so 25 is the first one outside the table.
        changed("cell outside", [](QJsonObject &o) { o[u"cells"_s] = QJsonArray{QJsonArray{25, 0, u"a"_s, 0}}; });
        changed("cell twice", [](QJsonObject &o) {
            o[u"cells"_s] = QJsonArray{QJsonArray{1, 1, u"a"_s, 0}, QJsonArray{1, 1, u"b"_s, 0}};
        });
        changed("text too long", [](QJsonObject &o) {
            // One character over the limit, to hold the boundary itself.
            o[u"cells"_s] = QJsonArray{QJsonArray{1, 1, QString(SheetLimits::maxTextLength + 1, u'x'), 0}};
        });
        changed("text not text", [](QJsonObject &o) { o[u"cells"_s] = QJsonArray{QJsonArray{1, 1, 5, 0}}; });
        changed("cells missing", [](QJsonObject &o) { o.remove(u"cells"_s); });
    }
    void refusesDamagedOrHostileDocuments()
    {
        QFETCH(QByteArray, bytes);
        // The result must be empty, not a table with the faulty part left out.
        QVERIFY(!EgdFile::fromJson(bytes).has_value());
    }

    // Every stage of a load tells how far it has come, and the load stops at
    // any of them when told to, giving nothing.
    void loadReportsProgressAndStopsWhenTold()
    {
        const test::TempRunDir dir;
        QVERIFY(EgdFile::makeFolder(dir.path()));
        const QString path = EgdFile::folder(dir.path()) + u"/t1.egd"_s;
        QVERIFY(EgdFile::save(richTable(), path));
        QList<int> reported;
        // The callback returns true to go on. This first run collects the reports, which must rise
        // from 0 to 100 without stepping back.
        const auto table = EgdFile::load(path, [&](int percent) {
            reported.append(percent);
            return true;
        });
        QVERIFY(table && *table == richTable());
        QVERIFY(reported.size() >= 4);
        QCOMPARE(reported.first(), 0);
        QCOMPARE(reported.last(), 100);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        // Repeats the load once for every report and breaks off at that one. With stop at 2 the
        // callback answers true, true and false, so it is called 3 times: there must be no further
        // report after a false. Breaking off at the final 100 also gives no table.
        for (qsizetype stop = 0; stop < reported.size(); ++stop) {
            qsizetype calls = 0;
            const auto stopped = EgdFile::load(path, [&](int) { return calls++ < stop; });
            QVERIFY2(!stopped, qPrintable(u"stopping at report %1"_s.arg(stop)));
            QCOMPARE(calls, stop + 1);
        }
    }

    void refusesOversizedAndOddFiles()
    {
        const test::TempRunDir dir;
        QVERIFY(EgdFile::makeFolder(dir.path()));
        const QString folder = EgdFile::folder(dir.path());
        QFile big(folder + u"/big.egd"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte above the limit is enough for load to refuse the file.
        QVERIFY(big.resize(EgdFile::maxFileBytes + 1)); // sparse: nothing is really written
        big.close();
        QVERIFY(!EgdFile::load(big.fileName()).has_value());
        QVERIFY(QDir(folder).mkdir(u"dir.egd"_s));
        // A folder may bear a name that ends in .egd, so the name alone must not make it readable.
        QVERIFY(!EgdFile::load(folder + u"/dir.egd"_s).has_value());
        QVERIFY(!EgdFile::load(folder + u"/missing.egd"_s).has_value());
        QFile other(folder + u"/notes.txt"_s);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // The oversized file is still listed, since the listing does not look at size or content.
        QCOMPARE(EgdFile::fileNames(dir.path()), QStringList{u"big.egd"_s}); // no folders, no other files
    }

    // A second save replaces the first completely: after the blank table nothing of the larger one
    // may remain.
    void savingOverAFileKeepsItWhole()
    {
        const test::TempRunDir dir;
        QVERIFY(EgdFile::makeFolder(dir.path()));
        const QString path = EgdFile::folder(dir.path()) + u"/a.egd"_s;
        QVERIFY(EgdFile::save(richTable(), path));
        QVERIFY(EgdFile::save(SheetTable(), path));
        QVERIFY(*EgdFile::load(path) == SheetTable());
        QVERIFY(!EgdFile::save(SheetTable(), dir.path() + u"/no/such/folder/a.egd"_s));
        // A link in the folder is never written through.
        QVERIFY(QFile::link(dir.file(u"outside.egd"_s), EgdFile::folder(dir.path()) + u"/link.egd"_s));
        QVERIFY(!EgdFile::save(SheetTable(), EgdFile::folder(dir.path()) + u"/link.egd"_s));
        // The link points to a file that does not exist, so writing through it would have created
        // one outside the folder.
        QVERIFY(!QFile::exists(dir.file(u"outside.egd"_s)));
    }

    // A linked egd/ folder is refused as a linked file in it is: not listed,
    // not read, not written through.
    void refusesALinkedFolderAsALinkedFile_data()
    {
        QTest::addColumn<bool>("folderLinked");
        QTest::newRow("file in the folder is a link") << false;
        QTest::newRow("folder is a link") << true;
    }
    // The same file is reached in two ways, by a link in a real folder or through a linked folder.
    // It is first saved under its true path, which has no link in it.
    void refusesALinkedFolderAsALinkedFile()
    {
        QFETCH(bool, folderLinked);
        const test::TempRunDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"elsewhere"_s));
        const QString target = dir.file(u"elsewhere/t1.egd"_s);
        QVERIFY(EgdFile::save(richTable(), target));
        if (folderLinked) {
            // makeFolder is left out here, because the link itself has to take the folder's name.
            QVERIFY(QFile::link(dir.file(u"elsewhere"_s), EgdFile::folder(dir.path())));
        } else {
            QVERIFY(EgdFile::makeFolder(dir.path()));
            QVERIFY(QFile::link(target, EgdFile::folder(dir.path()) + u"/t1.egd"_s));
        }
        QVERIFY(EgdFile::fileNames(dir.path()).isEmpty());
        QVERIFY(!EgdFile::load(EgdFile::folder(dir.path()) + u"/t1.egd"_s).has_value());
        QVERIFY(!EgdFile::save(SheetTable(), EgdFile::folder(dir.path()) + u"/t1.egd"_s));
        // A new file is refused only where the folder itself is the link.
        QCOMPARE(EgdFile::save(SheetTable(), EgdFile::folder(dir.path()) + u"/t2.egd"_s), !folderLinked);
        // Read by its true path, the target must still hold the first table, so neither refused
        // save has touched it.
        QVERIFY(*EgdFile::load(target) == richTable());
        QVERIFY(!QFile::exists(dir.file(u"elsewhere/t2.egd"_s)));
    }

    // The proposed name is a fixed text with minute and second put one after the other; the hour
    // plays no part. 14:05:09 gives 59 and 9:30:45 gives 3045.
    void proposesMinuteAndSecondUnpadded()
    {
        QCOMPARE(EgdFile::proposedName(QDateTime(QDate(2026, 5, 1), QTime(14, 5, 9))), u"新建文件59"_s);
        QCOMPARE(EgdFile::proposedName(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 45))), u"新建文件3045"_s);
    }

    void checksNewNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << u"t1"_s << true;
        QTest::newRow("chinese with dot") << u"价格表 v1.2"_s << true;
        QTest::newRow("parent") << u"../x"_s << false;
        QTest::newRow("dots only") << u".."_s << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        QTest::newRow("backslash") << u"a\\b"_s << false;
        QTest::newRow("nul") << u"a"_s + QChar(0) + u"b"_s << false;
        QTest::newRow("newline") << u"a\nb"_s << false;
        QTest::newRow("hidden") << u".x"_s << false;
        QTest::newRow("blank") << u"   "_s << false;
        QTest::newRow("10000 chars") << QString(10000, u'a') << false;
        // These characters are allowed, so code that takes such a name must not treat it as a
        // pattern or paste it into quoted text.
        QTest::newRow("quotes and wildcards") << u"\"*?'%_"_s << true;
        // The file system takes 255 bytes of UTF-8 for a name, ".egd" included.
        QTest::newRow("83 hanzi: 253 bytes") << QString(83, u'汉') << true;
        QTest::newRow("84 hanzi: 256 bytes") << QString(84, u'汉') << false;
        // An extension that was typed is not counted again; a second one would bring the name to
        // 257 bytes and have it refused.
        QTest::newRow("83 hanzi typed with the extension") << QString(83, u'汉') + u".egd"_s << true;
        // Each emoji takes 4 bytes in UTF-8 but two QChars in a QString, so the limit can't be
        // measured by the string's length.
        QTest::newRow("50 emoji: 204 bytes") << u"😀"_s.repeated(50) << true;
    }
    void checksNewNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // nameProblem returns the reason for a refusal, and an empty text means that the name can
        // be used.
        QCOMPARE(EgdFile::nameProblem(name).isEmpty(), allowed);
    }

    // The extension is recognised in either case and then left as typed, so t1.EGD does not become
    // t1.EGD.egd.
    void addsTheExtensionOnce()
    {
        QCOMPARE(EgdFile::fileNameFor(u"t1"_s), u"t1.egd"_s);
        QCOMPARE(EgdFile::fileNameFor(u"t1.EGD"_s), u"t1.EGD"_s);
    }
};
SHOPDESK_TEST(EgdFileTest)
#include "egdfile_test.moc"
