#pragma once
// A business page placed into the main window with setPageContent(). When
// the navigation switches to its page, the page loads itself.
#include <QString>

namespace shopdesk {

class ShellPage {
public:
    virtual ~ShellPage() = default;
    virtual void activatePage() = 0;
    // Shown for one record (the search box opened it): the page loads with
    // the record of that ID or key selected. By default it just loads.
    virtual void showRecord(qint64 id, const QString &key)
    {
        Q_UNUSED(id);
        Q_UNUSED(key);
        activatePage();
    }
};

} // namespace shopdesk
