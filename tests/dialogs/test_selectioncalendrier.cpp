/*
 * Checks the dates behind a calendar window: ouvre sets the selection, the cursor and the month
 * shown, touche moves the cursor by key, and deplacement and allerA change the month shown. The
 * grid functions place days in rows of seven cells that begin on Monday.
 */
#include "dialogs/selectioncalendrier.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {
QDate j(int jour, int mois, int annee) { return QDate(annee, mois, jour); }
} // namespace

TEST(SelectionCalendrier, OuvertureSurAujourdhuiOuSurLesChampsRemisDansLOrdre)
{
    SelectionCalendrier s;
    // Two invalid dates stand for empty fields: the third date, today, then serves as both ends.
    s.ouvre(QDate(), QDate(), j(15, 3, 2008));
    EXPECT_EQ(s.debut(), j(15, 3, 2008));
    EXPECT_EQ(s.fin(), j(15, 3, 2008));
    EXPECT_EQ(s.mois(), 3);
    s.ouvre(j(20, 5, 2008), j(2, 5, 2008), j(15, 3, 2008));
    EXPECT_EQ(s.debut(), j(2, 5, 2008));
    EXPECT_EQ(s.fin(), j(20, 5, 2008));
    EXPECT_EQ(s.curseur(), j(20, 5, 2008));
}

TEST(SelectionCalendrier, ToucheDeDeplacement)
{
    struct Cas
    {
        QDate depart;
        int cle;
        bool ctrl;
        QDate arrivee; // invalid: refused with a beep
    };
    // PageDown keeps the day when it can: 31 January gives 29 February 2008, or 28 in 2009. With
    // Ctrl it moves a year. Up and Down stay inside the month: 5 March less 7 days falls in
    // February and is refused, while Ctrl goes to the 1st or the 31st. Home and End go to the
    // Monday and the Sunday, cut at the ends of the month. Nothing goes before January 1930 or
    // after December 2029.
    const Cas cas[] = {
        { j(31, 1, 2008), Qt::Key_Right, false, j(1, 2, 2008) },
        { j(1, 3, 2008), Qt::Key_Left, false, j(29, 2, 2008) },
        { j(31, 1, 2008), Qt::Key_PageDown, false, j(29, 2, 2008) },
        { j(31, 1, 2009), Qt::Key_PageDown, false, j(28, 2, 2009) },
        { j(29, 2, 2008), Qt::Key_PageDown, true, j(28, 2, 2009) },
        { j(15, 1, 1930), Qt::Key_PageUp, false, QDate() },
        { j(31, 12, 2029), Qt::Key_Right, false, QDate() },
        // March 2008 begins on a Saturday: its first row holds the 1st and the 2nd.
        { j(2, 3, 2008), Qt::Key_Up, false, QDate() },
        { j(2, 3, 2008), Qt::Key_Up, true, QDate() },
        { j(5, 3, 2008), Qt::Key_Up, false, QDate() }, // an empty cell
        { j(5, 3, 2008), Qt::Key_Up, true, j(1, 3, 2008) },
        { j(12, 3, 2008), Qt::Key_Up, false, j(5, 3, 2008) },
        { j(31, 3, 2008), Qt::Key_Down, false, QDate() },
        { j(26, 3, 2008), Qt::Key_Down, true, j(31, 3, 2008) },
        { j(12, 3, 2008), Qt::Key_Home, false, j(10, 3, 2008) },
        { j(12, 3, 2008), Qt::Key_End, false, j(16, 3, 2008) },
        { j(2, 3, 2008), Qt::Key_Home, false, j(1, 3, 2008) },
        { j(31, 3, 2008), Qt::Key_End, false, j(31, 3, 2008) },
        { j(12, 3, 2008), Qt::Key_End, true, j(31, 3, 2008) },
    };
    for (const Cas& c : cas) {
        SelectionCalendrier s;
        s.ouvre(c.depart, c.depart, c.depart);
        const bool ok = s.touche(c.cle, false, c.ctrl);
        EXPECT_EQ(ok, c.arrivee.isValid()) << c.depart.toString().toStdString() << " " << c.cle;
        // A refused key must leave the cursor where it was.
        EXPECT_EQ(s.curseur(), c.arrivee.isValid() ? c.arrivee : c.depart) << c.depart.toString().toStdString() << " " << c.cle;
    }
}

TEST(SelectionCalendrier, MajusculeEtendLaSelection)
{
    SelectionCalendrier s;
    s.ouvre(j(10, 3, 2008), j(10, 3, 2008), j(15, 3, 2008));
    // The 10th stays as anchor while the cursor goes to the 11th, then a week down to the 18th.
    s.touche(Qt::Key_Right, true, false);
    s.touche(Qt::Key_Down, true, false);
    EXPECT_EQ(s.debut(), j(10, 3, 2008));
    EXPECT_EQ(s.fin(), j(18, 3, 2008));
    EXPECT_TRUE(s.selectionne(j(14, 3, 2008)));
    // Backwards past the anchor: the first date stays the earlier.
    s.touche(Qt::Key_PageUp, true, false);
    EXPECT_EQ(s.premiere(), j(18, 2, 2008));
    EXPECT_EQ(s.derniere(), j(10, 3, 2008));
    // A plain move collapses it.
    s.touche(Qt::Key_Left, false, false);
    EXPECT_TRUE(s.unJour());
}

TEST(SelectionCalendrier, UnePeriodeSurTroisMoisSelectionneToutFevrier)
{
    SelectionCalendrier s;
    s.ouvre(j(15, 1, 2008), j(10, 3, 2008), j(15, 3, 2008));
    // Only the month shown changes; February 2008 has 29 days, all inside the period.
    s.allerA(j(1, 2, 2008));
    for (int jour = 1; jour <= 29; ++jour) EXPECT_TRUE(s.selectionne(j(jour, 2, 2008))) << jour;
    EXPECT_EQ(s.debut(), j(15, 1, 2008));
}

TEST(SelectionCalendrier, LesBoutonsNeDeplacentQueLAffichageDUnePeriode)
{
    SelectionCalendrier s;
    s.ouvre(j(1, 3, 2008), j(5, 3, 2008), j(15, 3, 2008));
    EXPECT_TRUE(s.deplacement(1, false));
    EXPECT_EQ(s.mois(), 4);
    EXPECT_EQ(s.fin(), j(5, 3, 2008));
    // A key after browsing starts again from Fin's month.
    s.touche(Qt::Key_Right, false, false);
    EXPECT_EQ(s.curseur(), j(6, 3, 2008));
    // One day selected follows the buttons.
    EXPECT_TRUE(s.deplacement(3, false));
    EXPECT_EQ(s.debut(), j(6, 3, 2009));
}

TEST(SelectionCalendrier, GrilleDuMois)
{
    SelectionCalendrier s;
    // February 2010 begins on a Monday and has 28 days: exactly four rows.
    s.ouvre(j(10, 2, 2010), QDate(), j(10, 2, 2010));
    EXPECT_EQ(s.indexPremier(), 0);
    EXPECT_EQ(s.rangees(), 4);
    // August 2010 begins on a Sunday, so six cells come before the 1st. 6 + 31 = 37 cells need six
    // rows, the 31st is in cell 6 + 30 = 36, and cell 0 goes back six days to 26 July.
    s.allerA(j(1, 8, 2010));
    EXPECT_EQ(s.indexPremier(), 6);
    EXPECT_EQ(s.rangees(), 6);
    EXPECT_EQ(s.jourCase(0), j(26, 7, 2010));
    EXPECT_EQ(s.caseDe(j(31, 8, 2010)), 36);
}
