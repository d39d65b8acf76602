// What the entry window opens of other subsystems: F4 on its dates opens the calendar of the
// common dialogs on the date; the analytic split an account asks for after each of its lines,
// not built yet, says so plainly rather than doing nothing.

#include "company/preferences.h"
#include "entry/colonnes.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class CalendrierSaisie;

struct CasCalendrier
{
    const char* nom;
    bool champsEntete; // the journal's option EENT: the date typed in the header, not in the lines
    std::function<void(CalendrierSaisie&, frmEcri&)> place; // the focus onto the date
};

class CalendrierSaisie : public SocieteSaisieFenetres, public ::testing::WithParamInterface<CasCalendrier>
{
public:
    using SocieteSaisieFenetres::pilote;
    using SocieteSaisieFenetres::tape;
};

TEST_P(CalendrierSaisie, F4OuvreLeCalendrierSurLaDate)
{
    if (GetParam().champsEntete) {
        company::MagasinPreferences& p = company::preferences();
        p.Parametre = QStringLiteral("VT");
        p.PutPref(QStringLiteral("EENT"), QStringLiteral("O"));
        p.Parametre.clear();
    }
    QList<QVariantList> ouvertures;
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), [&](const QVariantList& a) { ouvertures << a; });
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    GetParam().place(*this, f);
    pilote->touche(forms::vbKeyF4);
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(ouvertures.size(), 1);
    EXPECT_EQ(ouvertures.at(0).at(0).toString(), f.Name());
    EXPECT_FALSE(ouvertures.at(0).at(1).toString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dates, CalendrierSaisie,
    ::testing::Values(
        CasCalendrier { "LaDateDeLEnTete", true,
            [](CalendrierSaisie& t, frmEcri& f) { t.pilote->focus(f.Saisie(frmEcri::ChampDate)); } },
        CasCalendrier { "LaCelluleDate", false,
            [](CalendrierSaisie& c, frmEcri& f) {
                c.tape(f, entry::colonne::Compte, QStringLiteral("411000"));
                for (int i = 0; i < 12 && f.grille().Curcol() != entry::colonne::Date; ++i)
                    c.pilote->touche(forms::vbKeyReturn);
                ASSERT_EQ(f.grille().Curcol(), entry::colonne::Date);
            } }),
    [](const ::testing::TestParamInfo<CasCalendrier>& i) { return std::string(i.param.nom); });

TEST_F(CalendrierSaisie, UneLigneDUnCompteARepartitionAutomatiqueDitQueLAnalytiqueNEstPasDisponible)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCana, FlSAna) VALUES ('706ANA', 'Ventes ventilées', True, True)"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, entry::colonne::Compte, QStringLiteral("706ANA"));
    tape(f, entry::colonne::Credit, QStringLiteral("100"));
    ligneSuivante(f);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Cette option n'est pas encore disponible.") });
}

} // namespace
