#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/environnement.h"

int main(int argc, char** argv)
{
    vztest::fixeEnvironnement(argv[0]);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
