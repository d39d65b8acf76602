// The payment letters: the entries searched, the totals and cheque numbers of the letters, the
// checks, the letters printed from the shipped models and the payments booked once, all or nothing,
// with a second workstation on the same treasury journal.

#include "company/transaction.h"
#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "print/impression.h"
#include "statements/criteresedition.h"
#include "statements/lettres.h"
#include "tests/statements/societe_editions.h"
#include "tests/support/processus.h"

#include <gtest/gtest.h>

namespace {

using statements::LigneLettre;

LigneLettre ligne(const char* compte, double montant, bool selectionnee = true)
{
    LigneLettre l;
    l.compte = QString::fromLatin1(compte);
    l.montant = montant;
    l.selectionnee = selectionnee;
    return l;
}

TEST(Lettres, ChaqueCompteSelectionnePrendLeChequeSuivant)
{
    const QList<LigneLettre> l { ligne("401000012", 700), ligne("401000012", 500), ligne("401000013", 80, false),
        ligne("401000014", 30) };
    const struct
    {
        const char* compte;
        long cheque;
        double total;
    } cas[] = { { "401000012", 1000, 1200 }, { "401000014", 1001, 30 }, { "401000013", 1000, 0 }, { "401999999", 1000, 0 } };
    for (const auto& k : cas) {
        EXPECT_EQ(statements::GetNumCheque(l, QString::fromLatin1(k.compte), 1000), k.cheque) << k.compte;
        // The whole account number counts, nine characters included.
        EXPECT_DOUBLE_EQ(statements::GetTotal(l, QString::fromLatin1(k.compte)), k.total) << k.compte;
    }
    EXPECT_EQ(statements::ComptesSelectionnes(l), QStringList({ "401000012", "401000014" }));
}

TEST(Lettres, UnTotalNegatifOuAucuneLigneNImprimeRien)
{
    EXPECT_TRUE(statements::SelectionImprimable({ ligne("401000012", 700), ligne("401000013", 10) }));
    // One account's selected entries are mostly debits: no letter for any account.
    EXPECT_FALSE(statements::SelectionImprimable({ ligne("401000012", 700), ligne("401000013", 10), ligne("401000013", -50) }));
    EXPECT_FALSE(statements::SelectionImprimable({ ligne("401000012", 700, false) }));
    EXPECT_FALSE(statements::SelectionImprimable({}));
}

TEST(Lettres, LeNumeroDeChequeNeSeSaisitQuEnChiffres)
{
    EXPECT_EQ(statements::NumeroCheque(QStringLiteral("1000")), 1000);
    EXPECT_EQ(statements::NumeroCheque(QStringLiteral("99999999")), 99999999);
    for (const char* t : { "", "A12", "123456789", "12 3", "-5" })
        EXPECT_FALSE(statements::NumeroCheque(QString::fromLatin1(t)).has_value()) << t;
}

TEST(Lettres, LesControlesDisentLeurMessageDansLOrdre)
{
    auto saisie = [] {
        statements::SaisieLettres s;
        s.comptes = QStringLiteral("Tout");
        s.dateEdition = QStringLiteral("20/03/08");
        return s;
    };
    statements::SaisieLettres s = saisie();
    EXPECT_FALSE(statements::ControleLettres(s).has_value());
    s.validees = s.brouillard = false;
    EXPECT_TRUE(statements::ControleLettres(s)->startsWith(QStringLiteral("!#Sélectionnez au moins un état")));
    s = saisie();
    s.comptes.clear();
    EXPECT_EQ(statements::ControleLettres(s), statements::MessageCompteFournisseur);
    s = saisie();
    s.dateEdition = QStringLiteral(" ");
    EXPECT_EQ(statements::ControleLettres(s), statements::MessageDateEdition);
    s = saisie();
    s.lettrage = true;
    EXPECT_EQ(statements::ControleLettres(s), statements::MessageLettrageSansEcritures);
    s.generation = true;
    EXPECT_EQ(statements::ControleLettres(s), statements::MessageJournalTresorerie);
}

class LettresSociete : public SocieteEditions
{
protected:
    void SetUp() override
    {
        SocieteEditions::SetUp();
        execute(QStringLiteral("UPDATE Journaux SET cmptsold = '512000' WHERE Code = 'BQ'"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('401000012', 'Minoterie Dupuis', True)"));
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Adresse, CodeP, Ville) VALUES ('401000012', '3 rue du Moulin', '21000', 'Dijon')"));
        facture1 = numero(piece(QStringLiteral("AC"), 2008, 3, 2, { { "607000", 700 }, { "401000012", -700 } }, 2));
        facture2 = numero(piece(QStringLiteral("AC"), 2008, 3, 9, { { "607000", 500 }, { "401000012", -500 } }, 2));
    }
    // The supplier line of a purchase voucher.
    long numero(long piece)
    {
        return long(core::ValNum(core::ValeurRequete(
            QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte LIKE '40*' AND Piece = ") + QString::number(piece))));
    }
    QString valeur(const QString& sql) { return vb::CStr(core::SansNull(core::ValeurRequete(sql))); }
    statements::CriteresLettres criteres(const char* comptes)
    {
        statements::CriteresLettres c;
        c.comptes = QString::fromLatin1(comptes);
        return c;
    }
    statements::ParametresLettrage cheques(long premier, bool lettrage = true)
    {
        statements::ParametresLettrage p;
        p.journal = QStringLiteral("BQ");
        p.premierCheque = premier;
        p.lettrage = lettrage;
        p.dateEdition = vb::Variant(vb::DateSerial(2008, 3, 20));
        return p;
    }
    int nombre(const QString& from) { return int(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + from))); }

    long facture1 = 0, facture2 = 0;
};

TEST_F(LettresSociete, ToutEnMinusculesPrendChaqueCompteFournisseur)
{
    const QList<LigneLettre> l = statements::ChercheEcritures(criteres("tout"));
    QStringList comptes;
    for (const LigneLettre& x : l)
        comptes << x.compte + u'=' + QString::number(x.montant);
    EXPECT_EQ(comptes, QStringList({ "401000=60", "401000012=700", "401000012=500", "401100=600" }));
}

// "Tout" means the supplier accounts; accounts typed are taken as typed, a creditor kept outside
// the 40 roots included.
TEST_F(LettresSociete, LesComptesTapesSontPrisTelsQuels)
{
    execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('467000', 'Créditeurs divers')"));
    piece(QStringLiteral("AC"), 2008, 3, 11, { { "607000", 90 }, { "467000", -90 } }, 2);
    const struct
    {
        const char* critere;
        const char* comptes;
    } cas[] = { { "TOUT", "401000|401000012|401000012|401100" }, { "467*", "467000" },
        { "401000012,467000", "401000012|401000012|467000" } };
    for (const auto& k : cas) {
        QStringList comptes;
        for (const LigneLettre& x : statements::ChercheEcritures(criteres(k.critere)))
            comptes << x.compte;
        EXPECT_EQ(comptes.join(u'|'), QString::fromLatin1(k.comptes)) << k.critere;
    }
}

TEST_F(LettresSociete, UneFactureDeLAncienneFormeGardeSonMontantDu)
{
    ancienneForme(facture1);
    QStringList montants;
    for (const LigneLettre& x : statements::ChercheEcritures(criteres("401000012")))
        montants << QString::number(x.montant);
    EXPECT_EQ(montants, QStringList({ "700", "500" }));
}

TEST_F(LettresSociete, UneEcritureDejaEditeeEstListeeOuiEtNonSelectionnee)
{
    execute(QStringLiteral("UPDATE Ecritures SET FlGenere = True WHERE Numero = ") + QString::number(facture1));
    const QList<LigneLettre> l = statements::ChercheEcritures(criteres("401000012"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_FALSE(l[0].selectionnee);
    EXPECT_TRUE(statements::TexteLigne(l[0]).endsWith(QStringLiteral("\t Oui ")));
    EXPECT_TRUE(l[1].selectionnee);
    EXPECT_TRUE(statements::TexteLigne(l[1]).endsWith(QStringLiteral("\t Non ")));
}

TEST_F(LettresSociete, SansJournalDAchatRienNEstTrouve)
{
    execute(QStringLiteral("UPDATE Journaux SET Type = 'D' WHERE Code = 'AC'"));
    EXPECT_TRUE(statements::ChercheEcritures(criteres("Tout")).isEmpty());
    // With JALOD the miscellaneous journals count.
    statements::CriteresLettres c = criteres("Tout");
    c.journauxOD = true;
    EXPECT_EQ(statements::ChercheEcritures(c).size(), 4);
}

TEST_F(LettresSociete, UnCodeDeJournalNeChangePasLaRequete)
{
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('A''B\"', 'Achats bis', 'A')"));
    const QString sql = statements::RequeteLettres(criteres("Tout"));
    EXPECT_TRUE(sql.contains(QStringLiteral("'A''B\"'"))) << sql.toStdString();
    EXPECT_EQ(statements::ChercheEcritures(criteres("Tout")).size(), 4);
}

TEST_F(LettresSociete, LeChequeSuivantSuitLeDernierDuJournal)
{
    const struct
    {
        const char* dernier;
        const char* suivant;
    } cas[] = { { "", "1" }, { "CHQ0099", "CHQ0100" }, { "A12", "A13" }, { "99", "100" }, { "99999999", "" } };
    for (const auto& k : cas) {
        execute(QStringLiteral("UPDATE Journaux SET Cheque = '%1' WHERE Code = 'BQ'").arg(QString::fromLatin1(k.dernier)));
        EXPECT_EQ(statements::ChequeSuivant(QStringLiteral("BQ")), QString::fromLatin1(k.suivant)) << k.dernier;
    }
    EXPECT_EQ(statements::ChequeSuivant(QStringLiteral("ZZ")), QString());
}

TEST_F(LettresSociete, LeReglementEstPasseLettreEtNumeroteUneFois)
{
    const QList<LigneLettre> l = statements::ChercheEcritures(criteres("401000012"));
    ASSERT_EQ(l.size(), 2);
    const statements::IssueLettrage r = statements::Lettrage(l, cheques(1000));
    ASSERT_TRUE(r.fait) << r.refus.toStdString() << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(r.pieces.size(), 1);
    const QString piece = QString::number(r.pieces.at(0));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Journal FROM EcrEnt WHERE Piece = ") + piece), QStringLiteral("BQ"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '401000012' AND Piece = ") + piece),
        QStringLiteral("Règlement chèque N° 1000 (Minoterie Dupuis)"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Reference FROM Ecritures WHERE Compte = '401000012' AND Piece = ") + piece),
        QStringLiteral("1000"));
    // A debit of 1,200 on the supplier, a credit on the journal's account.
    EXPECT_EQ(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '401000012' AND Piece = ") + piece)), 1200);
    EXPECT_EQ(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '512000' AND Piece = ") + piece)), -1200);
    // The two invoices and the payment under one code of type "S".
    EXPECT_EQ(nombre(QStringLiteral("(SELECT DISTINCT CarLett FROM Ecritures WHERE Compte = '401000012')")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '401000012' AND CarLett <> '' AND TypeLett = 'S'")), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlGenere = True")), 2);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")), QStringLiteral("1000"));
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0) << "every bracket ended: the payments are committed";
    // Nothing is left to pay: a second search finds none of them.
    EXPECT_TRUE(statements::ChercheEcritures(criteres("401000012")).isEmpty());
}

// A supplier whose name fills its field: the payment's label is cut to the line's field, its
// closing parenthesis kept, instead of a write refused halfway through the payments.
TEST_F(LettresSociete, UnFournisseurAuNomLongGardeSonReglementDansLaLongueurDuLibelle)
{
    execute(QStringLiteral("UPDATE PlanCp SET Nom = 'Fournisseurs d''immobilisations' WHERE Compte = '401000012'"));
    const QList<LigneLettre> l = statements::ChercheEcritures(criteres("401000012"));
    const statements::IssueLettrage r = statements::Lettrage(l, cheques(10000000));
    ASSERT_TRUE(r.fait) << r.refus.toStdString() << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(r.pieces.size(), 1);
    const QString libelle = vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '401000012' AND Piece = ")
        + QString::number(r.pieces.at(0))));
    EXPECT_EQ(libelle, QStringLiteral("Règlement chèque N° 10000000 (Fournisseurs d'immo)"));
    EXPECT_EQ(libelle.size(), statements::LongueurLibelleLigne);
}

TEST_F(LettresSociete, DeuxFournisseursPrennentDeuxChequesEtLeJournalLeDernier)
{
    QList<LigneLettre> l = statements::ChercheEcritures(criteres("Tout"));
    const statements::IssueLettrage r = statements::Lettrage(l, cheques(1000, false));
    ASSERT_TRUE(r.fait) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(r.pieces.size(), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE LibManu LIKE 'Règlement chèque N° 1002 (*'")), 2);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")), QStringLiteral("1002"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
}

TEST_F(LettresSociete, LesTraitesSontDateesALEcheanceSansNumero)
{
    statements::ParametresLettrage p = cheques(0);
    p.typeEdition = 1;
    p.dateEcheance = vb::Variant(vb::DateSerial(2008, 4, 30));
    const statements::IssueLettrage r = statements::Lettrage(statements::ChercheEcritures(criteres("401000012")), p);
    ASSERT_TRUE(r.fait);
    const QString piece = QString::number(r.pieces.value(0));
    EXPECT_EQ(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '401000012' AND Piece = ") + piece),
        QStringLiteral("Règlement Traite (Minoterie Dupuis)"));
    EXPECT_EQ(vb::Format(core::ValeurRequete(QStringLiteral("SELECT [Date] FROM EcrEnt WHERE Piece = ") + piece),
                  QStringLiteral("dd/mm/yy")),
        QStringLiteral("30/04/08"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")), QString());
}

TEST_F(LettresSociete, UnChequeDejaPrisParUnAutrePosteNEcritRien)
{
    // Another workstation's letters committed cheque 1000 since the search.
    execute(QStringLiteral("UPDATE Journaux SET Cheque = '1000' WHERE Code = 'BQ'"));
    const int avant = nombre(QStringLiteral("Ecritures"));
    const statements::IssueLettrage r = statements::Lettrage(statements::ChercheEcritures(criteres("401000012")), cheques(1000));
    EXPECT_FALSE(r.fait);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("supérieur")));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), avant);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlGenere = True OR CarLett <> ''")), 0);
}

