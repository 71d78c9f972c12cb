#pragma once
// Sets the installation-root variables for one test and restores them afterwards.
#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentGuard {
 public:
  EnvironmentGuard() : test_(read("TALVEKTEST")), main_(read("TALVEK")) {}
  ~EnvironmentGuard() {
    restore("TALVEKTEST", test_);
    restore("TALVEK", main_);
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  // nullopt unsets the variable. (On Windows the C runtime's copy and the process's
  // environment change together; an empty value would unset it there.)
  static void set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
#endif
  }

 private:
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) { set(name, value); }
  std::optional<std::string> test_, main_;
};
