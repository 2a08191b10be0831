#include "startup/ui/dataimportprompt.h"

#include "common/messages.h"
#include "common/ui/overridecursor.h"
#include "startup/dataimport.h"
#include "transfer/shopdata.h"
#include "users/session.h"

#include <QDir>

namespace shopdesk {

using namespace Qt::StringLiterals;

bool promptDataImport(Session &session, QWidget *parent)
{
    const QString title = u"导入旧数据"_s;
    if (!session.isAdministrator()) {
        Messages::show(u"只有管理员才可以导入数据！"_s, u"NO"_s, MsgIcon::Warning, parent);
        return false;
    }
    const QString file = Messages::openFileName(u"选择旧版数据文件"_s, session.runDirectory(),
                                                u"数据文件 (*.db *.mdb)"_s, parent);
    if (file.isEmpty())
        return false;
    QString keep;
    bool failed = false;
    const QString holding = tableWithShopData(session.db, &failed);
    if (!holding.isEmpty()) {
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
    ImportOutcome outcome;
    {
        const OverrideCursor busy;
        outcome = importDataFile(file, session.db, keep);
    }
    if (!outcome.ok) {
        Messages::show(u"导入失败：%1"_s.arg(outcome.error), title, MsgIcon::Warning, parent);
        return false;
    }
    Messages::show(u"导入完成：\n"_s + importReportText(outcome.copy), title, MsgIcon::Information, parent);
    return true;
}

} // namespace shopdesk
