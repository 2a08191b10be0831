#pragma once
// Every entry of the roll-out menu and the top toolbar: where it sits, its
// caption and tooltip, the permission it checks and what it does. A new
// window is one line here; the entries of the business pages (group 0) come
// from the page registry (pageregistry.h).
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace shopdesk {

class MainWindow;

struct NavEntry {
    static constexpr int Toolbar = -1;
    int group;          // 0..2: group of the roll-out menu; Toolbar: the top toolbar
    int index;          // item in the group, or button index on the toolbar
    QString caption;    // empty on a toolbar separator
    QString tooltip;    // may be empty
    QString permission; // empty: every user may
    std::function<void(MainWindow &)> action;

    bool isSeparator() const { return caption.isEmpty(); }
};

const QList<NavEntry> &navigationEntries();
QStringList menuGroupCaptions();
const NavEntry *findNavEntry(int group, int index);
// A badge with the caption's first character in the colour of its group.
QIcon navigationIcon(const NavEntry &entry, int size);

} // namespace shopdesk
