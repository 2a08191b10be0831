/*
 * Finds texts by open addressing with linear probing: a slot keeps the hash, the start and both
 * lengths, while the characters lie in one growing text. Inserting may rebuild the table first,
 * then finds the slot and appends key and value; a look-up probes the same way and returns a view
 * into that text.
 */
#include "common/textmap.h"

#include <QHash>

#include <bit>

namespace shopdesk {

namespace {
constexpr size_t smallestTable = 16;

// Twice the count, rounded up to a power of two: 8 keys get 16 slots, 9 keys get 32.
size_t tableFor(qsizetype count)
{
    return std::max(smallestTable, std::bit_ceil(size_t(std::max<qsizetype>(count, 1)) * 2));
}
} // namespace

void TextMap::clear()
{
    text_ = QString();
    slots_ = {};
    count_ = 0;
}

void TextMap::reserve(qsizetype count)
{
    const size_t wanted = tableFor(count);
    if (wanted > slots_.size())
        rehash(wanted);
}

// Needs a non-empty table; the probe ends because at least half of the slots are empty.
size_t TextMap::slotOf(QStringView key, size_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &s = slots_[i];
        if (s.start < 0 || (s.hash == hash && QStringView(text_).sliced(s.start, s.keyLength) == key))
            return i;
    }
}

void TextMap::rehash(size_t capacity)
{
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
    const size_t mask = capacity - 1;
    for (const Slot &s : old) {
        if (s.start < 0)
            continue;
        size_t i = s.hash & mask;
        while (slots_[i].start >= 0)
            i = (i + 1) & mask;
        // The text is not touched, so the start and lengths copied here remain right.
        slots_[i] = s;
    }
}

void TextMap::insert(QStringView key, QStringView value)
{
    if (size_t(count_ + 1) * 2 > slots_.size())
        rehash(tableFor(count_ + 1));
    const size_t hash = qHash(key);
    Slot &s = slots_[slotOf(key, hash)];
    if (s.start < 0)
        ++count_;
    // A new value goes after a new copy of its key: the two stay together.
    s = {hash, text_.size(), qint32(key.size()), qint32(value.size())};
    text_.append(key);
    text_.append(value);
}

std::optional<QStringView> TextMap::value(QStringView key) const
{
    if (count_ == 0)
        return std::nullopt;
    const Slot &s = slots_[slotOf(key, qHash(key))];
    if (s.start < 0)
        return std::nullopt;
    return QStringView(text_).sliced(s.start + s.keyLength, s.valueLength);
}

} // namespace shopdesk