TEST_F(LettresSociete, LeJournalDUneAutreSerieDeLettresEstRefuse)
{
    auto b = std::make_unique<vztest::ProcessusAide>(QStringLiteral(VZ_AIDE_SOCIETE), QStringList { racine(), donneesWin() });
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    ASSERT_EQ(b->commande(QStringLiteral("reserve 50=BQ")), QStringLiteral("OK"));
    EXPECT_TRUE(statements::ReserveJournalLettres(QStringLiteral("BQ")).startsWith(u'!'));
    ASSERT_EQ(b->commande(QStringLiteral("enleve 50=BQ")), QStringLiteral("OK"));
    EXPECT_EQ(statements::ReserveJournalLettres(QStringLiteral("BQ")), QString());
    statements::LibereJournalLettres(QStringLiteral("BQ"));
}

TEST_F(LettresSociete, UnAutrePosteDansSaTransactionFaitAttendrePuisRienNEstEcrit)
{
    auto b = std::make_unique<vztest::ProcessusAide>(QStringLiteral(VZ_AIDE_SOCIETE), QStringList { racine(), donneesWin() });
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    ASSERT_EQ(b->commande(QStringLiteral("debut")), QStringLiteral("1"));
    company::etatTransactions().delaiAttente = 0;
    const statements::IssueLettrage r = statements::Lettrage(statements::ChercheEcritures(criteres("401000012")), cheques(1000));
    EXPECT_FALSE(r.fait);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '512000'")), 1);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")), QString());
    b->commande(QStringLiteral("valide"));
}

