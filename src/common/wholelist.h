#pragma once
// Code that must see every row of a list (an export, a printout, a search of
// the list) while the list may still be filling in slices.
class QAbstractItemModel;

namespace shopdesk {

// Has the model read the rows still to come, the Qt way: fetchMore() while
// canFetchMore() (through proxies, which pass both on).
void readWholeList(const QAbstractItemModel &model);

} // namespace shopdesk
