// Small helpers of tests that hand settings to a module through the
// environment and read back what it wrote: both builds' C runtime keeps its
// own copy of a setting, so nothing is left for the leak checker.
#pragma once

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

inline void lur_test_set_environment(const char *name, const std::string &value)
{
#if defined(_WIN32)
    _putenv((std::string(name) + "=" + value).c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// The whole content of a file; empty when it cannot be read.
inline std::string lur_test_file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
