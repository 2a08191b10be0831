/*
 * Turns search entries into combo captions, in list order, and a caption back into its entry.
 */
#include "common/searchentry.h"

namespace shopdesk {

QStringList searchCaptions(const QList<SearchEntry> &entries)
{
    QStringList out;
    for (const SearchEntry &e : entries)
        out << e.caption;
    return out;
}

// The pointer goes into entries, so the list must outlive it unchanged; of equal captions the
// first wins.
const SearchEntry *findSearchEntry(const QList<SearchEntry> &entries, const QString &caption)
{
    for (const SearchEntry &e : entries) {
        if (e.caption == caption)
            return &e;
    }
    return nullptr;
}

} // namespace shopdesk
