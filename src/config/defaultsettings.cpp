/*
 * Builds the sections, keys and starting values of a new version.ini in memory. Only the backup
 * folder depends on the argument; the other values are fixed. Settings::defaultFileBytes() turns
 * the list into text in the same order, one header per section and one key=value line per entry,
 * and Settings::writeDefaultFile() saves it. Settings::read() later finds a value by section and
 * key name, so a name changed here must also change wherever it is read.
 */
#include "config/defaultsettings.h"

#include <QDir>

namespace shopdesk {

// Builds a new list on each call and neither reads nor writes the disk, so the backup folder is
// not created here. runDirectory is taken as given: a relative path stays relative in the file. On
// Windows "C:\shop" first becomes "C:/shop" and ends as "C:/shop/databak/".
QList<DefaultSection> defaultSections(const QString &runDirectory)
{
    // Backups go to databak/ under the run directory, written with forward
    // slashes and a trailing slash so file names can simply be appended.
    QString backupDir = QDir::fromNativeSeparators(runDirectory);
    // A drive root already ends in a slash, so "D:/" gives "D:/databak/" without a doubled one. An
    // empty runDirectory also gets the slash and gives "/databak/".
    if (!backupDir.endsWith(u'/'))
        backupDir += u'/';
    // The finished path becomes the value of 路径 in [数据库]. Code that appends a file name to it
    // relies on the trailing slash.
    backupDir += QStringLiteral("databak/");

    // A value of {} is written as "key=" and reads back as an empty string, just like a missing
    // key. The trailing true on two sections sets followsDirectly. Keys may repeat across
    // sections, as 上边距 does, but a section name must be unique, because reading stops at the first
    // match. Values must fit on one line, and blanks at their ends are lost on reading. Numbers
    // are kept as text for the reader to parse. A default added here reaches only files written
    // afterwards; read() does not fall back to this list.
    return {
        {QStringLiteral("系统配置"),
         {{QStringLiteral("标题"), QStringLiteral("澄枫电脑科技")},
          {QStringLiteral("logo"), {}},
          {QStringLiteral("Server"), QStringLiteral("1")},
          {QStringLiteral("ServerName"), QStringLiteral(".")},
          {QStringLiteral("DataBaseName"), QStringLiteral("db_Supply")},
          // Network mode: which database server to reach and how.
          {QStringLiteral("Driver"), QStringLiteral("sqlserver")},
          {QStringLiteral("Port"), {}},
          {QStringLiteral("User"), QStringLiteral("sa")},
          {QStringLiteral("Password"), {}},
          // PostgreSQL's sslmode (disable, allow, prefer, require, verify-ca,
          // verify-full); SQL Server encrypts from require on.
          {QStringLiteral("SslMode"), QStringLiteral("prefer")}}},
        {QStringLiteral("Server"),
         {{QStringLiteral("ServerName"), QStringLiteral("127.0.0.1")}, {QStringLiteral("time"), {}}},
         true},
        {QStringLiteral("数据库"), {{QStringLiteral("路径"), backupDir}}, true},
        {QStringLiteral("User1"),
         {{QStringLiteral("user"), QStringLiteral("0")},
          {QStringLiteral("xname"), QStringLiteral("1")},
          {QStringLiteral("username"), {}},
          {QStringLiteral("time"), QStringLiteral("2012年4月30日")},
          // The password a reset in the account window gives.
          {QStringLiteral("初始密码"), QStringLiteral("9047")}}},
        {QStringLiteral("库存不足"),
         {{QStringLiteral("库存不足"), QStringLiteral("3")}, {QStringLiteral("业显示"), QStringLiteral("22")}}},
        {QStringLiteral("库存预览"), {{QStringLiteral("预览"), {}}}},
        {QStringLiteral("入库单据开头"),
         {{QStringLiteral("单据开头"), QStringLiteral("LK")},
          {QStringLiteral("单据结尾"), QStringLiteral("3")},
          {QStringLiteral("单据日期"), QStringLiteral("201251")}}},
        {QStringLiteral("员工管理"),
         {{QStringLiteral("员工单据开头"), QStringLiteral("YG")},
          {QStringLiteral("员工尾号"), QStringLiteral("6")},
          {QStringLiteral("员工单据日期"), QStringLiteral("201228")}}},
        {QStringLiteral("销售管理"),
         {{QStringLiteral("销售单据开头"), QStringLiteral("XS")},
          {QStringLiteral("销售尾号"), QStringLiteral("4")},
          {QStringLiteral("销售单据日期"), QStringLiteral("2012429")}}},
        {QStringLiteral("客户管理"),
         {{QStringLiteral("客户单据开头"), QStringLiteral("KH")},
          {QStringLiteral("客户尾号"), QStringLiteral("1")},
          {QStringLiteral("客户单据日期"), QStringLiteral("2012315")},
          {QStringLiteral("单据结尾"), QStringLiteral("1")}}},
        {QStringLiteral("业务管理"),
         {{QStringLiteral("业务单据开头"), QStringLiteral("YW")},
          {QStringLiteral("业务尾号"), QStringLiteral("3")},
          {QStringLiteral("业务单据日期"), QStringLiteral("2012327")},
          {QStringLiteral("业务超时提醒"), QStringLiteral("72")}}},
        {QStringLiteral("投诉管理"),
         {{QStringLiteral("投诉单据开头"), QStringLiteral("TS")},
          {QStringLiteral("投诉尾号"), QStringLiteral("1")},
          {QStringLiteral("投诉单据日期"), QStringLiteral("2012213")}}},
        {QStringLiteral("回访管理"),
         {{QStringLiteral("回访单据开头"), QStringLiteral("HF")},
          {QStringLiteral("回访结尾"), QStringLiteral("1")},
          {QStringLiteral("回访单据日期"), QStringLiteral("2012327")}}},
        {QStringLiteral("欠款管理"),
         {{QStringLiteral("欠款单据开头"), QStringLiteral("QK")},
          {QStringLiteral("欠款结尾"), QStringLiteral("1")},
          {QStringLiteral("欠款单据日期"), QStringLiteral("2012327")}}},
        {QStringLiteral("打印配置"),
         {{QStringLiteral("表头名称"), QStringLiteral("电子电器商行")},
          {QStringLiteral("上边距"), QStringLiteral("20")},
          {QStringLiteral("左边距"), QStringLiteral("50")},
          {QStringLiteral("右边距"), QStringLiteral("20")},
          {QStringLiteral("下边距"), QStringLiteral("1000")},
          {QStringLiteral("打印份数"), QStringLiteral("1")},
          {QStringLiteral("字体大小"), QStringLiteral("29")},
          {QStringLiteral("字体高度"), QStringLiteral("44")},
          {QStringLiteral("表格高度"), QStringLiteral("50")},
          {QStringLiteral("纸张类型"), QStringLiteral("A5纸(148x210毫米)")},
          {QStringLiteral("表头顶栏"), QStringLiteral("货物发出即无法退货，如有疑问请致电：")},
          {QStringLiteral("表头货位"), QStringLiteral("澄枫电脑科技渠道部")},
          {QStringLiteral("打印页脚"), QStringLiteral("【澄枫电子电器商务系统】")},
          {QStringLiteral("打印右角"), QStringLiteral("欠款签字")},
          {QStringLiteral("页号位置"), QStringLiteral("5")}}},
        {QStringLiteral("常规打印"),
         {{QStringLiteral("上边距"), QStringLiteral("20")},
          {QStringLiteral("下边距"), QStringLiteral("20")},
          {QStringLiteral("左边距"), QStringLiteral("20")},
          {QStringLiteral("右边距"), QStringLiteral("20")},
          {QStringLiteral("打印份数"), QStringLiteral("1")}}},
        // Online services: the feedback mailbox, the time and address pages
        // and the supply platform. All deployment values, none built in.
        {QStringLiteral("在线服务"),
         {{QStringLiteral("邮件服务器"), {}},
          {QStringLiteral("邮件账号"), {}},
          {QStringLiteral("邮件密码"), {}},
          {QStringLiteral("收件人"), {}},
          {QStringLiteral("发件人"), {}},
          {QStringLiteral("时间网址"), {}},
          {QStringLiteral("IP网址"), {}},
          {QStringLiteral("平台驱动"), {}},
          {QStringLiteral("平台远程"), {}},
          {QStringLiteral("平台线路"), {}},
          {QStringLiteral("平台端口"), {}},
          {QStringLiteral("平台数据库"), QStringLiteral("Supply")},
          {QStringLiteral("平台账号"), {}},
          {QStringLiteral("平台密码"), {}},
          {QStringLiteral("客服电话"), {}},
          {QStringLiteral("官方网址"), {}}}},
        {QStringLiteral("图片预览"), {{QStringLiteral("预览"), QStringLiteral("1")}}},
    };
}

} // namespace shopdesk
