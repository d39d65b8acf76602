// The fiche display controllers over the server's record objects: the creation chain, the
// reservations from the list (two workstations), the sheet following the list, the journals'
// deletion of marked rows, the analytic posts' deletion refusing a post in use, the family
// restriction of the posts' list.

#include "accounts/affichage.h"
#include "accounts/budgets.h"
#include "accounts/proprietaires.h"
#include "lists/proprietaires.h"
#include "core/modbase.h"
#include "platform/jetsql/quote.h"
#include "server/clsana.h"
#include "server/serveur.h"
#include "session/droits.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Runs the display controllers against a real company database, with a scripted sheet in place of
// each window. An action on a list goes to the controller through agit(); for a card, the
// controller reserves the record, opens the sheet and waits in a DoEvents loop until the sheet is
// left. That call returns only then, so the steps that act on the card must be queued beforehand,
// the last one pressing BoutonQuitte. The workstation autre shares the task registry, and its
// reservations show what the controllers hold, release or are refused.
class Controleurs : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
    }
    void TearDown() override
    {
        SocieteComptes::TearDown();
    }
    // Values go through sqlTexte because some families used here contain an apostrophe, such as
    // G'1.
    void poste(const QString& code, const QString& famille = QStringLiteral("F1"))
    {
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES (%1, %2, %3)")
                    .arg(jetsql::sqlTexte(code), jetsql::sqlTexte(QStringLiteral("Poste ") + code), jetsql::sqlTexte(famille)));
    }
    void journal(const QString& code)
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', 'D')").arg(code));
    }
    QStringList postes() { return textes(QStringLiteral("SELECT Code FROM PosteAna ORDER BY Code")); }
    QStringList journaux() { return textes(QStringLiteral("SELECT Code FROM Journaux ORDER BY Code")); }
    // The numbers are those of the list's buttons as liste() declares them: 2 creates, 3 modifies,
    // 4 deletes, 5 copies. The call is made directly, as the list would make it for its owner.
    static void agit(ClsAffFiche& c, lists::Liste& l, int action)
    {
        c.FromQorListe(l, l.GetType(), action);
    }
};

TEST_F(Controleurs, CreerEtValiderRouvreLaFicheSurUnPosteVierge)
{
    FicheScript fiche;
    ouvreComme(QStringLiteral("FrmFicheAna"), fiche);
    ClsAffPosteAna c;
    auto l = liste(QStringLiteral("LPOSTANA"), QStringLiteral("PosteAna"), &c);
    // The reference is taken once and used by both steps, so it relies on the controller keeping
    // the same record object when the card reopens.
    auto& objet = static_cast<server::ClsAna&>(c.ClsDonnees());
    ecranFiches->etapes.push_back([&] {
        objet.setCode(QStringLiteral("P01"));
        objet.setNom(QStringLiteral("Atelier"));
        // The sheet's own order is kept: save first, then validate only if the save was not
        // refused.
        if (c.Maj() != server::MajRefusee) c.indexBouton(BoutonValide);
    });
    ecranFiches->etapes.push_back([&] {
        EXPECT_TRUE(objet.vCode().isEmpty()) << "a fresh empty post";
        // Validating a creation opens another blank card, so only BoutonQuitte ends the chain.
        c.indexBouton(BoutonQuitte);
    });
    agit(c, *l, 2);
    // Two displays but one unload: the first card and the blank one share the same open sheet.
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreation, ModeCreation }));
    EXPECT_EQ(fiche.dechargements, 1);
    EXPECT_EQ(postes(), QStringList({ "P01" }));
}

TEST_F(Controleurs, UnPosteTenuParUnAutrePosteNeSOuvrePas)
{
    poste(QStringLiteral("P01"));
    FicheScript fiche;
    ouvreComme(QStringLiteral("FrmFicheAna"), fiche);
    // ReserveTache returns an empty text on success. The key must be the one the controller builds
    // for a post, 83= followed by its code, or the two workstations would not collide.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("83=P01"), QStringLiteral("83=P01")).isEmpty());
    ClsAffPosteAna c;
    auto l = liste(QStringLiteral("LPOSTANA"), QStringLiteral("PosteAna"), &c);
    agit(c, *l, 3);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Accès refusé"));
    // The reservation is tried before the card is displayed, so a refusal leaves no sheet shown
    // and no code held.
    EXPECT_TRUE(fiche.modes.isEmpty());
    EXPECT_TRUE(c.codeReserve().isEmpty());
}

