#include <QApplication>
#include <gtest/gtest.h>

#include "core/fenetres/ecranfenetres.h"
#include "platform/forms/execution.h"
#include "platform/vb/fuitesexternes.h"
#include "tests/support/environnement.h"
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
    const int statut = vztest::lanceLesCas();
    // The windows the run time still owns (default instances, windows kept after their unloading)
    // go while the application lives: freed later, with the run time's own state, they would read
    // as lost blocks to the leak checker of the sanitizer builds.
    forms::reinitialise();
    return statut;
}
