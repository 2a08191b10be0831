#pragma once
// How the reading process of the program (shopdesk --read-jet) hands an
// Access data file to the program: frames on its standard output, each a
// 32-bit length and that many bytes of QDataStream data starting with the
// frame's kind. The first frame names the format and its version. libmdb
// runs only in that process, so a damaged file that crashes it or makes it
// grow ends that process, not the program.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QIODevice;

namespace shopdesk::jetstream {

constexpr quint32 magic = 0x53444a54; // "SDJT"
constexpr quint32 version = 1;
// No frame of ours is larger (a row with its pictures); a larger length is
// a damaged stream.
constexpr quint32 maxFrame = 256u * 1024 * 1024;

enum class Kind : quint8 {
    Header = 1, // magic, version
    Tables = 2, // QStringList: the file's tables
    Columns = 3, // QString table, QStringList columns
    Row = 4, // QVariantList
    End = 5, // quint32: rows sent (0 for the table list)
    Error = 6, // QString: why the file cannot be read
};

// One decoded frame.
struct Frame {
    Kind kind = Kind::Error;
    QStringList names;
    QString text;
    QVariantList row;
    quint32 count = 0;
};

// The frame's bytes with their length in front.
QByteArray encodeHeader();
QByteArray encodeTables(const QStringList &tables);
QByteArray encodeColumns(const QString &table, const QStringList &columns);
QByteArray encodeRow(const QVariantList &row);
QByteArray encodeEnd(quint32 count);
QByteArray encodeError(const QString &text);

// Takes the next whole frame off the front of buffer: 1 when one was taken,
// 0 when more bytes are needed, -1 when the bytes are no frame of ours
// (*why says how).
int takeFrame(QByteArray *buffer, Frame *frame, QString *why);

// The reading process: without a table, the header, the table list and the
// columns of every table; with one, the header and that table's rows. Ends
// with an End or an Error frame. Returns the exit code.
int writeJetFile(const QString &file, const QString &table, QIODevice &out);

} // namespace shopdesk::jetstream
