#pragma once
// Shows a cursor over the whole program while a piece of work runs and
// restores it however the work ends.
#include <QCursor>
#include <QGuiApplication>

namespace shopdesk {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

} // namespace shopdesk
