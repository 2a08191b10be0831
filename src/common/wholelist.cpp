#include "common/wholelist.h"

#include <QAbstractItemModel>

namespace shopdesk {

void readWholeList(const QAbstractItemModel &model)
{
    // Reading on is not a change of what the list is: exports take it as const.
    auto &reading = const_cast<QAbstractItemModel &>(model);
    while (reading.canFetchMore({}))
        reading.fetchMore({});
}

} // namespace shopdesk
