#pragma once
// A window of the test shown through the forms test driver, for each test of a suite; no
// event procedure may leave an error untrapped.

#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/exports.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/support/popup.h"
#include <memory>

template <class F> class FenetreSousTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qorctl::reinitialiseEtat();
        pilote = std::make_unique<forms::Pilote>();
        f = &forms::Instance<F>();
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty());
        pilote.reset();
    }

    std::unique_ptr<forms::Pilote> pilote;
    F* f = nullptr;
};

using vztest::touchesDansPopup;