TEST_F(Controleurs, LaFicheSuitLaListeEnReservantChaqueLigne)
{
    journal(QStringLiteral("AC"));
    journal(QStringLiteral("BQ"));
    journal(QStringLiteral("VT"));
    FicheScript fiche;
    ClsAffJournal c;
    // Called at each display, so fiche.code records which journal the host had loaded at that
    // moment.
    fiche.codeDeHote = [&] { return c.ClsDonnees().dernierIdentifiant(); };
    ouvreComme(QStringLiteral("frmjournal"), fiche);
    auto l = liste(QStringLiteral("LJOURN"), QStringLiteral("Journaux"), &c);
    ecranFiches->etapes.push_back([&] {
        EXPECT_EQ(c.codeReserve(), QStringLiteral("AC"));
        // With a list attached, the list moves its current row and calls back (-1).
        c.SUIVANT();
        EXPECT_EQ(c.codeReserve(), QStringLiteral("BQ"));
        EXPECT_EQ(fiche.code, QStringLiteral("BQ"));
        // The other workstation can take AC only if moving to BQ gave it up. An empty result is
        // therefore the proof.
        EXPECT_TRUE(autre.ReserveTache(QStringLiteral("18=AC"), QStringLiteral("18=AC")).isEmpty())
            << "the previous journal is released";
        c.indexBouton(BoutonQuitte);
    });
    agit(c, *l, 3);
    // One display for the opening and one for the move to BQ.
    EXPECT_EQ(fiche.modes.size(), 2);
}

// While the standard chart is open over a card whose number is still empty, the list's moves and
// "&Modifier" only beep: the card stays as it is and no account is reserved.
TEST_F(Controleurs, LePlanStandardOuvertSurUneFicheSansNumeroGardeLaFiche)
{
    for (const char* compte : { "401000", "411000" })
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')")
                    .arg(QString::fromLatin1(compte)));
    FicheScript fiche;
    ClsAffCompte c;
    fiche.codeDeHote = [&] { return c.ClsDonnees().dernierIdentifiant(); };
    ouvreComme(QStringLiteral("FrmPlanCp"), fiche);
    auto l = liste(QStringLiteral("LPC"), QStringLiteral("PlanCp"), &c);
    ecranFiches->etapes.push_back([&] {
        ASSERT_EQ(c.codeReserve(), QStringLiteral("401000"));
        fiche.planStandard = true;
        // Beeps are counted from here, so any made while the card opened do not matter.
        const int bips = ecran->bips();
        // The list calls back (-1) as its row moves.
        l->MoveNext();
        agit(c, *l, 3);
        // One beep for the list's move and one for the refused "&Modifier".
        EXPECT_EQ(ecran->bips(), bips + 2);
        EXPECT_EQ(c.codeReserve(), QStringLiteral("401000"));
        EXPECT_EQ(fiche.modes.size(), 1) << "the card was not shown again";
        fiche.planStandard = false;
        // The list's row already moved to 411000 while the card was held back. With the chart
        // closed, signalling the row again brings the card and its reservation level with the
        // list.
        agit(c, *l, lists::ActionLigneChangee);
        EXPECT_EQ(c.codeReserve(), QStringLiteral("411000"));
        c.indexBouton(BoutonQuitte);
    });
    agit(c, *l, 3);
}

TEST_F(Controleurs, SansListeLeJournalSuivantDuDernierResteSurLuiMeme)
{
    journal(QStringLiteral("AC"));
    journal(QStringLiteral("VT"));
    FicheScript fiche;
    ClsAffJournal c;
    fiche.codeDeHote = [&] { return c.codeCourant(); };
    ouvreComme(QStringLiteral("frmjournal"), fiche);
    // With no list to supply a row, the journal is loaded by its code before Affiche() opens the
    // sheet.
    ASSERT_TRUE(c.InitAff(QStringLiteral("AC")));
    ecranFiches->etapes.push_back([&] {
        c.SUIVANT();
        EXPECT_EQ(c.codeCourant(), QStringLiteral("VT"));
        // VT is the last journal, so there is nowhere to go and the current code stays.
        c.SUIVANT();
        EXPECT_EQ(c.codeCourant(), QStringLiteral("VT"));
        c.indexBouton(BoutonQuitte);
    });
    c.Affiche();
    // The opening and the move from AC to VT make two displays; the second SUIVANT adds none.
    EXPECT_EQ(fiche.modes, QList<int>({ ModeModification, ModeModification }));
}

