// Binding the TIQ functions by name: a module that is missing, or one that
// lacks the entry points, fails with a message that names them.
#include <gtest/gtest.h>
#include <string>
#include "TiqToolApi.h"

namespace {

TEST(TiqToolBind, MissingModuleNamesTheFileAndTheError)
{
    TiqToolApi api;
    std::string error;
    EXPECT_FALSE(tiqtool_bind(&api, "tiqtool-no-such-module.dll", &error));
    EXPECT_EQ(error, "cannot load tiqtool-no-such-module.dll (error 126)");
    EXPECT_EQ(api.module, nullptr);
}

// kernel32 is loaded by every program and has none of the functions: each
// is listed, and nothing stays bound.
TEST(TiqToolBind, ModuleWithoutTheEntryPointsListsEveryOne)
{
    TiqToolApi api;
    std::string error;
    EXPECT_FALSE(tiqtool_bind(&api, "kernel32.dll", &error));
    EXPECT_EQ(error.find("kernel32.dll lacks the entry points TIQInit, TIQUnInit, "), 0u) << error;
    EXPECT_NE(error.find(", TIQGetCharSet (error 127)"), std::string::npos) << error;
    EXPECT_EQ(api.module, nullptr);
    EXPECT_EQ(api.TIQInit, nullptr);
    EXPECT_EQ(api.TIQGetCharSet, nullptr);
}

}  // namespace
