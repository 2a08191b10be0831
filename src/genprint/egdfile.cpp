/*
 * Turns a SheetTable into compact JSON and back, and keeps such files in one folder. toJson stores
 * equal formats once in a list of styles, and each written cell refers to its style by index.
 * fromJson rebuilds the table in the order size, row heights and column widths, merges, styles,
 * cells, because later checks need the results of earlier ones; a failed check ends the load
 * without a table. save and load add link checks and file handling around these two, and the
 * remaining functions deal with the folder and with names for new files.
 */
#include "genprint/egdfile.h"

#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace shopdesk::EgdFile {
namespace {

const QString formatName = QStringLiteral("shopdesk-egd");

// Gives #rrggbb for an opaque colour and otherwise #aarrggbb, alpha first: red with alpha 128
// becomes #80ff0000. An invalid colour gives an empty text, which colourFrom refuses, so
// styleObject leaves invalid colours out.
QString colourText(const QColor &colour)
{
    if (!colour.isValid())
        return {};
    return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : colour.name(QColor::HexArgb);
}

// Writes only what differs from a default cell; styleFrom fills in the absent keys. A new format
// field of SheetCell needs a key here, a reader in styleFrom and an entry in its list of keys,
// otherwise the field is lost or the file refused.
QJsonObject styleObject(const SheetCell &cell)
{
    QJsonObject o;
    const SheetCell plain;
    if (!cell.fontName.isEmpty())
        o[u"font"_s] = cell.fontName;
    if (cell.fontSize != plain.fontSize)
        o[u"size"_s] = cell.fontSize;
    if (cell.bold)
        o[u"bold"_s] = true;
    if (cell.italic)
        o[u"italic"_s] = true;
    if (cell.underline)
        o[u"underline"_s] = true;
    if (cell.strikeOut)
        o[u"strikeOut"_s] = true;
    if (cell.textColour.isValid())
        o[u"textColour"_s] = colourText(cell.textColour);
    if (cell.background.isValid())
        o[u"background"_s] = colourText(cell.background);
    if (cell.alignment != plain.alignment)
        o[u"alignment"_s] = cell.alignment;
    if (cell.borders)
        o[u"borders"_s] = cell.borders;
    // Stored as the enumerator's number, as is the input type below, so reordering either enum
    // would change the meaning of files already saved.
    if (cell.diagonal != Diagonal::None)
        o[u"diagonal"_s] = int(cell.diagonal);
    if (cell.type != InputType::General)
        o[u"type"_s] = int(cell.type);
    return o;
}

// A cell's format without its text: cells whose formats are equal share a
// style of the file. Compared field by field, never through its JSON.
struct CellFormat {
    SheetCell cell;
    explicit CellFormat(const SheetCell &c) : cell(c) { cell.text.clear(); }
    bool operator==(const CellFormat &other) const { return cell == other.cell; }
    // Hashes only some of the fields. That is enough, because equal formats still hash alike, and
    // formats that differ only in, say, bold are told apart by operator==.
    friend size_t qHash(const CellFormat &f, size_t seed = 0)
    {
        const SheetCell &c = f.cell;
        return qHashMulti(seed, c.fontName, c.fontSize, c.textColour.rgba(), c.background.rgba(), c.alignment,
                          c.borders);
    }
};

// A whole number within [low, high], or nothing.
std::optional<int> whole(const QJsonValue &v, int low, int high)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, so 3.0 is taken as 3 while 3.5 gives nothing. The range is
    // tested before the cast because converting a double that does not fit an int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return int(d);
}

std::optional<QColor> colourFrom(const QJsonValue &v)
{
    // QColor would also accept colour names such as "red"; the pattern admits just the two hex
    // forms that colourText writes.
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    if (!v.isString() || !hex.match(v.toString()).hasMatch())
        return std::nullopt;
    return QColor(v.toString());
}

