#pragma once
// The version.ini keys of the online services ([在线服务]); every address,
// account and password is the deployment's, empty in a fresh file.
#include <QString>

namespace shopdesk {

namespace OnlineKeys {
inline const QString section = QStringLiteral("在线服务");
inline const QString mailServer = QStringLiteral("邮件服务器");
inline const QString mailUser = QStringLiteral("邮件账号");
inline const QString mailPassword = QStringLiteral("邮件密码");
inline const QString mailRecipient = QStringLiteral("收件人");
inline const QString mailSender = QStringLiteral("发件人");
inline const QString timePage = QStringLiteral("时间网址");
inline const QString ipPage = QStringLiteral("IP网址");
inline const QString platformDriver = QStringLiteral("平台驱动");
inline const QString platformRemote = QStringLiteral("平台远程");
inline const QString platformRoutes = QStringLiteral("平台线路");
inline const QString platformPort = QStringLiteral("平台端口");
inline const QString platformDatabase = QStringLiteral("平台数据库");
inline const QString platformUser = QStringLiteral("平台账号");
inline const QString platformPassword = QStringLiteral("平台密码");
inline const QString vendorPhone = QStringLiteral("客服电话");
inline const QString vendorSite = QStringLiteral("官方网址");
} // namespace OnlineKeys

} // namespace shopdesk
