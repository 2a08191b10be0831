#pragma once
// "链接服务器中....": the user picks a route and the platform connection opens.
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;

namespace shopdesk {

class ConnectWindow : public QDialog {
    Q_OBJECT
public:
    // connect opens the platform over the named route; false when it fails.
    ConnectWindow(const QStringList &routes, std::function<bool(const QString &route)> connect,
                  QWidget *parent = nullptr);

    static QString promptText() { return QStringLiteral("请选择线路......"); }

    // Connects over the route; on success the window is accepted.
    void chooseRoute(const QString &route);

private:
    std::function<bool(const QString &)> connect_;
    QComboBox *routes_ = nullptr;
    QLabel *state_ = nullptr;
};

} // namespace shopdesk