TEST_F(Controleurs, UneListeVideNeModifieNiNeCopieRien)
{
    FicheScript fiche;
    ouvreComme(QStringLiteral("frmjournal"), fiche);
    ClsAffJournal c;
    auto l = liste(QStringLiteral("LJOURN"), QStringLiteral("Journaux"), &c);
    // With no current row there is no code to work on, so these actions must end before a sheet is
    // opened or a box is shown.
    agit(c, *l, 3);
    agit(c, *l, 5);
    agit(c, *l, 8);
    EXPECT_TRUE(fiche.modes.isEmpty());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Controleurs, LesJournauxMarquesSontSupprimesSaufCeluiQuUnAutrePosteModifie)
{
    for (const char* j : { "AC", "BQ", "OD", "VT" })
        journal(QString::fromLatin1(j));
    // Held for the whole test, so the deletion meets a refusal in the middle of the marked rows
    // and must carry on to VT.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("18=BQ"), QStringLiteral("18=BQ")).isEmpty());
    ClsAffJournal c;
    auto l = liste(QStringLiteral("LJOURN"), QStringLiteral("Journaux"), &c);
    marque(*l, { "AC", "BQ", "VT" });
    // One answer serves the whole batch: the question is asked once, not for each journal.
    ecran->reponds(QStringLiteral("Oui"));
    agit(c, *l, 4);
    // BQ stays because it is held elsewhere, OD because it was never marked.
    EXPECT_EQ(journaux(), QStringList({ "BQ", "OD" }));
    ASSERT_EQ(ecran->boites().size(), 2) << "the question, then only the refusal";
    EXPECT_EQ(ecran->boites()[1].titre, QStringLiteral("Accès refusé - Suppression Journal BQ"));
    EXPECT_EQ(l->NbrSelect(), 1) << "the refused journal stays marked";
    // Two journals are deleted but the log gets a single line for the operation.
    EXPECT_EQ(nombre(QStringLiteral("HUtil WHERE action = 'Suppression de journaux'")), 1);
}

// The deletion of accounts is written to the users' log once confirmed: a refused question
// deletes nothing and logs nothing.
TEST_F(Controleurs, LaSuppressionDeComptesNEstJournaliseeQuApresSaConfirmation)
{
    for (const char* reponse : { "Non", "Oui" }) {
        SCOPED_TRACE(reponse);
        // Both tables are emptied so that the second pass starts from the same two accounts and a
        // log count of zero.
        execute(QStringLiteral("DELETE FROM PlanCP"));
        execute(QStringLiteral("DELETE FROM HUtil"));
        for (const char* c : { "601000", "606000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')")
                        .arg(QLatin1String(c)));
        ClsAffCompte c;
        lists::InitListe i;
        auto l = std::make_unique<lists::Liste>();
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        // The query names Compte, the key of the chart of accounts, where liste() would select a
        // Code column.
        i.SqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom FROM PlanCp ORDER BY PlanCp.Compte");
        i.Boutons = QStringLiteral("1,&Fermer,Ech,27,2;;4,&Supprim.,Sup,46,15,-1");
        i.Feuille = &c;
        i.MultiSelect = true;
        l->Init(i);
        ASSERT_TRUE(l->Charge());
        marque(*l, { "606000" });
        ecran->reponds(QString::fromLatin1(reponse));
        agit(c, *l, 4);
        const bool oui = QLatin1String(reponse) == QLatin1String("Oui");
        // Only 606000 is marked, so 601000 remains in both cases.
        EXPECT_EQ(textes(QStringLiteral("SELECT Compte FROM PlanCP ORDER BY Compte")),
            oui ? QStringList({ "601000" }) : QStringList({ "601000", "606000" }));
        EXPECT_EQ(
            nombre(QStringLiteral("HUtil WHERE action = 'Suppression de Comptes comptables'")), oui ? 1 : 0);
    }
}

// Adds four posts in different situations: P1 is used by an analytic entry, P2 by a budget, and P3
// and P4 by nothing. The deletion test then has P4 held by the other workstation, which leaves P3
// as the only post that can go.
class PostesUtilises : public Controleurs
{
protected:
    void SetUp() override
    {
        Controleurs::SetUp();
        for (const char* p : { "P1", "P2", "P3", "P4" })
            poste(QString::fromLatin1(p));
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (12, 1, 'P1', 10, 1)"));
        execute(QStringLiteral("INSERT INTO Budget (Code, Nom, PosteAna) VALUES ('B01', 'Atelier', 'P2')"));
    }
};

