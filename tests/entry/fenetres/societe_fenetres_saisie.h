#pragma once
// The entry window driven through the forms test driver: the company SOC1 of the record cards'
// tests with fiscal years 01/01/2007 to 31/12/2008, today 20/03/2008, journals VT (sales,
// numbered "A", last reference FA0099), BQ (bank) and OD (manual numbering), and the window
// registered by name as the program registers it.

#include "core/etat.h"
#include "entry/fenetres/frmecri.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "server/serveur.h"
#include "shell/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

class SocieteSaisieFenetres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        server::reinitialiseServeur();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, NumPiece, CmptAtt) "
                               "VALUES ('VT', 'Ventes', 'V', 'A', 'FA0099', '471000')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) "
                               "VALUES ('OD', 'Opérations diverses', 'D', 'M', #01/31/2008#)"));
        entry::enregistreFenetres();
    }
    void TearDown() override
    {
        shell::RetireOuvreur(QStringLiteral("frmEcri"));
        server::reinitialiseServeur();
        SocieteFenetres::TearDown();
    }

    // The entry window opened from the menu, as the daily-work menu opens it.
    entry::frmEcri& ouvre()
    {
        EXPECT_TRUE(shell::OuvreFenetreParNom(QStringLiteral("frmEcri")));
        forms::DoEvents();
        auto* f = dynamic_cast<entry::frmEcri*>(forms::Screen::ActiveForm());
        if (!f) throw std::runtime_error("frmEcri is not the active window");
        return *f;
    }
    void entete(long piece, int etat, bool report, const QString& declaration)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat, FlReport, DeclarationTVA, "
                               "LibPiece) VALUES (%1, 'VT', #03/05/2008#, 'E', %2, %3, '%4', 'Facture Dupont')")
                    .arg(piece)
                    .arg(etat)
                    .arg(report ? QStringLiteral("True") : QStringLiteral("False"), declaration));
    }
};