// Wants exactly one horizontal and one vertical flag and no other bits: AlignLeft with
// AlignVCenter (0x81) passes, while AlignLeft alone (0x01) fails for want of a vertical part.
bool knownAlignment(int a)
{
    const int h = a & int(Qt::AlignHorizontal_Mask);
    const int v = a & int(Qt::AlignVertical_Mask);
    const bool knownH = h == Qt::AlignLeft || h == Qt::AlignRight || h == Qt::AlignHCenter;
    const bool knownV = v == Qt::AlignTop || v == Qt::AlignBottom || v == Qt::AlignVCenter;
    return knownH && knownV && (a & ~(int(Qt::AlignHorizontal_Mask) | int(Qt::AlignVertical_Mask))) == 0;
}

// The inverse of styleObject: starts from a default cell and overwrites what the object names. One
// wrong value refuses the whole style, and with it the file.
std::optional<SheetCell> styleFrom(const QJsonValue &value)
{
    static const QStringList keys = {u"font"_s,      u"size"_s,       u"bold"_s,     u"italic"_s,
                                     u"underline"_s, u"strikeOut"_s,  u"textColour"_s, u"background"_s,
                                     u"alignment"_s, u"borders"_s,    u"diagonal"_s, u"type"_s};
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    // An unknown key is refused rather than skipped, so no part of a file is silently dropped and
    // then lost at the next save.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!keys.contains(it.key()))
            return std::nullopt;
    SheetCell cell;
    if (o.contains(u"font"_s)) {
        const QJsonValue f = o[u"font"_s];
        if (!f.isString() || f.toString().size() > SheetLimits::maxFontNameLength)
            return std::nullopt;
        cell.fontName = f.toString();
    }
    // An absent key takes the fallback, which is not range-checked; a key that is present must
    // hold a whole number in range. An empty result means refusal.
    const auto number = [&](const char16_t *key, int low, int high, int fallback) -> std::optional<int> {
        const QString k = QString::fromUtf16(key);
        return o.contains(k) ? whole(o[k], low, high) : std::optional<int>(fallback);
    };
    // The returned bool says whether to go on, not what the flag is. The flag goes into out, which
    // keeps its default when the key is absent. The colour reader below works the same way.
    const auto flag = [&](const char16_t *key, bool &out) {
        const QString k = QString::fromUtf16(key);
        if (!o.contains(k))
            return true;
        if (!o[k].isBool())
            return false;
        out = o[k].toBool();
        return true;
    };
    const auto colour = [&](const char16_t *key, QColor &out) {
        const QString k = QString::fromUtf16(key);
        if (!o.contains(k))
            return true;
        const auto c = colourFrom(o[k]);
        if (!c)
            return false;
        out = *c;
        return true;
    };
    const auto size = number(u"size", 0, SheetLimits::maxFontSize, 0);
    const auto alignment = number(u"alignment", 0, 0xffff, cell.alignment);
    const auto borders = number(u"borders", 0, allBorders, 0);
    const auto diagonal = number(u"diagonal", 0, diagonalCount - 1, 0);
    const auto type = number(u"type", 0, inputTypeCount - 1, 0);
    // The number checks stay ahead of the casts at the end, so that only values below
    // diagonalCount and inputTypeCount become enumerators.
    if (!size || !alignment || !borders || !diagonal || !type || !knownAlignment(*alignment))
        return std::nullopt;
    if (!flag(u"bold", cell.bold) || !flag(u"italic", cell.italic) || !flag(u"underline", cell.underline)
        || !flag(u"strikeOut", cell.strikeOut) || !colour(u"textColour", cell.textColour)
        || !colour(u"background", cell.background))
        return std::nullopt;
    cell.fontSize = *size;
    cell.alignment = *alignment;
    cell.borders = quint8(*borders);
    cell.diagonal = Diagonal(*diagonal);
    cell.type = InputType(*type);
    return cell;
}

