// Fixture of the analysis tests: the run's units on files of a private folder and the
// small beam of analysis_beam.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "analysis_beam.h"
#include "messages.h"
#include "system.h"

namespace analysistest {

class AnalysisTest : public ::testing::Test, public BeamBuilder {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        char tmpl[] = "/tmp/analysis_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(open_analysis_units(dir));
        reset();
    }

    void TearDown() override
    {
        close_analysis_units();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs f and returns the stop message, or "" when no stop happened.
    static std::string stop_message(const std::function<void()>& f)
    {
        sys::MessageCapture capture;
        try {
            f();
        } catch (const CalcStop& stop) {
            return stop.message.empty() ? std::string("(stop)") : stop.message;
        }
        return "";
    }
};

}  // namespace analysistest
