/*
 * Reads a table file on a pool thread while the calling thread waits in a local event loop, then
 * turns the state of the future into an outcome. The wait has two stages: first with user input
 * held back, until the reader ends or a timer fires, and then, if the reader is still busy, behind
 * a progress dialog that can end the wait. Percentages, the cancel request and the table all
 * travel through one future, so the two threads share nothing else.
 */
#include "genprint/ui/sheetfileloader.h"

#include "common/backgroundthreads.h"
#include "common/ui/overridecursor.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPromise>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace shopdesk {
namespace {

using Loaded = std::optional<SheetTable>;

} // namespace

SheetFileLoader::SheetFileLoader()
    : reader([](const QString &filePath, const EgdFile::Progress &progress) { return EgdFile::load(filePath, progress); })
{
}

SheetFileLoader::Result SheetFileLoader::load(const QString &filePath, QWidget *parent) const
{
    const OverrideCursor busy(Qt::BusyCursor);
    QFutureWatcher<Loaded> watcher;
    QEventLoop loop;
    // Connected before the future is set, so the watcher cannot announce the end before anyone
    // listens.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // The worker holds copies only: a cancelled reading may outlive this call.
    const auto work = [read = reader, filePath](QPromise<Loaded> &promise) {
        promise.setProgressRange(0, 100);
        Loaded table = read(filePath, [&promise](int percent) {
            promise.setProgressValue(percent);
            // A cancelled future makes this return false, which the reader sees only at its next
            // progress call.
            return !promise.isCanceled();
        });
        promise.addResult(std::move(table));
    };
    QFuture<Loaded> future = QtConcurrent::run(&backgroundThreads(), work);
    watcher.setFuture(future);

    // A quick load ends before anyone sees a dialog; input waits meanwhile.
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(showAfter);
    // The loop ends on the watcher's signal; the future itself tells whether
    // that may already have gone by.
    if (!future.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!future.isFinished()) {
        QProgressDialog dialog(parent);
        dialog.setObjectName(u"加载进度"_s);
        dialog.setWindowTitle(u"常规打印"_s);
        dialog.setLabelText(u"正在加载表格文件“%1”，请稍候……"_s.arg(QFileInfo(filePath).fileName()));
        auto *cancel = new QPushButton(u"取消"_s, &dialog);
        cancel->setObjectName(u"按钮_取消"_s);
        dialog.setCancelButton(cancel);
        dialog.setWindowModality(Qt::WindowModal);
        // Without these two settings the dialog would reset and hide at 100, although the reader
        // may still be working after its last progress report.
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        dialog.setMinimumDuration(0);
        dialog.setRange(0, 100);
        dialog.setValue(watcher.progressValue());
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &dialog, &QProgressDialog::setValue);
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        dialog.show();
        // Checked again because a quit sent while the loop is not running has no effect, and the
        // dialog may already have handled events while being filled.
        if (!future.isFinished() && !dialog.wasCanceled())
            loop.exec();
        if (dialog.wasCanceled()) {
            future.cancel();
            return {Outcome::Cancelled, std::nullopt};
        }
    }
    // A reader that throws adds no result, and taking one would then be invalid.
    if (future.resultCount() == 0)
        return {Outcome::Failed, std::nullopt};
    Loaded table = future.takeResult();
    if (!table)
        return {Outcome::Failed, std::nullopt};
    return {Outcome::Loaded, std::move(table)};
}

} // namespace shopdesk
