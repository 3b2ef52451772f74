// The loader calls a module's entry only when the module was built with this
// build's interfaces; it loads a module once, and says once, in one line that
// names the module's file, why it refuses one.

#include "platform/engine/module_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestEntry = ModuleEntry<int()>;

TestEntry Module(const char* file)
{
    return TestEntry(file, "lirvan_test_entry", "the test module", LIRVAN_LOADER_TEST_MODULES);
}

// What a thread's answer starts as: not null, so that an answer not given shows.
int NotAnswered() { return 0; }

} // namespace

TEST(ModuleLoader, LoadsAModuleOfThisBuildOnceAndSaysNothing)
{
    TestEntry module = Module("current.so");
    testing::internal::CaptureStderr();
    int (*const entry)() = module.Get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 42);
    EXPECT_EQ(module.Get(), entry);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ModuleLoader, RefusesAModuleOfOtherInterfacesOnceWithOneLineThatSaysWhy)
{
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"stale.so", "built with other interfaces"},
        // A module of a build from before the version was exported.
        {"unversioned.so", "lirvan_module_version"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.file);
        TestEntry module = Module(refused.file);
        testing::internal::CaptureStderr();
        // Asked by several threads at once, and again later.
        std::vector<std::thread> askers;
        std::vector<int (*)()> answers(4, &NotAnswered);
        for (auto& answer : answers) askers.emplace_back([&] { answer = module.Get(); });
        for (std::thread& asker : askers) asker.join();
        EXPECT_EQ(module.Get(), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(
            std::all_of(answers.begin(), answers.end(), [](auto answer) { return answer == nullptr; }));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(std::string(LIRVAN_LOADER_TEST_MODULES "/") + refused.file), std::string::npos)
            << said;
        EXPECT_NE(said.find(refused.why), std::string::npos) << said;
    }
}
