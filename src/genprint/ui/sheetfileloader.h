#pragma once
// Reading a table file for the general printing window on a worker thread,
// so that the window keeps painting however large the file is. When the
// reading takes a moment, the progress dialog "加载进度" shows with a cancel
// button; until then clicks and keys wait, so nothing acts on a file half
// chosen. The table is handed over only once the whole file was read and
// checked.
#include "genprint/egdfile.h"

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace shopdesk {

class SheetFileLoader {
public:
    enum class Outcome { Loaded, Failed, Cancelled };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::optional<SheetTable> table; // only when loaded
    };
    using Reader = std::function<std::optional<SheetTable>(const QString &filePath, const EgdFile::Progress &progress)>;

    SheetFileLoader();

    // Runs on the worker thread: EgdFile::load; tests replace it.
    Reader reader;
    // How long a load runs before its progress dialog shows.
    std::chrono::milliseconds showAfter{400};

    // Waits for the file with the busy cursor, the dialog over parent. A
    // cancelled reading goes on by itself and its table is dropped.
    Result load(const QString &filePath, QWidget *parent) const;
};

} // namespace shopdesk
