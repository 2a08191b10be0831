/*
 * Supplies the tables that tie each settings control to its caption and to the section and key its
 * value is stored under, and writes edited values back by those tables. A caller pairs fields from
 * the lists with their new values and hands the pairs to writeSettingValues, which makes one write
 * per section. The field tables are static, built on the first call and returned by reference, so
 * they stay valid and unchanged from then on. The choice lists and the default backup folder are
 * made anew on each call.
 */
#include "admin/basicsettings.h"

#include "config/settings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace shopdesk {

// Section and key are the names the values are stored under, so changing one cuts the field off
// from values already saved. The order counts too, since writeSettingValues keeps it for sections
// and for the keys within them.
const QList<SettingField> &systemFields()
{
    // In the order "应用" writes them.
    static const QList<SettingField> fields{
        {u"编辑框_系统名称"_s, u"系统名称："_s, u"系统配置"_s, u"标题"_s},
        {u"编辑框_导航路径"_s, u"导航图片："_s, u"系统配置"_s, u"logo"_s},
        {u"编辑框_库存不足"_s, u"库存不足："_s, u"库存不足"_s, u"库存不足"_s},
        {u"编辑框_库存业显示"_s, u"页显示数："_s, u"库存不足"_s, u"业显示"_s},
        {u"编辑框_业务超时"_s, u"业务超时："_s, u"业务管理"_s, u"业务超时提醒"_s},
        {u"编辑框_打印右角"_s, u"打印右角："_s, u"打印配置"_s, u"打印右角"_s},
        {u"编辑框_打印名称"_s, u"打印名称："_s, u"打印配置"_s, u"表头名称"_s},
        {u"编辑框_打印顶栏"_s, u"打印顶栏："_s, u"打印配置"_s, u"表头顶栏"_s},
        {u"编辑框_打印货位"_s, u"打印货位："_s, u"打印配置"_s, u"表头货位"_s},
        {u"编辑框_打印页脚"_s, u"打印页脚："_s, u"打印配置"_s, u"打印页脚"_s},
        {u"编辑框_备份路径"_s, u"备份路径："_s, u"数据库"_s, u"路径"_s},
        {u"编辑框_库存预览"_s, u"图片预览："_s, u"库存预览"_s, u"预览"_s},
    };
    return fields;
}

// Shares the section 系统配置 with databaseNameField and networkFields, so pairs from all three passed
// together end up in a single write.
const SettingField &serverNameField()
{
    static const SettingField f{u"编辑框_服务器IP"_s, u"服务器IP："_s, u"系统配置"_s, u"ServerName"_s};
    return f;
}

const SettingField &databaseNameField()
{
    static const SettingField f{u"编辑框_数据库"_s, u"库："_s, u"系统配置"_s, u"DataBaseName"_s};
    return f;
}

// The password field takes its control name from the constant passwordControl, so it can be told
// from the others by comparing with that.
const QList<SettingField> &networkFields()
{
    static const QList<SettingField> fields{
        {u"组合框_驱动"_s, u"驱动："_s, u"系统配置"_s, u"Driver"_s},
        {u"编辑框_端口"_s, u"端口："_s, u"系统配置"_s, u"Port"_s},
        {u"编辑框_用户"_s, u"用户："_s, u"系统配置"_s, u"User"_s},
        {passwordControl, u"密码："_s, u"系统配置"_s, u"Password"_s},
    };
    return fields;
}