// Junctions are the folder links of Windows, which isSymLink does not report in Qt 6, so both are
// asked.
bool isLink(const QFileInfo &info) { return info.isSymLink() || info.isJunction(); }

// The file, or the folder holding it, is a link.
bool throughLink(const QString &filePath)
{
    const QFileInfo file(filePath);
    return isLink(file) || isLink(QFileInfo(file.absolutePath()));
}

// Reports at most every this many merges or cells: often enough to stop
// soon, seldom enough to cost nothing.
constexpr int reportEvery = 4096;

// Exactly count sizes, each from 1 to high. The exact length is what lets fromJson index the
// result by row or column without another check.
std::optional<QList<int>> sizesFrom(const QJsonValue &value, int count, int high)
{
    if (!value.isArray() || value.toArray().size() != count)
        return std::nullopt;
    QList<int> out;
    out.reserve(count);
    for (const QJsonValue &v : value.toArray()) {
        const auto n = whole(v, 1, high);
        if (!n)
            return std::nullopt;
        out.append(*n);
    }
    return out;
}

} // namespace

QByteArray toJson(const SheetTable &table)
{
    QJsonObject root;
    root[u"format"_s] = formatName;
    root[u"version"_s] = formatVersion;
    root[u"rows"_s] = table.rowCount();
    root[u"columns"_s] = table.columnCount();
    root[u"gridLineColour"_s] = colourText(table.gridLineColour());
    QJsonArray heights, widths, merges, styles, cells;
    for (int h : table.rowHeights())
        heights.append(h);
    for (int w : table.columnWidths())
        widths.append(w);
    // The file's order is top, left, height, width, unlike QRect's constructor: QRect(1, 2, 3, 4)
    // is written as [2,1,4,3]. fromJson swaps the values back.
    for (const QRect &m : table.merges())
        merges.append(QJsonArray{m.top(), m.left(), m.height(), m.width()});
    // Cells share their formats through a list of distinct styles.
    QHash<CellFormat, int> styleIndex;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const SheetCell &cell = table.cell(r, c);
            // Empty cells of default format are left out; loading gets them back from the fresh
            // table. An empty cell with a border, for example, is still written.
            if (cell.text.isEmpty() && cell.hasDefaultFormat())
                continue;
            auto it = styleIndex.find(CellFormat(cell));
            if (it == styleIndex.end()) {
                // The new style's index is the length of the list before the append on the next
                // line: the first style gets 0, the next distinct one 1. Inserting after the
                // append would shift each reference by one.
                it = styleIndex.insert(CellFormat(cell), int(styles.size()));
                styles.append(styleObject(cell));
            }
            cells.append(QJsonArray{r, c, cell.text, it.value()});
        }
    }
    root[u"rowHeights"_s] = heights;
    root[u"columnWidths"_s] = widths;
    root[u"merges"_s] = merges;
    root[u"styles"_s] = styles;
    root[u"cells"_s] = cells;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Progress runs from 0 to 40 for parsing, to 50 for the merges and to 100 for the cells. A
