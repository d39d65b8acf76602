#include <QApplication>
#include <gtest/gtest.h>

#include "platform/vb/fuitesexternes.h"
#include "tests/support/environnement.h"
#include "tests/support/horloge.h"
#include "tests/support/lancement.h"

int main(int argc, char** argv)
{
    vztest::fixeEnvironnement(argv[0]);
    // Windows under test never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vztest::installeHorlogeDeTest();
    return vztest::lanceLesCas();
}
