#pragma once
// Registration of Qt Test classes so that one executable can run every test
// class of a folder. Put SHOPDESK_TEST(ClassName) after the class.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace shopdesk::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

struct RegisteredTest {
    const char *name;
    TestFactory make;
};

std::vector<RegisteredTest> &registeredTests();

struct TestRegistrar {
    TestRegistrar(const char *name, TestFactory make) { registeredTests().push_back({name, std::move(make)}); }
};

} // namespace shopdesk::test

#define SHOPDESK_TEST(Class)                                                                         \
    static const shopdesk::test::TestRegistrar registrar_##Class(#Class, [] {                        \
        return std::unique_ptr<QObject>(new Class);                                                  \
    });
