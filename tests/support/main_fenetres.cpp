#include <QApplication>
#include <gtest/gtest.h>

#include "core/fenetres/ecranfenetres.h"
#include "tests/support/environnement.h"
#include "tests/support/fuitesexternes.h"
#include "tests/support/horloge.h"
#include "tests/support/lancement.h"

// The tests of windows: the logic reaches the screen through the windows layer, as in the
// program, and the test driver (forms::Pilote) answers its boxes.
int main(int argc, char** argv)
{
    vztest::fixeEnvironnement(argv[0]);
    // Windows under test never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::installeEcranFenetres();
    ::testing::InitGoogleTest(&argc, argv);
    vztest::installeHorlogeDeTest();
    return vztest::lanceLesCas();
}
