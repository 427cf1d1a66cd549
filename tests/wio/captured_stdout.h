#pragma once

// A file of its own (per test and process) that a death test's child sends stdout to, and
// what the child wrote there.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

class CapturedStdout {
 public:
  explicit CapturedStdout(const std::string& prefix)
      : path_(::testing::TempDir() + prefix +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
              std::to_string(getpid()) + ".txt") {
    std::remove(path_.c_str());
  }
  ~CapturedStdout() { std::remove(path_.c_str()); }
  // In the child: stdout goes to the file from here on.
  bool Redirect() const { return std::freopen(path_.c_str(), "w", stdout) != nullptr; }
  // In the parent, after the child ended.
  std::string Printed() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};
