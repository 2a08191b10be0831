// shopdesk-bench GROUP [--rows N | --scale S]: runs one group of
// measurements, at its full size, at S times it, or at N rows of its own.
#include <QApplication>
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
int runUiBench(int rows);
int runFailoverBench(int rows);
}

namespace {

// What a group needs of the application: printing needs fonts and a paint
// engine, the main window widgets.
enum class Needs { Core, Painting, Widgets };

struct Group {
    std::function<int(int)> run;
    int fullRows; // the rows of its full size
    Needs needs = Needs::Core;
};

// The value after the option, or 0 when it is missing or no number.
int optionValue(int argc, char **argv, const char *option)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], option) == 0)
            return QByteArray(argv[i + 1]).toInt();
    }
    return 0;
}

bool hasOption(int argc, char **argv, const char *option)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], option) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace shopdesk::bench;
    const std::map<QString, Group> groups{
        {QStringLiteral("records"), {runRecordsBench, 100000}},
        {QStringLiteral("inventory"), {runInventoryBench, 100000}},
        {QStringLiteral("customers"), {runCustomersBench, 100000}},
        {QStringLiteral("picker"), {runPickerBench, 100000}},
        {QStringLiteral("service"), {runServiceBench, 100000}},
        {QStringLiteral("print"), {runPrintBench, 1000, Needs::Painting}},
        {QStringLiteral("sales"), {runSalesBench, 100000}},
        {QStringLiteral("settle"), {runSettleBench, 100000}},
        {QStringLiteral("finance"), {runFinanceBench, 100000}},
        {QStringLiteral("search"), {runSearchBench, 100000}},
        {QStringLiteral("ui"), {runUiBench, 100000, Needs::Widgets}},
        {QStringLiteral("copies"), {runCopiesBench, 100000}},
        {QStringLiteral("exit"), {runExitBench, 100000, Needs::Widgets}},
        {QStringLiteral("scan"), {runScanBench, 100000}},
        {QStringLiteral("failover"), {runFailoverBench, 10000}},
    };
    const auto group = argc > 1 ? groups.find(QString::fromLocal8Bit(argv[1])) : groups.end();
    const int scale = hasOption(argc, argv, "--scale") ? optionValue(argc, argv, "--scale") : 1;
    const int rows = hasOption(argc, argv, "--rows") ? optionValue(argc, argv, "--rows")
                                                     : (group == groups.end() ? 0 : group->second.fullRows * scale);
    if (group == groups.end() || rows <= 0 || scale <= 0) {
        std::fprintf(stderr, "usage: shopdesk-bench GROUP [--rows N | --scale S]\ngroups:");
        for (const auto &g : groups)
            std::fprintf(stderr, " %s", qPrintable(g.first));
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The main window opens offscreen unless a platform is named.
    if (group->second.needs == Needs::Widgets && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application;
    switch (group->second.needs) {
    case Needs::Core: application = std::make_unique<QCoreApplication>(argc, argv); break;
    case Needs::Painting: application = std::make_unique<QGuiApplication>(argc, argv); break;
    case Needs::Widgets: application = std::make_unique<QApplication>(argc, argv); break;
    }
    return group->second.run(rows);
}