// callback that answers false has the same result as a bad file: no table.
std::optional<SheetTable> fromJson(const QByteArray &bytes, const Progress &progress)
{
    const auto going = [&](int percent) { return !progress || progress(percent); };
    if (bytes.size() > maxFileBytes || !going(0))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !going(40))
        return std::nullopt;
    const QJsonObject root = doc.object();
    // An absent or unusable version gives an empty optional, which is unequal to formatVersion, so
    // it is refused like a wrong number.
    if (root[u"format"_s].toString() != formatName || whole(root[u"version"_s], 1, formatVersion) != formatVersion)
        return std::nullopt;
    const auto rows = whole(root[u"rows"_s], 1, SheetLimits::maxRows);
    const auto columns = whole(root[u"columns"_s], 1, SheetLimits::maxColumns);
    // The size is settled before the table and the list of seen cells are created, so the numbers
    // in a file cannot ask for more memory than the limits allow.
    if (!rows || !columns || !SheetTable::sizeAllowed(*rows, *columns))
        return std::nullopt;
    const auto heights = sizesFrom(root[u"rowHeights"_s], *rows, SheetLimits::maxRowHeight);
    const auto widths = sizesFrom(root[u"columnWidths"_s], *columns, SheetLimits::maxColumnWidth);
    const auto gridLine = colourFrom(root[u"gridLineColour"_s]);
    if (!heights || !widths || !gridLine)
        return std::nullopt;

    SheetTable table(*rows, *columns);
    for (int r = 0; r < *rows; ++r)
        table.setRowHeight(r, heights->at(r));
    for (int c = 0; c < *columns; ++c)
        table.setColumnWidth(c, widths->at(c));
    table.setGridLineColour(*gridLine);

    const QJsonValue mergeList = root[u"merges"_s];
    if (!mergeList.isArray())
        return std::nullopt;
    const QJsonArray merges = mergeList.toArray();
    for (qsizetype i = 0; i < merges.size(); ++i) {
        // With 8192 merges this reports 40 at the first and 45 at number 4096. The division is
        // reached only inside the loop, so an empty list never divides by zero.
        if (i % reportEvery == 0 && !going(40 + int(10 * i / merges.size())))
            return std::nullopt;
        const QJsonValue m = merges.at(i);
        const QJsonArray a = m.toArray();
        // toArray() gives an empty array for a value of another kind, and the length is tested
        // before the elements are read.
        if (!m.isArray() || a.size() != 4)
            return std::nullopt;
        const auto top = whole(a[0], 0, *rows - 1), left = whole(a[1], 0, *columns - 1);
        const auto height = whole(a[2], 1, *rows), width = whole(a[3], 1, *columns);
        if (!top || !left || !height || !width)
            return std::nullopt;
        // Blocks lie inside the table, cover two cells or more and never overlap.
        if (!table.addMerge(QRect(*left, *top, *width, *height)))
            return std::nullopt;
    }

    const QJsonValue styleList = root[u"styles"_s];
    if (!styleList.isArray())
        return std::nullopt;
    QList<SheetCell> styles;
    for (const QJsonValue &s : styleList.toArray()) {
        const auto style = styleFrom(s);
        if (!style)
            return std::nullopt;
        styles.append(*style);
    }

    const QJsonValue cellList = root[u"cells"_s];
    if (!cellList.isArray())
        return std::nullopt;
    // One flag per cell, row by row: with 10 columns, row 2 and column 3 is entry 23. A cell named
    // twice refuses the file instead of letting the later entry win.
    QList<bool> seen(qsizetype(*rows) * *columns, false);
    const QJsonArray cells = cellList.toArray();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i % reportEvery == 0 && !going(50 + int(50 * i / cells.size())))
            return std::nullopt;
        const QJsonValue v = cells.at(i);
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 4 || !a[2].isString())
            return std::nullopt;
        const auto r = whole(a[0], 0, *rows - 1), c = whole(a[1], 0, *columns - 1);
        // With an empty list of styles the upper bound is -1, so no index passes and a file that
        // has cells but no styles is refused.
        const auto s = whole(a[3], 0, int(styles.size()) - 1);
        const QString text = a[2].toString();
        if (!r || !c || !s || text.size() > SheetLimits::maxTextLength)
            return std::nullopt;
        bool &was = seen[qsizetype(*r) * *columns + *c];
        if (was)
            return std::nullopt;
        was = true;
        // Styles carry no text of their own, so the shared style is copied and the cell's text put
        // into the copy.
        SheetCell cell = styles.at(*s);
        cell.text = text;
        table.cell(*r, *c) = cell;
    }
    if (!going(100))
        return std::nullopt;
    return table;
}

