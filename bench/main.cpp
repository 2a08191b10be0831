// shopdesk-bench GROUP [--rows N]: runs one group of measurements.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>

namespace shopdesk::bench {
int runRecordsBench(int rows);
int runInventoryBench(int rows);
int runCustomersBench(int rows);
int runPickerBench(int rows);
int runSalesBench(int rows);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::map<QString, std::function<int(int)>> groups{
        {QStringLiteral("records"), shopdesk::bench::runRecordsBench},
        {QStringLiteral("inventory"), shopdesk::bench::runInventoryBench},
        {QStringLiteral("customers"), shopdesk::bench::runCustomersBench},
        {QStringLiteral("picker"), shopdesk::bench::runPickerBench},
        {QStringLiteral("sales"), shopdesk::bench::runSalesBench},
    };
    const QStringList args = app.arguments().mid(1);
    int rows = 100000;
    const qsizetype rowsAt = args.indexOf(QStringLiteral("--rows"));
    if (rowsAt >= 0 && rowsAt + 1 < args.size())
        rows = args[rowsAt + 1].toInt();
    const auto group = args.isEmpty() ? groups.end() : groups.find(args.first());
    if (group == groups.end() || rows <= 0) {
        std::fprintf(stderr, "usage: shopdesk-bench GROUP [--rows N]\ngroups:");
        for (const auto &g : groups)
            std::fprintf(stderr, " %s", qPrintable(g.first));
        std::fprintf(stderr, "\n");
        return 2;
    }
    return group->second(rows);
}
