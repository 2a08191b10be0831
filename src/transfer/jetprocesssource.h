#pragma once
// The Windows installation's data file read by a process of its own (the
// program's reading mode, shopdesk --read-jet): libmdb can crash or grow
// without end on a damaged file, and then only that process ends, with a
// limit on its memory and processor time and a timeout here. One process
// lists the tables and their columns, one more reads each table's rows.
#include "transfer/tablesource.h"

#include <QHash>

namespace shopdesk {

struct JetReaderLimits {
    quint64 memoryBytes = 1024ull * 1024 * 1024; // address space of the process
    int cpuSeconds = 600;
    // The longest wait for the next piece of data.
    int silenceMs = 60000;
};

class JetProcessSource : public TableSource {
public:
    // program: the executable to start, the program itself when empty
    // (shopdesk beside the running executable).
    explicit JetProcessSource(const QString &program = {}, const JetReaderLimits &limits = {});

    // Lists the file's tables and their columns; false (with errorText())
    // when the file cannot be read.
    bool open(const QString &file);

    bool tables(QStringList *names) override;
    bool columns(const QString &table, QStringList *names) override;
    bool readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) override;
    QString errorText() const override;

    // The program that reads: shopdesk beside the running executable.
    static QString defaultProgram();

private:
    QString m_program;
    JetReaderLimits m_limits;
    QString m_file;
    bool m_open = false;
    QStringList m_tables;
    QHash<QString, QStringList> m_columns;
    QString m_error;
};

} // namespace shopdesk
