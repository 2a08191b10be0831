#pragma once
// Qt's own file dialog as the program shows it: its sizes and dates in the
// default locale (Qt's file model writes them in the system's, "6 bytes",
// "4 Jan 2027 22:21:35" on a machine without a Chinese locale), folders
// called 文件夹 (Qt's translation leaves that word out), and columns as wide
// as their texts.
#include <QFileDialog>

namespace shopdesk {

// A file to open (AcceptOpen, an existing file) or to save to (AcceptSave,
// asking before it replaces one); "" when the clerk cancels. path: the folder
// shown, or a file in it that is proposed.
QString runFileDialog(QWidget *owner, const QString &title, const QString &path, const QString &qtFilter,
                      QFileDialog::AcceptMode mode);

} // namespace shopdesk
