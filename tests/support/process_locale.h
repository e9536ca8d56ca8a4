// Switches the process locale for one scope, so that tests can show that output does not
// depend on it; says whether the locale really was set.
#pragma once
#include <clocale>
#include <string>

namespace vexotest {

class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) {
        saved_ = std::setlocale(LC_ALL, nullptr);
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool isSet() const { return set_; }

private:
    std::string saved_;
    bool set_ = false;
};

} // namespace vexotest
