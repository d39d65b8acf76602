#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/vb/fuitesexternes.h"
#include "tests/support/environnement.h"
#include "tests/support/horloge.h"
#include "tests/support/lancement.h"

int main(int argc, char** argv)
{
    vztest::fixeEnvironnement(argv[0]);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vztest::installeHorlogeDeTest();
    return vztest::lanceLesCas();
}