TEST_F(PostesUtilises, UnPosteUtiliseEstRefuseEnNommantSonUsage)
{
    // The leading @ stands for a line break: the deletion box shows this same text after "car" on
    // a new line.
    EXPECT_EQ(UsagePosteAnalytique(QStringLiteral("P1")),
        QStringLiteral("@il est utilisé dans les répartitions analytiques des écritures."));
    EXPECT_EQ(UsagePosteAnalytique(QStringLiteral("P2")), QStringLiteral("@il est le poste du budget B01."));
    EXPECT_TRUE(UsagePosteAnalytique(QStringLiteral("P3")).isEmpty());
    // The apostrophe must reach the query quoted. An unknown post gives an empty text, the same as
    // an unused one.
    EXPECT_TRUE(UsagePosteAnalytique(QStringLiteral("P'1")).isEmpty());
}

TEST_F(PostesUtilises, LaSuppressionGardeLesPostesUtilisesOuTenusAilleurs)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("83=P4"), QStringLiteral("83=P4")).isEmpty());
    ClsAffPosteAna c;
    auto l = liste(QStringLiteral("LPOSTANA"), QStringLiteral("PosteAna"), &c);
    marque(*l, { "P1", "P2", "P3", "P4" });
    ecran->reponds(QStringLiteral("Oui"));
    agit(c, *l, 4);
    // P1 and P2 are kept because they are used, P4 because it is held elsewhere; each refusal lets
    // the next post be tried.
    EXPECT_EQ(postes(), QStringList({ "P1", "P2", "P4" }));
    QStringList titres;
    for (const core::BoiteMessage& b : ecran->boites())
        titres << b.titre;
    // The question comes first, then one box for each post kept, in list order. P3 goes without a
    // box.
    EXPECT_EQ(titres, QStringList({ "Suppression", "Suppression du poste P1", "Suppression du poste P2",
                          "Accès refusé - Suppression Poste P4" }));
    EXPECT_EQ(ecran->boites()[1].texte,
        QStringLiteral("Vous ne pouvez pas supprimer ce poste car\nil est utilisé dans les répartitions analytiques des "
                       "écritures."));
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("83=P3"), QStringLiteral("83=P3")).isEmpty())
        << "the deletion's reservation is released";
}

TEST_F(Controleurs, LaRechercheParFamilleCiteLeCodeTapé)
{
    poste(QStringLiteral("P1"), QStringLiteral("F1"));
    poste(QStringLiteral("P2"), QStringLiteral("G'1"));
    ClsAffPosteAna c;
    auto l = liste(QStringLiteral("LPOSTANA"), QStringLiteral("PosteAna"), &c);
    int ligne = lists::ActionLigneChangee;
    // FromFamRech receives no list, so the controller is first given one through an ordinary row
    // change.
    c.FromQorListe(*l, QStringLiteral("LPOSTANA"), ligne);
    // The typed text is the start of a family: G' finds G'1 and leaves only P2. Its apostrophe
    // must not end the text in the query.
    c.FromFamRech(QStringLiteral("G'"), 0);
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("P2"));
    EXPECT_EQ(l->NbrTotal(), 1);
    c.FromFamRech(QStringLiteral("*"), 3);
    EXPECT_EQ(l->NbrTotal(), 0) << "a typed star is a star, not any family";
    // An empty search lifts the restriction, and both posts come back.
    c.FromFamRech(QString(), 0);
    EXPECT_EQ(l->NbrTotal(), 2);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

} // namespace

namespace {

TEST(ProprietairesDesListes, LaListeFabriqueLaClasseDeSonCodeParSonNom)
{
    accounts::enregistreProprietairesFiches();
    // The name is written in lower case on purpose: the class is found whatever the case.
    const auto budget = lists::CreeProprietaire(QStringLiteral("clsbudget"));
    EXPECT_NE(dynamic_cast<accounts::ClsBudget*>(budget.get()), nullptr);
    // The first owner is still held by budget, so a different pointer really means a second
    // object.
    EXPECT_NE(lists::CreeProprietaire(QStringLiteral("ClsBudget")), budget) << "a new owner for each list";
    EXPECT_NE(dynamic_cast<accounts::ClsAffPosteAna*>(lists::CreeProprietaire(QStringLiteral("ClsAffPosteAna")).get()),
        nullptr);
    // A name that was not registered gives a null owner, which the caller has to test for.
    EXPECT_EQ(lists::CreeProprietaire(QStringLiteral("ClsInconnue")), nullptr);
    // The registrations are not tied to this test's objects, so these names are withdrawn before
    // other tests run.
    for (const char* c : { "ClsBudget", "ClsAffJournal", "ClsAffPosteAna", "ClsAffCompte" })
        lists::RetireProprietaire(QString::fromLatin1(c));
}

} // namespace

