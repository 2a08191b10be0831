#pragma once
// What a window's boxes and lists hold, as one text: a window compares it
// with the text it had when it opened (or last saved) to know whether the
// clerk typed something that closing would throw away.
#include <QString>

class QDialog;
class QWidget;

namespace shopdesk {

// Every box, choice and list of the window itself (not of windows it
// opened), in the order they were made.
QString formState(const QWidget *form);

// Before an order form closes without saving (Esc, 关闭, the close box):
// true when nothing typed is lost, or the clerk says to throw it away (the
// question's default, 取消, keeps the window).
bool mayDiscard(QDialog *form, const QString &unchanged);

} // namespace shopdesk
