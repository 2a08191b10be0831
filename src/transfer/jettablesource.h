#pragma once
// The data file of the Windows installation: an Access 2000 (Jet 4) file,
// read with mdbtools' libmdb and never written. Only the file's own tables
// are listed, not Access's MSys* tables.
#include "transfer/tablesource.h"

#include <QByteArray>
#include <QDateTime>

namespace shopdesk {

class JetTableSource : public TableSource {
public:
    JetTableSource();
    ~JetTableSource() override;
    JetTableSource(const JetTableSource &) = delete;
    JetTableSource &operator=(const JetTableSource &) = delete;

    // Opens the file read-only; false (with errorText()) when it is not a
    // readable Access 2000 or later file.
    bool open(const QString &file);

    bool tables(QStringList *names) override;
    bool columns(const QString &table, QStringList *names) override;
    bool readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) override;
    QString errorText() const override;

    // How a Jet 4 text or memo is stored: UTF-16LE, or after FF FE the
    // "compressed" form in which a zero byte switches between one byte and
    // two bytes a character.
    static QString textOf(const QByteArray &stored);
    // A Jet date: days since 1899-12-30, the fraction (on either side of
    // zero) the time of day. Invalid for a value that is no number.
    static QDateTime dateTimeOf(double stored);
    // A Jet currency: a 64-bit integer in ten-thousandths, as exact decimal
    // text without trailing zeros ("-12.5", "3").
    static QString currencyText(qint64 stored);

private:
    struct Handle;
    Handle *m_handle = nullptr;
    QString m_file;
    QStringList m_tables;
    QString m_error;

    void close();
    bool fail(const QString &message);
};

} // namespace shopdesk
