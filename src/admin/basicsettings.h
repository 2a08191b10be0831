#pragma once
// Where each field of the basic-settings window lives in version.ini. The
// window writes every field back as typed: the readers of each key convert
// it their own way.
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class Settings;

struct SettingField {
    QString control; // objectName of the field
    QString caption; // its label
    QString section;
    QString key;
};

// Page "基本设置": the fields "应用" writes always, in the order written.
const QList<SettingField> &systemFields();
// The mode and what network mode needs, written only in network mode.
const SettingField &serverNameField();
const SettingField &databaseNameField();
// The connection of network mode besides server and database; Password is
// shown masked and never written to a log.
const QList<SettingField> &networkFields();
inline const QString passwordControl = QStringLiteral("编辑框_密码");

// Page "单据设置": the document-number fields, group by group.
struct DocumentGroup {
    QString caption;
    QList<SettingField> fields; // prefix, counter (where present), date
    QString printTitleControl;  // "打印标题：" field, empty where there is none
};
const QList<DocumentGroup> &documentGroups();

// Page "打印设置": the plain fields; paper type and page-number position are combos.
const QList<SettingField> &printFields();
inline const QString printSection = QStringLiteral("打印配置");
QStringList paperTypes();
QStringList pageNumberPositions();

// The backup folder a blank [数据库] 路径 stands for: the program folder + "/databak/".
QString defaultBackupFolder(const QString &programFolder);

// Writes the values, grouped by section, each section in one replacement
// of the file; false as soon as one write fails.
bool writeSettingValues(const Settings &settings, const QList<QPair<SettingField, QString>> &values);

} // namespace shopdesk
