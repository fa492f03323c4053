// A part of a test run in a child process that may end at any instant, as a crash ends a
// program.  The test program starts itself again for the running test alone, with the
// child's task in TAIYI_TEST_CHILD; the test begins by asking ChildTask(), which is set only
// in that child, and does the task instead of the test.  The same on every system.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"

namespace taiyi::test {

inline constexpr char kChildTaskVariable[] = "TAIYI_TEST_CHILD";

// The task this process was started for as a child; empty in the test program itself.
inline std::string ChildTask() {
  return EnvironmentVariable(kChildTaskVariable);
}

// Runs the running test again in a child process with the task; its exit code.
inline int RunTestChild(const std::string& task) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      "--gtest_filter=" + std::string(test->test_suite_name()) + "." + test->name();
  return RunProcess(ExecutablePath(), {filter}, {std::string(kChildTaskVariable) + "=" + task})
      .code;
}

}  // namespace taiyi::test
