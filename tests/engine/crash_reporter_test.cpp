// Crash reports: a fatal signal or an uncaught exception leaves one report with its cause and a
// backtrace, and the process still dies the way it would have.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backends/analytics/crash_reporter.h"

namespace fs = std::filesystem;

namespace {

class CrashReports : public ::testing::Test {
  protected:
    CrashReports() : dir_(fs::temp_directory_path() / ("offroad-crashes-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
    }
    ~CrashReports() override { fs::remove_all(dir_); }

    /// The text of every report written, oldest name first.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        if (!fs::exists(dir_)) return out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::ifstream in(entry.path());
            std::ostringstream s;
            s << in.rdbuf();
            out.push_back(s.str());
        }
        return out;
    }

    fs::path dir_;
};


} // namespace

TEST_F(CrashReports, FatalSignalWritesOneReportAndStillKills) {
    EXPECT_EXIT(
        {
            analytics::CrashReporter reporter(dir_);
            reporter.set_report_uncaught_exceptions_as_fatal(true);
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    const auto written = reports();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written[0].find("time: "), std::string::npos);
    EXPECT_NE(written[0].find("signal: SIGSEGV (11)"), std::string::npos) << written[0];
    EXPECT_NE(written[0].find("backtrace:\n"), std::string::npos);
    EXPECT_GT(written[0].size(), written[0].find("backtrace:\n") + 12) << "the backtrace has frames";
}

TEST_F(CrashReports, UncaughtExceptionWritesItsTextOnce) {
    EXPECT_EXIT(
        {
            analytics::CrashReporter reporter(dir_);
            reporter.set_report_uncaught_exceptions_as_fatal(true);
            // An exception that leaves a thread is uncaught: the runtime terminates.
            std::thread([] { throw std::runtime_error("the axle broke"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "");
    const auto written = reports();
    ASSERT_EQ(written.size(), 1u) << "the abort after the report writes no second one";
    EXPECT_NE(written[0].find("exception: uncaught exception: the axle broke"), std::string::npos) << written[0];
}

TEST_F(CrashReports, SwitchedOffLeavesNoReport) {
    // The handlers that were there before come back (a sanitizer's own, in a sanitizer build), so
    // only the death itself is certain.
    EXPECT_DEATH(
        {
            analytics::CrashReporter reporter(dir_);
            reporter.set_report_uncaught_exceptions_as_fatal(true);
            reporter.set_report_uncaught_exceptions_as_fatal(false);
            std::raise(SIGSEGV);
        },
        "");
    EXPECT_TRUE(reports().empty());
}
