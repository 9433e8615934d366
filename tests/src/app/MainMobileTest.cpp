/*
 * Hands exception pointers straight to the uncaught error handler and compares the logger's count
 * of error lines before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/MainMobile.h"
#include "core/logger/LogLevel.h"
#include "core/logger/Logger.h"

using game::MainMobile;

TEST(MainMobile, OnlyErrorObjectsAreReportedAndLogged) {
    auto errorsLogged = [] {
        std::size_t n = 0;
        for (const std::string& line : game::Logger::instance().lastLogs(1000, game::LogLevel::ERROR))
            if (line.find("ERROR") != std::string::npos) ++n;
        return n;
    };
    // The logger is shared by the whole process, so the checks compare against this count and not
    // against zero.
    const std::size_t before = errorsLogged();
    MainMobile::uncaughtErrorHandler(std::make_exception_ptr(42));
    MainMobile::uncaughtErrorHandler(std::make_exception_ptr(std::string("text")));
    EXPECT_EQ(errorsLogged(), before) << "thrown values that are not errors are ignored";
    MainMobile::uncaughtErrorHandler(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(errorsLogged(), before + 1);
}
