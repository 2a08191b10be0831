#include "transfer/jettablesource.h"

#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <mdbtools.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace shopdesk {

struct JetTableSource::Handle {
    MdbHandle *mdb = nullptr;
};

namespace {

// Jet 4 and the later ACE formats use pages of 4 KiB; a file of other length
// was cut short (or is no Jet file).
constexpr qint64 jetPageSize = 4096;
// Catalog names start like this for Access's own tables.
constexpr auto systemPrefix = "MSys"_L1;

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 le64(const unsigned char *p)
{
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

struct TableDefFree {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefFree>;

struct GFree {
    void operator()(char *p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

QString nameOf(const char *utf8, qsizetype capacity)
{
    return QString::fromUtf8(utf8, qsizetype(qstrnlen(utf8, size_t(capacity))));
}

MdbColumn *columnAt(MdbTableDef *def, unsigned i)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(def->columns, i));
}

MdbCatalogEntry *catalogAt(MdbHandle *mdb, unsigned i)
{
    return static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
}

bool isUserTable(MdbCatalogEntry *entry)
{
    return entry->object_type == MDB_TABLE && mdb_is_user_table(entry)
        && !nameOf(entry->object_name, sizeof entry->object_name).startsWith(systemPrefix, Qt::CaseInsensitive);
}

// The first page starts with 00 01 00 00 and the engine's name; the byte at
// 0x14 is the format (0 Jet 3, 1 Jet 4, 2 and up the ACE formats of Access
// 2007 and later). Checked here because libmdb opens even an empty file.
bool checkHeader(const QString &file, QString *error)
{
    const QString shown = QDir::toNativeSeparators(file);
    // libmdb would wait on a FIFO for ever: what is no regular file stops here.
    QFile f;
    if (!openRegularFile(f, file, error))
        return false;
    const qint64 size = f.size();
    const QByteArray head = f.read(0x18);
    const QByteArray start("\x00\x01\x00\x00", 4);
    const QByteArray jet("Standard Jet DB\0", 16);
    const QByteArray ace("Standard ACE DB\0", 16);
    if (head.size() < 0x18 || !head.startsWith(start) || (head.mid(4, 16) != jet && head.mid(4, 16) != ace)) {
        *error = u"%1 不是 Access 数据文件。"_s.arg(shown);
        return false;
    }
    if (head.at(0x14) == 0) {
        *error = u"%1 是 Access 97 或更早的格式，请先在 Access 中把它转换为 Access 2000 或更新的格式。"_s.arg(shown);
        return false;
    }
    if (size < 3 * jetPageSize || size % jetPageSize != 0) {
        *error = u"%1 不完整（%2 字节，不是整页），可能在复制时被截断。"_s.arg(shown).arg(size);
        return false;
    }
    return true;
}

// Which cells of the row that mdb_fetch_row() just read are empty: libmdb's
// bound length is 0 for an empty text as well as for a missing one, so the
// row's null mask is read again.
void readNulls(MdbTableDef *def, std::vector<MdbField> &fields, std::vector<char> &isNull)
{
    MdbHandle *mdb = def->entry->mdb;
    const unsigned n = def->num_cols;
    for (unsigned i = 0; i < n; ++i)
        isNull[i] = columnAt(def, i)->cur_value_len == 0;
    int start = 0;
    size_t size = 0;
    if (def->cur_row == 0 || mdb_find_row(mdb, int(def->cur_row) - 1, &start, &size) != 0)
        return;
    std::memset(fields.data(), 0, fields.size() * sizeof(MdbField));
    if (mdb_crack_row(def, start & 0x1fff, size, fields.data()) < 0)
        return;
    for (unsigned i = 0; i < n; ++i) {
        const int c = fields[i].colnum;
        if (c >= 0 && unsigned(c) < n)
            isNull[unsigned(c)] = fields[i].is_null != 0;
    }
}

// A memo or OLE value: 12 bytes in the row (length with flags, where the
// rest lies) and the data inline, on one other page or on a chain of pages.
// libmdb copies each piece into the column's bound buffer.
bool readLongValue(MdbHandle *mdb, MdbColumn *col, QByteArray *out, QString *why)
{
    out->clear();
    if (col->cur_value_len == 0)
        return true;
    if (col->cur_value_len < MDB_MEMO_OVERHEAD) {
        *why = u"长值的头部不完整"_s;
        return false;
    }
    unsigned char head[MDB_MEMO_OVERHEAD];
    std::memcpy(head, mdb->pg_buf + col->cur_value_start, MDB_MEMO_OVERHEAD);
    const quint32 declared = le32(head) & 0x3fffffffu;
    const size_t chunk = mdb->bind_size;
    const auto *buffer = static_cast<const char *>(col->bind_ptr);
    size_t got = mdb_ole_read(mdb, col, head, chunk);
    if (got > chunk) {
        *why = u"长值的长度有误"_s;
        return false;
    }
    out->append(buffer, qsizetype(got));
    // Each piece adds at least one byte, so a looping page chain ends too.
    while (quint32(out->size()) < declared) {
        got = mdb_ole_read_next(mdb, col, head);
        if (got == 0 || got > chunk)
            break;
        out->append(buffer, qsizetype(got));
    }
    if (quint32(out->size()) < declared) {
        *why = u"长值只读出 %1 / %2 字节"_s.arg(out->size()).arg(declared);
        return false;
    }
    out->truncate(qsizetype(declared));
    return true;
}

bool valueOf(MdbHandle *mdb, MdbColumn *col, bool null, QVariant *out, QString *why)
{
    *out = QVariant();
    // A yes/no column keeps its value in the null mask; libmdb hands the
    // mask bit over as the length (set: no).
    if (col->col_type == MDB_BOOL) {
        *out = QVariant(col->cur_value_len ? 0 : 1);
        return true;
    }
    if (null)
        return true;
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (start < 0 || len < 0 || qint64(start) + len > qint64(mdb->fmt->pg_size)) {
        *why = u"数据位置超出页面"_s;
        return false;
    }
    const unsigned char *p = mdb->pg_buf + start;
    const auto need = [&](int size) {
        if (len >= size)
            return true;
        *why = u"数据长度 %1 字节，应为 %2"_s.arg(len).arg(size);
        return false;
    };
    switch (col->col_type) {
    case MDB_BYTE:
        if (!need(1))
            return false;
        *out = QVariant(int(p[0]));
        return true;
    case MDB_INT:
        if (!need(2))
            return false;
        *out = QVariant(int(qint16(quint16(p[0] | p[1] << 8))));
        return true;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        if (!need(4))
            return false;
        *out = QVariant(int(qint32(le32(p))));
        return true;
    case MDB_FLOAT: {
        if (!need(4))
            return false;
        const quint32 bits = le32(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // The shortest text that gives the same float, so 0.1 stays 0.1.
        *out = QVariant(QString::number(f, 'g', QLocale::FloatingPointShortest).toDouble());
        return true;
    }
    case MDB_DOUBLE: {
        if (!need(8))
            return false;
        const quint64 bits = le64(p);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        *out = QVariant(d);
        return true;
    }
    case MDB_MONEY:
        if (!need(8))
            return false;
        *out = QVariant(JetTableSource::currencyText(qint64(le64(p))));
        return true;
    case MDB_NUMERIC: {
        // Sign byte and a 128-bit integer scaled by the column's scale.
        if (!need(17))
            return false;
        GText text(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
        *out = text ? QVariant(QString::fromLatin1(text.get())) : QVariant();
        return true;
    }
    case MDB_DATETIME: {
        if (!need(8))
            return false;
        const quint64 bits = le64(p);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const QDateTime moment = JetTableSource::dateTimeOf(d);
        if (moment.isValid())
            *out = QVariant(moment);
        return true;
    }
    case MDB_TEXT:
        *out = QVariant(JetTableSource::textOf(QByteArray(reinterpret_cast<const char *>(p), len)));
        return true;
    case MDB_BINARY:
        *out = QVariant(QByteArray(reinterpret_cast<const char *>(p), len));
        return true;
    case MDB_REPID: {
        if (!need(16))
            return false;
        GText text(mdb_uuid_to_string(mdb->pg_buf, start));
        *out = text ? QVariant(QString::fromLatin1(text.get())) : QVariant();
        return true;
    }
    case MDB_MEMO: {
        QByteArray stored;
        if (!readLongValue(mdb, col, &stored, why))
            return false;
        *out = QVariant(JetTableSource::textOf(stored));
        return true;
    }
    case MDB_OLE: {
        QByteArray stored;
        if (!readLongValue(mdb, col, &stored, why))
            return false;
        *out = QVariant(stored);
        return true;
    }
    default:
        // A kind no table of ours uses (attachments, extended dates).
        return true;
    }
}

// Whether every row that the table's definition counts can be read.
bool isWhole(MdbCatalogEntry *entry)
{
    TableDefPtr def(mdb_read_table(entry));
    if (!def || !mdb_read_columns(def.get()))
        return false;
    unsigned count = 0;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get()))
        ++count;
    return count >= def->num_rows;
}

} // namespace

JetTableSource::JetTableSource() = default;

JetTableSource::~JetTableSource()
{
    close();
}

void JetTableSource::close()
{
    if (m_handle) {
        if (m_handle->mdb)
            mdb_close(m_handle->mdb);
        delete m_handle;
        m_handle = nullptr;
    }
    m_tables.clear();
}

bool JetTableSource::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool JetTableSource::open(const QString &file)
{
    close();
    m_file = file;
    QString error;
    if (!checkHeader(file, &error))
        return fail(error);
    const QString shown = QDir::toNativeSeparators(file);
    // MDB_NOFLAGS: libmdb opens the file for reading only.
    MdbHandle *mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    if (!mdb)
        return fail(u"无法读取 %1：不是可读的 Access 数据文件。"_s.arg(shown));
    m_handle = new Handle{mdb};
    if (mdb->f->jet_version < MDB_VER_JET4) {
        close();
        return fail(u"%1 是 Access 97 或更早的格式，请先在 Access 中把它转换为 Access 2000 或更新的格式。"_s.arg(shown));
    }
    // Table and column names come through libmdb's iconv, which follows the
    // MDB_ICONV environment variable; ours are Chinese and must be UTF-8.
    const char *charset = mdb_target_charset(mdb);
    const QByteArray target = QByteArray(charset ? charset : "").toUpper();
    if (target != "UTF-8" && target != "UTF8") {
        close();
        return fail(u"读取 Access 文件需要 UTF-8 编码，但环境变量 MDB_ICONV 设为 %1。"_s.arg(QString::fromLatin1(target)));
    }
    if (!mdb_read_catalog(mdb, MDB_TABLE) || !mdb->catalog) {
        close();
        return fail(u"无法读取 %1 的表目录，文件可能已损坏。"_s.arg(shown));
    }
    // libmdb lists what it could read of the catalog table; a file cut short
    // must not pass for one with fewer tables.
    MdbCatalogEntry *objects = nullptr;
    for (unsigned i = 0; i < mdb->catalog->len; ++i) {
        MdbCatalogEntry *entry = catalogAt(mdb, i);
        if (isUserTable(entry))
            m_tables << nameOf(entry->object_name, sizeof entry->object_name);
        else if (entry->object_type == MDB_TABLE && qstrcmp(entry->object_name, "MSysObjects") == 0)
            objects = entry;
    }
    if (!objects || !isWhole(objects)) {
        close();
        return fail(u"%1 的表目录不完整，文件已损坏。"_s.arg(shown));
    }
    return true;
}

QString JetTableSource::errorText() const
{
    return m_error;
}

bool JetTableSource::tables(QStringList *names)
{
    if (!m_handle)
        return fail(u"没有打开 Access 数据文件。"_s);
    *names = m_tables;
    return true;
}

namespace {

MdbCatalogEntry *findTable(MdbHandle *mdb, const QString &table)
{
    for (unsigned i = 0; i < mdb->catalog->len; ++i) {
        MdbCatalogEntry *entry = catalogAt(mdb, i);
        if (isUserTable(entry)
            && nameOf(entry->object_name, sizeof entry->object_name).compare(table, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

// The table's definition with its columns read, or null with *error set.
TableDefPtr openTable(MdbHandle *mdb, const QString &table, QString *error)
{
    MdbCatalogEntry *entry = findTable(mdb, table);
    if (!entry) {
        *error = u"Access 文件中没有表 %1。"_s.arg(table);
        return nullptr;
    }
    TableDefPtr def(mdb_read_table(entry));
    if (!def || !mdb_read_columns(def.get()) || !def->columns || def->columns->len < def->num_cols) {
        *error = u"无法读取表 %1 的定义，文件可能已损坏。"_s.arg(table);
        return nullptr;
    }
    return def;
}

} // namespace

bool JetTableSource::columns(const QString &table, QStringList *names)
{
    if (!m_handle)
        return fail(u"没有打开 Access 数据文件。"_s);
    QString error;
    const TableDefPtr def = openTable(m_handle->mdb, table, &error);
    if (!def)
        return fail(error);
    QStringList result;
    for (unsigned i = 0; i < def->num_cols; ++i) {
        MdbColumn *col = columnAt(def.get(), i);
        result << nameOf(col->name, sizeof col->name);
    }
    *names = result;
    return true;
}

bool JetTableSource::readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row)
{
    if (!m_handle)
        return fail(u"没有打开 Access 数据文件。"_s);
    MdbHandle *mdb = m_handle->mdb;
    // Declared before the definition so that they outlive it: libmdb keeps
    // pointers to them in the columns.
    std::vector<std::vector<char>> buffers;
    QString error;
    const TableDefPtr def = openTable(mdb, table, &error);
    if (!def)
        return fail(error);
    const unsigned n = def->num_cols;
    buffers.resize(n);
    // Memo and OLE values are read piece by piece through a bound buffer of
    // libmdb's bind size; the other kinds straight from the row.
    for (unsigned i = 0; i < n; ++i) {
        MdbColumn *col = columnAt(def.get(), i);
        if (col->col_type == MDB_MEMO || col->col_type == MDB_OLE) {
            buffers[i].assign(mdb->bind_size, '\0');
            if (mdb_bind_column(def.get(), int(i) + 1, buffers[i].data(), nullptr) < 0)
                return fail(u"无法读取表 %1 的列 %2。"_s.arg(table, nameOf(col->name, sizeof col->name)));
        }
    }
    std::vector<MdbField> fields(n);
    std::vector<char> isNull(n);
    QVariantList values;
    values.resize(n);
    unsigned count = 0;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        ++count;
        readNulls(def.get(), fields, isNull);
        for (unsigned i = 0; i < n; ++i) {
            MdbColumn *col = columnAt(def.get(), i);
            QString why;
            if (!valueOf(mdb, col, isNull[i] != 0, &values[qsizetype(i)], &why))
                return fail(u"表 %1 第 %2 行的列 %3 已损坏：%4"_s.arg(table).arg(count).arg(
                    nameOf(col->name, sizeof col->name), why));
        }
        if (!row(values))
            return fail(u"已停止读取表 %1。"_s.arg(table));
    }
    // libmdb ends the scan quietly at a page it cannot read.
    if (count < def->num_rows)
        return fail(u"表 %1 只读出 %2 行，表中记有 %3 行：文件已损坏，请先在 Access 中“压缩和修复数据库”。"_s.arg(table)
                        .arg(count)
                        .arg(def->num_rows));
    return true;
}

QString JetTableSource::textOf(const QByteArray &stored)
{
    const auto *p = reinterpret_cast<const unsigned char *>(stored.constData());
    const qsizetype n = stored.size();
    QString out;
    out.reserve(n);
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool compressed = true;
        qsizetype i = 2;
        while (i < n) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out += QChar(char16_t(p[i]));
                ++i;
            } else if (i + 1 < n) {
                out += QChar(char16_t(p[i] | p[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
        return out;
    }
    for (qsizetype i = 0; i + 1 < n; i += 2)
        out += QChar(char16_t(p[i] | p[i + 1] << 8));
    return out;
}

QDateTime JetTableSource::dateTimeOf(double stored)
{
    // Far beyond Access's years 100 to 9999, but still a QDate.
    if (!std::isfinite(stored) || std::fabs(stored) > 1e8)
        return {};
    double whole = 0;
    const double fraction = std::modf(stored, &whole);
    qint64 day = qint64(whole);
    qint64 ms = std::llround(std::fabs(fraction) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        ++day;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString JetTableSource::currencyText(qint64 stored)
{
    const bool negative = stored < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(stored) : quint64(stored);
    QString text = QString::number(magnitude / 10000);
    const quint64 fraction = magnitude % 10000;
    if (fraction) {
        QString digits = u"%1"_s.arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    if (negative)
        text.prepend(u'-');
    return text;
}

} // namespace shopdesk
