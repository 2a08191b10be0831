#pragma once
// "导入旧数据": asks for the Windows installation's data file, asks again
// before data already here is replaced (a copy goes to databak/ first),
// imports and says per table what came in.
class QWidget;

namespace shopdesk {

struct Session;

// True when something was imported (the pages then read again).
bool promptDataImport(Session &session, QWidget *parent);

} // namespace shopdesk
