// shopdesk-bench GROUP [--rows N]: runs one group of measurements.
#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace shopdesk::bench {
int runRecordsBench(int rows);
int runInventoryBench(int rows);
int runCustomersBench(int rows);
int runPickerBench(int rows);
int runServiceBench(int rows);
int runPrintBench(int rows);
int runSalesBench(int rows);
int runSettleBench(int rows);
int runFinanceBench(int rows);
int runSearchBench(int rows);
int runCopiesBench(int rows);
int runExitBench(int rows);
int runScanBench(int rows);
}

int main(int argc, char **argv)
{
    // Printing needs fonts and a paint engine: the "print" group runs under a
    // QGuiApplication; "exit" drives the main window (offscreen unless told).
    const bool painting = argc > 1 && qstrcmp(argv[1], "print") == 0;
    const bool windows = argc > 1 && qstrcmp(argv[1], "exit") == 0;
    if (windows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application(windows    ? new QApplication(argc, argv)
                                                        : painting ? new QGuiApplication(argc, argv)
                                                                   : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    const std::map<QString, std::function<int(int)>> groups{
        {QStringLiteral("records"), shopdesk::bench::runRecordsBench},
        {QStringLiteral("inventory"), shopdesk::bench::runInventoryBench},
        {QStringLiteral("customers"), shopdesk::bench::runCustomersBench},
        {QStringLiteral("picker"), shopdesk::bench::runPickerBench},
        {QStringLiteral("service"), shopdesk::bench::runServiceBench},
        {QStringLiteral("print"), shopdesk::bench::runPrintBench},
        {QStringLiteral("sales"), shopdesk::bench::runSalesBench},
        {QStringLiteral("settle"), shopdesk::bench::runSettleBench},
        {QStringLiteral("finance"), shopdesk::bench::runFinanceBench},
        {QStringLiteral("search"), shopdesk::bench::runSearchBench},
        {QStringLiteral("copies"), shopdesk::bench::runCopiesBench},
        {QStringLiteral("exit"), shopdesk::bench::runExitBench},
        {QStringLiteral("scan"), shopdesk::bench::runScanBench},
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