bool save(const SheetTable &table, const QString &filePath)
{
    // Writing through a link could land outside the folder.
    if (throughLink(filePath))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Each early
    // return below drops the temporary file and leaves an existing table file untouched.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toJson(table);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

std::optional<SheetTable> load(const QString &filePath, const Progress &progress)
{
    const QFileInfo info(filePath);
    if (throughLink(filePath) || !info.isFile() || info.size() > maxFileBytes)
        return std::nullopt;
    QFile file;
    if (!openRegularFile(file, filePath))
        return std::nullopt;
    // Reading is the first fifth of the load, in pieces so that it can stop
    // between them; never more than the limit, even when the file grows meanwhile.
    constexpr qint64 piece = 1024 * 1024;
    // At least 1, so that an empty file does not cause a division by zero in the progress below.
    const qint64 expected = std::max<qint64>(info.size(), 1);
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(info.size(), maxFileBytes)));
    for (;;) {
        if (progress && !progress(int(std::min<qint64>(20, 20 * qint64(bytes.size()) / expected))))
            return std::nullopt;
        // Asks for up to one byte beyond the limit: once exactly maxFileBytes are held, a single
        // further byte shows that the file is too large.
        const QByteArray more = file.read(std::min(piece, maxFileBytes + 1 - qint64(bytes.size())));
        if (more.isEmpty())
            break;
        bytes += more;
        if (bytes.size() > maxFileBytes)
            return std::nullopt;
    }
    // read() gives an empty result at the end of the file and on an error alike; only this check
    // keeps a half-read file from being parsed.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!progress)
        return fromJson(bytes);
    // Fits the parser's 0 to 100 into the remaining 20 to 100: its 40 is reported as 52, so the
    // figure never jumps back after the reading.
    return fromJson(bytes, [&](int percent) { return progress(20 + percent * 80 / 100); });
}

QString folder(const QString &runDirectory) { return runDirectory + QStringLiteral("/egd"); }

bool makeFolder(const QString &runDirectory)
{
    // mkpath also succeeds when the folder is already there, so this may be called before each
    // use.
    const QString path = folder(runDirectory);
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QStringList fileNames(const QString &runDirectory)
{
    QStringList out;
    if (isLink(QFileInfo(folder(runDirectory))))
        return out;
    const QDir dir(folder(runDirectory));
    // Name filters ignore case unless QDir::CaseSensitive is given, so "A.EGD" is listed too, in
    // keeping with fileNameFor.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.egd")}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries)
        if (info.isFile())
            out.append(info.fileName());
    return out;
}

QString proposedName(const QDateTime &moment)
{
    return QStringLiteral("新建文件") + QString::number(moment.time().minute()) + QString::number(moment.time().second());
}

// The first problem found is the one reported. Emptiness and the leading dot are judged on the
// trimmed name, the other rules on the name as typed, so a tab at either end is refused and not
// silently removed.
QString nameProblem(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("文件名不能为空，请重新输入！");
    // The byte limit can be reached first: a common Chinese character takes three bytes in UTF-8,
    // so 84 of them with ".egd" make 256 bytes and are refused, while 83 make 253 and pass.
    if (name.size() > maxNameLength || fileNameFor(name).toUtf8().size() > maxFileNameBytes)
        return QStringLiteral("文件名太长，最多%1个字符，请重新输入！").arg(maxNameLength);
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) {
        // Other_Format covers invisible characters such as zero-width joiners and direction marks,
        // which could make two different names look the same.
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
    if (control || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return QStringLiteral("文件名不能含有“/”、“\\”、“..”或控制字符，请重新输入！");
    if (trimmed.startsWith(u'.'))
        return QStringLiteral("文件名不能以“.”开头，请重新输入！");
    return {};
}

// Spaces at both ends are dropped and an ending in any case is kept: "a" becomes "a.egd" and
// "a.EGD" stays as it is. nameProblem measures the byte length on this result.
QString fileNameFor(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.endsWith(QStringLiteral(".egd"), Qt::CaseInsensitive) ? trimmed : trimmed + QStringLiteral(".egd");
}

} // namespace shopdesk::EgdFile
