#pragma once
// Runs the cases the command line selects. ctest runs the cases of a suite in one process
// (cmake/DecouvreTests.cmake) and reports the suite skipped only when this prints that every case
// run was skipped; a case skipped among others that passed leaves the suite passed.

#include <gtest/gtest.h>

#include <cstdio>

namespace vztest {

inline int lanceLesCas()
{
    const int code = RUN_ALL_TESTS();
    const auto* unite = ::testing::UnitTest::GetInstance();
    if (code == 0 && unite->test_to_run_count() > 0 && unite->skipped_test_count() == unite->test_to_run_count())
        std::printf("Tous les cas lancés ont été sautés\n");
    return code;
}

} // namespace vztest
