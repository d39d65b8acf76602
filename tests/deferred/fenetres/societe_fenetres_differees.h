#pragma once
// The windows of the deferred entry driven through the forms test driver: the company of the
// entry windows' tests (fiscal years 2007 and 2008, today 20/03/2008, sales journal VT with its
// suspense account 471000) with a purchase journal AC and its accounts, and the windows
// registered by name as the program registers them.

#include "core/fenetres/ecranfenetres.h"
#include "deferred/fenetres/enregistrement.h"
#include "editions/fenetres/criteresfenetre.h"
#include "grid/fenetres/frmscrollparam.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/support/fichecreee.h"

// The screen of the windows, its beeps counted.
class EcranBips : public core::EcranFenetres
{
public:
    void Bip() override { ++bips; }
    int bips = 0;
};

class SocieteFenetresDifferees : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'M')"));
        for (const char* c : { "401000", "607000", "471000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('445660', 'TVA déductible', 20)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('445710', 'TVA collectée', 20)"));
        deferred::enregistreFenetres();
        // The selection window of the criteria ("&Filtres;F6") and the grid's complement
        // ("&Compl.;F6"), as the program registers them.
        editions::enregistreFenetres();
        grid::enregistreFenetres();
    }
    void TearDown() override
    {
        for (const char* nom : { "FrmValideSimple", "FrmSimubrou", "FrmReimpute", "FrmSaisieSimple", "FrmSaisieSimpleTres", "FrmEditSimple" })
            session::RetireOuvreur(QString::fromLatin1(nom));
        SocieteSaisieFenetres::TearDown();
    }
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
    // A row of EcrSimple.
    void differee(const QString& journal, const QString& reference, const QString& date, const QString& compte, double montant,
        const QString& compteTva, double montantTva, const QString& compteHT, double montantHT, bool lien = false)
    {
        execute(QStringLiteral("INSERT INTO EcrSimple (Journal, Reference, [Date], Type, LibManu, Compte, Montant, CompteTva, "
                               "MontantTva, CompteHT, MontantHT, Devise, Lien) VALUES ('%1', '%2', #%3#, 'F', 'Facture %2', "
                               "'%4', %5, '%6', %7, '%8', %9, 'E', %10)")
                    .arg(journal, reference, date, compte)
                    .arg(montant)
                    .arg(compteTva)
                    .arg(montantTva)
                    .arg(compteHT)
                    .arg(montantHT)
                    .arg(lien ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // Presses the key that opens a list: the list window rather than its drop-down; null when
    // none opened.
    lists::frmQORListe* ouvreListe(int touche)
    {
        lists::installeListes();
        session::etatChargement().CbSeuil = 0;
        pilote->touche(touche);
        const bool ouverte = pilote->attendOuverture(QStringLiteral("frmQORListe"));
        session::etatChargement().CbSeuil = 20;
        return ouverte ? dynamic_cast<lists::frmQORListe*>(pilote->fenetre(QStringLiteral("frmQORListe")))
                       : nullptr;
    }
    // Insert in the open list of `codeListe` ("&Créer"): its card "saves" a record with `sql` and
    // gives back `code`. The codes the card was asked for.
    QStringList creeDepuisListe(const QString& codeListe, const QString& sql, const QString& code)
    {
        QStringList demandes;
        const QString fiche = QStringLiteral("frmFicheCreeeTest");
        session::EnregistreOuvreur(fiche, [](const QVariantList&) {});
        lists::EnregistreFiche(
            codeListe, [&] { return std::make_unique<FicheCreee>(demandes, fiche, sql, code); });
        pilote->touche(forms::vbKeyInsert);
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
        lists::RetireFiche(codeListe);
        session::RetireOuvreur(fiche);
        return demandes;
    }
    // The window opened by name from the menu, found among the loaded windows.
    template <class T> T& ouvre(const QString& nom, const QVariantList& arguments)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(nom, arguments));
        forms::DoEvents();
        auto* f = dynamic_cast<T*>(forms::Pilote::fenetre(nom));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
};
