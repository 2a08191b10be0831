/*
 * Lets an administrator replace the shop's data from an older file. The prompt checks the role,
 * asks for the file and, where shop data exists, asks for consent before anything is written. The
 * import then runs on a background thread while a nested event loop keeps the window alive.
 * Progress travels back through the promise and the watcher; a cancel travels the other way
 * through an atomic flag that the worker reads at each progress step.
 */
#include "startup/ui/dataimportprompt.h"

#include "common/backgroundthreads.h"
#include "common/messages.h"
#include "startup/dataimport.h"
#include "transfer/shopdata.h"
#include "users/session.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPushButton>
#include <QtConcurrent>

#include <atomic>
#include <memory>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

const QString title = u"导入旧数据"_s;

// The import on a worker thread with a connection of its own, behind a
// window with its progress and 取消: this thread stays free meanwhile.
ImportOutcome importOffThread(Session &session, const QString &file, const QString &keep, QWidget *parent)
{
    const ConnectionSource source = session.db.source();
    // The outcome is written by the worker and read here once it has
    // ended: a cancel that comes too late still shows what the import did.
    struct Shared {
        ImportOutcome outcome;
        std::atomic_bool cancelled = false;
    };
    // Owned by the worker's lambda too, so the outcome and the flag live as long as either side
    // uses them.
    const auto shared = std::make_shared<Shared>();
    QFutureWatcher<void> watcher;
    QProgressDialog progress(u"正在导入 %1 …"_s.arg(QDir::toNativeSeparators(file)), QString(), 0, 0, parent);
    progress.setObjectName(u"导入进度"_s);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    // Progress can reach its maximum before the worker has ended; with the automatic close or
    // reset the window would vanish at that point.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    auto *cancel = new QPushButton(u"取消"_s, &progress);
    cancel->setObjectName(u"按钮_取消"_s);
    progress.setCancelButton(cancel);
    // QProgressDialog hides itself at a cancel; it stays up, saying so,
    // until the worker has undone what it began.
    QObject::connect(&progress, &QProgressDialog::canceled, &watcher, [&] {
        // exchange returns the earlier value, so a second cancel, such as closing the window
        // again, does nothing.
        if (shared->cancelled.exchange(true))
            return;
        cancel->setEnabled(false);
        progress.setLabelText(u"正在取消…"_s);
        progress.show();
    });
    // Connected before setFuture, so a worker that ends at once still gets noticed and the loop
    // below quits.
    QObject::connect(&watcher, &QFutureWatcher<void>::progressRangeChanged, &progress,
                     &QProgressDialog::setRange);
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &progress,
                     &QProgressDialog::setValue);
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    progress.show();
    watcher.setFuture(QtConcurrent::run(&backgroundThreads(), [source, file, keep, shared](QPromise<void> &promise) {
        DbConnection own;
        // A Qt SQL connection may be used only in the thread that made it, so the worker opens its
        // own instead of using session.db.
        if (!own.openLike(source)) {
            shared->outcome.error = u"无法打开本系统的数据库：%1"_s.arg(own.errorText());
            return;
        }
        shared->outcome = importDataFile(file, own, keep, [&promise, &shared](int done, int total) {
            promise.setProgressRange(0, total);
            promise.setProgressValue(done);
            return !shared->cancelled;
        });
    }));
    // Returns only after the worker has finished, so the dialog and the locals its handlers refer
    // to outlive the import.
    loop.exec();
    progress.hide();
    return shared->outcome;
}

} // namespace

bool promptDataImport(Session &session, QWidget *parent)
{
    if (!session.isAdministrator()) {
        Messages::show(u"只有管理员才可以导入数据！"_s, u"NO"_s, MsgIcon::Warning, parent);
        return false;
    }
    const QString file = Messages::openFileName(u"选择旧版数据文件"_s, session.runDirectory(),
                                                u"数据文件 (*.db *.mdb)"_s, parent);
    if (file.isEmpty())
        return false;
    // Stays empty when there is no shop data to back up, and reaches the import that way.
    QString keep;
    bool failed = false;
    const QString holding = tableWithShopData(session.db, &failed);
    if (!holding.isEmpty()) {
        // Ends here before the question, so a failed look is not shown to the user as the name of
        // a table holding data.
        if (failed) {
            Messages::show(u"导入失败：无法读取当前数据库。"_s, title, MsgIcon::Warning, parent);
            return false;
        }
        keep = importKeepCopyPath(session.runDirectory());
        if (!Messages::askBeforeLoss(u"当前数据库中已有本店的数据（表 %1）。导入将替换文件中含有的各表的数据，"
                                     "原有数据先备份到 %2。确定要导入吗？"_s.arg(holding, QDir::toNativeSeparators(keep)),
                                     title, MsgIcon::Warning, parent))
            return false;
    }
    const ImportOutcome outcome = importOffThread(session, file, keep, parent);
    if (!outcome.ok) {
        Messages::show(u"导入失败：%1"_s.arg(outcome.error), title, MsgIcon::Warning, parent);
        return false;
    }
    Messages::show(u"导入完成：\n"_s + importReportText(outcome.copy), title, MsgIcon::Information, parent);
    return true;
}

} // namespace shopdesk