// The letters' run as the window has it: the selected entries printed one letter per supplier.
class EditionLettres : public statements::EditionCriteres
{
public:
    QString CodeEdition() const override { return statements::CodeLettres(run.typeEdition); }
    QString TitreEdition() const override { return statements::TitreLettres(run.typeEdition); }
    QString CreeRequete() override { return QStringLiteral("SELECT * FROM Ecritures"); }
    QString TitreCriteres() const override { return QStringLiteral("Edition des lettres chèques"); }
    QList<session::ElementParametrage> Parametrages() const override { return { { QStringLiteral(" 1. Standard"), 1 } }; }
    int ParametrageSelectionne() const override { return 0; }
    QString DateEdition() const override { return QStringLiteral("20/03/08"); }
    QString SortieChoisie() const override { return QStringLiteral("P"); }
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
    {
        if (code == print::ExemplaireDebute) run.Imprime();
        return EditionCriteres::FROMQORIMPR(code, args);
    }
    statements::ImpressionLettres run;
};

TEST_F(LettresSociete, LaLettreChequeDitLeFournisseurSesPiecesEtLeMontantEnLettres)
{
    EditionLettres e;
    e.run.lignes = statements::ChercheEcritures(criteres("Tout"));
    e.run.lignes[0].selectionnee = false; // 401000
    e.run.premierCheque = 1000;
    e.run.journal = QStringLiteral("BQ");
    e.run.dateEdition = QStringLiteral("20/03/08");
    e.FichierPDF = donnees() + QStringLiteral("/Lettres.pdf");
    ASSERT_TRUE(e.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("Minoterie Dupuis"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dijon")));
    EXPECT_EQ(apres(QStringLiteral("Chèque N°"), 1), QStringList({ "1000" }));
    EXPECT_EQ(apresDernier(QStringLiteral("Chèque N°"), 1), QStringList({ "1001" }));
    EXPECT_EQ(apres(QStringLiteral("Total"), 1), QStringList({ "1 200,00" }));
    EXPECT_TRUE(t.contains(QStringLiteral("mille deux cents euros"))) << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Compte 401000")));
}

} // namespace