// The key names are not uniform, so they cannot be derived from the group's name: the endings are
// kept as 单据结尾, 销售尾号 and 业务尾号. Groups without an ending have two fields and an empty last member,
// where the others name the control of their print title.
const QList<DocumentGroup> &documentGroups()
{
    const auto f = [](const QString &control, const QString &caption, const QString &section, const QString &key) {
        return SettingField{control, caption, section, key};
    };
    const QString start = u"单据开头："_s, end = u"单据结尾："_s, date = u"单据日期："_s;
    static const QList<DocumentGroup> groups{
        {u"入库单据"_s,
         {f(u"编辑框_入库单据开头"_s, start, u"入库单据开头"_s, u"单据开头"_s),
          f(u"编辑框_入库单据结尾"_s, end, u"入库单据开头"_s, u"单据结尾"_s),
          f(u"编辑框_入库单据日期"_s, date, u"入库单据开头"_s, u"单据日期"_s)},
         u"编辑框_入库打印标题"_s},
        {u"员工单据"_s,
         {f(u"编辑框_员工单据开头"_s, start, u"员工管理"_s, u"员工单据开头"_s),
          f(u"编辑框_员工单据日期"_s, date, u"员工管理"_s, u"员工单据日期"_s)},
         {}},
        {u"销售单据"_s,
         {f(u"编辑框_销售单据开头"_s, start, u"销售管理"_s, u"销售单据开头"_s),
          f(u"编辑框_销售单据结尾"_s, end, u"销售管理"_s, u"销售尾号"_s),
          f(u"编辑框_销售单据日期"_s, date, u"销售管理"_s, u"销售单据日期"_s)},
         u"编辑框_销售打印标题"_s},
        {u"客户单据"_s,
         {f(u"编辑框_客户单据开头"_s, start, u"客户管理"_s, u"客户单据开头"_s),
          f(u"编辑框_客户单据日期"_s, date, u"客户管理"_s, u"客户单据日期"_s)},
         {}},
        {u"业务单据"_s,
         {f(u"编辑框_业务单据开头"_s, start, u"业务管理"_s, u"业务单据开头"_s),
          f(u"编辑框_业务单据结尾"_s, end, u"业务管理"_s, u"业务尾号"_s),
          f(u"编辑框_业务单据日期"_s, date, u"业务管理"_s, u"业务单据日期"_s)},
         u"编辑框_业务打印标题"_s},
        {u"投诉单据"_s,
         {f(u"编辑框_投诉单据开头"_s, start, u"投诉管理"_s, u"投诉单据开头"_s),
          f(u"编辑框_投诉单据日期"_s, date, u"投诉管理"_s, u"投诉单据日期"_s)},
         {}},
        {u"回访单据"_s,
         {f(u"编辑框_回访单据开头"_s, start, u"回访管理"_s, u"回访单据开头"_s),
          f(u"编辑框_回访单据日期"_s, date, u"回访管理"_s, u"回访单据日期"_s)},
         {}},
    };
    return groups;
}

// All these fields lie in printSection, so saving them together takes one write.
const QList<SettingField> &printFields()
{
    static const QList<SettingField> fields{
        {u"编辑框_上边距"_s, u"上边距："_s, printSection, u"上边距"_s},
        {u"编辑框_左边距"_s, u"左边距："_s, printSection, u"左边距"_s},
        {u"编辑框_右边距"_s, u"右边距："_s, printSection, u"右边距"_s},
        {u"编辑框_下边距"_s, u"下边距："_s, printSection, u"下边距"_s},
        {u"编辑框_打印份数"_s, u"份数："_s, printSection, u"打印份数"_s},
        {u"编辑框_字体大小"_s, u"字体大小："_s, printSection, u"字体大小"_s},
        {u"编辑框_字体高度"_s, u"字体高度："_s, printSection, u"字体高度"_s},
        {u"编辑框_表格高度"_s, u"表格高度："_s, printSection, u"表格高度"_s},
    };
    return fields;
}

QStringList paperTypes()
{
    return {u"默认纸"_s,           u"A3纸(297x420毫米)"_s,      u"A4纸(210x297毫米)"_s,    u"A5纸(148x210毫米)"_s,
            u"B4纸(250x354毫米)"_s, u"B5纸(182x257毫米)"_s,      u"四开(215x275毫米)"_s,    u"十六开(146x215毫米)"_s,
            u"三十二开(97x151毫米)"_s, u"信纸(216x279毫米)"_s,   u"法律用纸(216x355毫米)"_s, u"行政用纸(184x266毫米)"_s,
            u"声明(140x216毫米)"_s, u"小报(279x432毫米)"_s,      u"笔记(216x279毫米)"_s,    u"帐本(432x279毫米)"_s,
            u"对开纸(216x330毫米)"_s};
}

// No number comes first, then the three places at the top and the three at the bottom, each from
// left to right; index 5 is 下中页号.
QStringList pageNumberPositions()
{
    return {u"无页号"_s, u"上左页号"_s, u"上中页号"_s, u"上右页号"_s, u"下左页号"_s, u"下中页号"_s, u"下右页号"_s};
}

QString defaultBackupFolder(const QString &programFolder)
{
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + u"databak/"_s;
}

// An empty list writes nothing and returns true. A field given twice is passed on twice, in the
// order given.
bool writeSettingValues(const Settings &settings, const QList<QPair<SettingField, QString>> &values)
{
    // Sections in the order first met, keys in their order within each.
    QStringList sections;
    // With 标题, 业显示 and logo given in that order, 系统配置 is written first with 标题 and logo, then 库存不足
    // with 业显示.
    for (const auto &[field, value] : values) {
        if (!sections.contains(field.section))
            sections << field.section;
    }
    for (const QString &section : sections) {
        QList<QPair<QString, QString>> keys;
        for (const auto &[field, value] : values) {
            if (field.section == section)
                keys.append({field.key, value});
        }
        // The first failure ends the work: later sections are not tried, and writes already made
        // are not taken back, so false can mean that part of the values was saved.
        if (!settings.write(section, keys))
            return false;
    }
    return true;
}

} // namespace shopdesk
