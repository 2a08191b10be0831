#pragma once
// The contents of a fresh version.ini, in file order.
#include <QList>
#include <QString>

namespace shopdesk {

struct DefaultEntry {
    QString key;
    QString value;
};

struct DefaultSection {
    QString name;
    QList<DefaultEntry> entries;
    // No blank line before this header: the original file was laid out so,
    // and people compare their files with a fresh one.
    bool followsDirectly = false;
};

// runDirectory decides the backup folder ([数据库] 路径).
QList<DefaultSection> defaultSections(const QString &runDirectory);

} // namespace shopdesk
