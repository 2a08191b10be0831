/*
 * Holds both ends of the pipe between the reading process and the program. In the child,
 * writeJetFile() reads the file through JetTableSource and sends frames built by the encode
 * functions; in the program, takeFrame() cuts them from a growing buffer and decode() checks each
 * one. Both ends must agree on the frame layout and on streamVersion.
 */
#include "transfer/jetstream.h"

#include "transfer/jettablesource.h"

#include <QDataStream>
#include <QIODevice>

using namespace Qt::StringLiterals;

namespace shopdesk::jetstream {

namespace {

constexpr auto streamVersion = QDataStream::Qt_6_0;

// The body is built first because its length goes in front. It is appended raw, as streaming a
// QByteArray would add a second length. encodeEnd(3) has a 5-byte body, the kind 5 and a 32-bit 3,
// and so gives 9 bytes: 00 00 00 05 05 00 00 00 03.
template <typename... Values>
QByteArray frame(Kind kind, const Values &...values)
{
    QByteArray body;
    {
        QDataStream s(&body, QIODevice::WriteOnly);
        s.setVersion(streamVersion);
        s << quint8(kind);
        (s << ... << values);
    }
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(streamVersion);
    s << quint32(body.size());
    out.append(body);
    return out;
}

// What readRows() hands out; anything else did not come from our reader.
bool isCellType(const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid QVariant stands for an empty cell.
    case QMetaType::UnknownType:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

bool decode(const QByteArray &body, Frame *out, QString *why)
{
    QDataStream s(body);
    s.setVersion(streamVersion);
    quint8 kind = 0;
    s >> kind;
    out->kind = Kind(kind);
    switch (out->kind) {
    case Kind::Header: {
        quint32 m = 0;
        quint32 v = 0;
        s >> m >> v;
        if (s.status() == QDataStream::Ok && (m != magic || v != version)) {
            *why = u"读取程序的数据格式不符（版本 %1）"_s.arg(v);
            return false;
        }
        break;
    }
    case Kind::Tables: s >> out->names; break;
    case Kind::Columns: s >> out->text >> out->names; break;
    case Kind::Row:
        s >> out->row;
        for (const QVariant &value : std::as_const(out->row)) {
            if (!isCellType(value)) {
                *why = u"数据中有不认识的值类型"_s;
                return false;
            }
        }
        break;
    case Kind::End: s >> out->count; break;
    case Kind::Error: s >> out->text; break;
    default: *why = u"数据中有不认识的段（%1）"_s.arg(kind); return false;
    }
    // A body must fit exactly: too few bytes spoil the stream's status, and bytes left over fail
    // atEnd().
    if (s.status() != QDataStream::Ok || !s.atEnd()) {
        *why = u"数据段不完整"_s;
        return false;
    }
    return true;
}

bool send(QIODevice &out, const QByteArray &bytes)
{
    return out.write(bytes) == bytes.size();
}

} // namespace

QByteArray encodeHeader() { return frame(Kind::Header, magic, version); }
QByteArray encodeTables(const QStringList &tables) { return frame(Kind::Tables, tables); }
QByteArray encodeColumns(const QString &table, const QStringList &columns) { return frame(Kind::Columns, table, columns); }
QByteArray encodeRow(const QVariantList &row) { return frame(Kind::Row, row); }
QByteArray encodeEnd(quint32 count) { return frame(Kind::End, count); }
QByteArray encodeError(const QString &text) { return frame(Kind::Error, text); }

// A partial frame leaves buffer untouched: 8 of the 9 bytes of an End frame return 0, and the call
// that finds all 9 takes them off.
int takeFrame(QByteArray *buffer, Frame *frame, QString *why)
{
    if (buffer->size() < 4)
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(buffer->constData());
    const quint32 length = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    // Tested before waiting for the rest, so that a nonsense length does not make the program
    // gather that many bytes. Zero is impossible, as each body has at least its kind byte.
    if (length == 0 || length > maxFrame) {
        *why = u"数据段长度有误（%1 字节）"_s.arg(length);
        return -1;
    }
    if (quint64(buffer->size()) < 4 + quint64(length))
        return 0;
    const QByteArray body = buffer->mid(4, qsizetype(length));
    buffer->remove(0, 4 + qsizetype(length));
    *frame = Frame();
    return decode(body, frame, why) ? 1 : -1;
}

// The exit code only tells whether the output could be written: an unreadable file still returns 0
// once its Error frame is sent.
int writeJetFile(const QString &file, const QString &table, QIODevice &out)
{
    if (!send(out, encodeHeader()))
        return 1;
    JetTableSource source;
    QStringList tables;
    if (!source.open(file) || !source.tables(&tables))
        return send(out, encodeError(source.errorText())) ? 0 : 1;
    if (table.isEmpty()) {
        if (!send(out, encodeTables(tables)))
            return 1;
        for (const QString &name : std::as_const(tables)) {
            QStringList columns;
            if (!source.columns(name, &columns))
                return send(out, encodeError(source.errorText())) ? 0 : 1;
            if (!send(out, encodeColumns(name, columns)))
                return 1;
        }
        return send(out, encodeEnd(0)) ? 0 : 1;
    }
    quint32 count = 0;
    bool written = true;
    // readRows() returns false both for a failed write and for a damaged table. written tells them
    // apart, so that an Error frame is sent only while the output still works.
    const bool read = source.readRows(table, [&](const QVariantList &row) {
        ++count;
        written = send(out, encodeRow(row));
        return written;
    });
    if (!written)
        return 1;
    if (!read)
        return send(out, encodeError(source.errorText())) ? 0 : 1;
    return send(out, encodeEnd(count)) ? 0 : 1;
}

} // namespace shopdesk::jetstream