namespace {

// A company field added to the journals, described as the sheet shows it.
void ajouteSupplement(dao::Database& db, const QString& champ, const QString& type, const QString& libelle,
    const QString& format, bool monetaire = false)
{
    // The column must exist before its Field can be fetched, since the descriptions are written as
    // properties of that field.
    db.Execute(QStringLiteral("ALTER TABLE Journaux ADD COLUMN %1 %2").arg(champ, type), dao::dbFailOnError);
    const dao::Field f = db.tableDefs()(QStringLiteral("Journaux")).fields()(champ);
    core::EcritProprieteChamp(f, QStringLiteral("Supplement"), dao::dbBoolean, true);
    core::EcritProprieteChamp(f, QStringLiteral("NomClair"), dao::dbText, libelle);
    core::EcritProprieteChamp(f, QStringLiteral("FormatSaisie"), dao::dbText, format);
    // Written only for amounts; a field that is not one simply lacks the property.
    if (monetaire) core::EcritProprieteChamp(f, QStringLiteral("Monetaire"), dao::dbBoolean, true);
}

} // namespace

TEST_F(Controleurs, LesChampsSupplementairesSontDecritsDansLOrdreDesValeursDeLObjet)
{
    ajouteSupplement(db(), QStringLiteral("Service"), QStringLiteral("TEXT(20)"), QStringLiteral("Service"),
        QStringLiteral("O;20"));
    ajouteSupplement(db(), QStringLiteral("Plafond"), QStringLiteral("DOUBLE"), QStringLiteral("Plafond"),
        QStringLiteral("12.2"), true);
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, Service, Plafond) VALUES ('BQ', 'Banque', 'T', 'Compta', 1500)"));
    ClsAffJournal c;
    const QList<core::RubriqueSupplementaire> rubriques = c.RubSupInit(100);
    ASSERT_EQ(rubriques.size(), 2);
    // The caption is the field's NomClair with a colon added.
    EXPECT_EQ(rubriques[0].libelle, QStringLiteral("Service:"));
    EXPECT_EQ(rubriques[0].format, QStringLiteral("O;20"));
    // typeChamp is 0 for the text field and 1 for the DOUBLE one.
    EXPECT_EQ(rubriques[0].typeChamp, 0);
    EXPECT_EQ(rubriques[1].libelle, QStringLiteral("Plafond:"));
    EXPECT_EQ(rubriques[1].typeChamp, 1);
    EXPECT_TRUE(rubriques[1].tag().endsWith(QStringLiteral("//MS"))) << "an amount goes through the converter";
    // The slots of the record object follow the same order.
    ASSERT_TRUE(c.InitAff(QStringLiteral("BQ"), ModeModification));
    // This is the last index, not a count: two fields give 1, and a table without any gives -1.
    EXPECT_EQ(c.ClsDonnees().vRubSupMax(), 1);
    // Slot 0 must be Service, as in rubriques[0]. If the two orders differed, the sheet would show
    // values under the wrong captions.
    EXPECT_EQ(vb::CStr(c.ClsDonnees().vRubSup(0)), QStringLiteral("Compta"));
    EXPECT_EQ(vb::CDbl(c.ClsDonnees().vRubSup(1)), 1500.0);

    ClsAffPosteAna sansSupplement;
    EXPECT_TRUE(sansSupplement.RubSupInit(100).isEmpty());
    EXPECT_EQ(sansSupplement.ClsDonnees().vRubSupMax(), -1);
}

TEST_F(Controleurs, CreerUnCompteDemandeLeDroitDeCreationAvantDOuvrirLaFiche)
{
    FicheScript fiche;
    ouvreComme(QStringLiteral("FrmPlanCp"), fiche);
    ClsAffCompte c;
    lists::Liste l;
    lists::InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    i.SqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom FROM PlanCp ORDER BY PlanCp.Compte");
    i.Feuille = &c;
    l.Init(i);
    ASSERT_TRUE(l.Charge());

    // The right belongs to the session, not to the controller. It is refused for the first attempt
    // only and given back at once, so that the second attempt passes.
    session::droit(14).Refusee = true;
    agit(c, l, 2);
    session::droit(14).Refusee = false;
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Droit d'accès"));
    EXPECT_TRUE(fiche.modes.isEmpty()) << "no card for a user who may not create accounts";

    // Queued only now because the refused attempt never reaches the waiting loop. Without this
    // step the second creation would have nothing to close its card.
    ecranFiches->etapes.push_back([&] { c.indexBouton(BoutonQuitte); });
    agit(c, l, 2);
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreation }));
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("14")), 0) << "the check holds nothing once passed";
}
