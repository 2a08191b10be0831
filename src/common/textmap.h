#pragma once
// A map from texts to texts (codes to names) packed for lists that look up
// hundreds of thousands: every key and value sits in one text, found through
// an open table of their places. A look-up touches the table and the text
// (not a node, a key and a value, each somewhere else in memory), and
// clearing frees two blocks rather than two strings per entry.
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace shopdesk {

class TextMap {
public:
    void clear();
    // Room for count keys without growing the table.
    void reserve(qsizetype count);
    // Sets the value of key; a later insert of the same key wins. Neither
    // may view this map's own text.
    void insert(QStringView key, QStringView value);
    // The value of key; valid until the next insert or clear.
    std::optional<QStringView> value(QStringView key) const;
    bool contains(QStringView key) const { return value(key).has_value(); }
    qsizetype size() const { return count_; }

private:
    struct Slot {
        size_t hash = 0;
        qsizetype start = -1; // the key's place in text_, its value after it; -1 while empty
        qint32 keyLength = 0;
        qint32 valueLength = 0;
    };
    // The slot that holds key, or the empty one it would take.
    size_t slotOf(QStringView key, size_t hash) const;
    void rehash(size_t capacity);

    QString text_;
    std::vector<Slot> slots_; // a power of two of them, at most half taken
    qsizetype count_ = 0;
};

} // namespace shopdesk
