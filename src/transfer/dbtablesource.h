#pragma once
// Another database of ours as a copy source (standalone file ⇄ server).
#include "transfer/tablesource.h"

namespace shopdesk {

class DbConnection;

class DbTableSource : public TableSource {
public:
    explicit DbTableSource(DbConnection &db) : db_(db) {}
    bool tables(QStringList *names) override;
    bool columns(const QString &table, QStringList *names) override;
    bool readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) override;
    QString errorText() const override { return error_; }

private:
    DbConnection &db_;
    QString error_;
};

} // namespace shopdesk
