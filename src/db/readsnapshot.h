#pragma once
// One moment of the database for a whole copy: while a ReadSnapshot lives,
// every read of its connection sees the database as it was when it began,
// whatever other connections commit meanwhile (PostgreSQL: a repeatable
// read, read-only transaction; SQLite: one read transaction of a WAL file).
// Nothing can be written through the connection meanwhile.
namespace shopdesk {

class DbConnection;

class ReadSnapshot {
public:
    // Begins on a connection outside any transaction; started() false (with
    // the connection's errorText()) otherwise or when the server refuses.
    explicit ReadSnapshot(DbConnection &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    bool started() const { return started_; }

private:
    DbConnection &db_;
    bool started_ = false;
};

} // namespace shopdesk
