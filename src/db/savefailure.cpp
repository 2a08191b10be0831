/*
 * Chooses the message for a failed save, with a lost connection taking precedence over other
 * causes.
 */
#include "db/savefailure.h"

#include "db/dbconnection.h"

namespace shopdesk {

QString saveFailureText(const DbConnection &db, const QString &usual)
{
    return db.connectionLost() ? QStringLiteral("无法连接数据库服务器，没有保存！请检查网络，稍后再试。")
                               : db.failureText(usual);
}

} // namespace shopdesk
