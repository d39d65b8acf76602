// The franc-to-euro conversion on a small company: two vouchers whose lines round apart, a
// lettering group balanced in francs and not in euro, analytic lines, earlier years' totals and
// history. Every amount is divided by 6.55957; the rounding account takes the differences; a
// failure injected after a step leaves the company exactly as it was.

#include "tests/session/societe_complete.h"

#include "company/conversioneuro.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

#include <cmath>

using namespace company;

namespace {

class ConversionEuro : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.MonnaieDossier = QStringLiteral("F");
        d.NbDecimalesDossier = 2;
        // The voucher tables as the entry declares them in full.
        ajoute(QStringLiteral("EcrEnt"), QStringLiteral("Devise"), QStringLiteral("TEXT(4)"));
        ajoute(QStringLiteral("EcrEnt"), QStringLiteral("Etat"), QStringLiteral("SHORT"));
        ajoute(QStringLiteral("Ecritures"), QStringLiteral("DevMontant"), QStringLiteral("CURRENCY"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('BQ', 'Banque', 'T')"));
        // A sale of 1000 F: its two credits of 500 F round to 76,22 each, the debit to 152,45.
        piece(1, QStringLiteral("VT"), QStringLiteral("03/15/1999"), 1000, 1000);
        ligne(1, QStringLiteral("VT"), QStringLiteral("411000"), 1000, 1, QStringLiteral("A"));
        ligne(1, QStringLiteral("VT"), QStringLiteral("706000"), 500, -1);
        ligne(1, QStringLiteral("VT"), QStringLiteral("445710"), 500, -1);
        // Its payment in two parts lettered with it: 15,24 and 137,20 leave 0,01.
        piece(2, QStringLiteral("BQ"), QStringLiteral("03/20/1999"), 1000, 1000);
        ligne(2, QStringLiteral("BQ"), QStringLiteral("512000"), 1000, 1);
        ligne(2, QStringLiteral("BQ"), QStringLiteral("411000"), 100, -1, QStringLiteral("A"));
        ligne(2, QStringLiteral("BQ"), QStringLiteral("411000"), 900, -1, QStringLiteral("A"));
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (0, 1, 'P1', 100, 1)"));
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (5, 1, 'P1', 100, 1)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, DebitP1, CreditP2) VALUES ('411000', 'Clients', 6559.57, 100)"));
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Journal, Compte, Montant, Sens) VALUES (1, 1, 'VT', "
                               "'411000', 655.96, 1)"));
    }
    void TearDown() override
    {
        installeServicesConversion(nullptr);
        SocieteComplete::TearDown();
    }
    // A field the declaration may not hold yet.
    void ajoute(const QString& table, const QString& champ, const QString& type)
    {
        if (!db().tableDefs()(table).fields().contains(champ))
            execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, champ, type));
    }
    void piece(int numero, const QString& journal, const QString& mdy, double debit, double credit)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Debit, Credit, Devise, Etat) VALUES (%1, '%2', "
                               "#%3#, %4, %5, 'F', 1)")
                    .arg(numero)
                    .arg(journal, mdy)
                    .arg(debit)
                    .arg(credit));
    }
    void ligne(int piece, const QString& journal, const QString& compte, double montant, int sens,
        const QString& lettre = QString())
    {
        execute(QStringLiteral("INSERT INTO Ecritures (Piece, Journal, Compte, Montant, DevMontant, Sens, CarLett) VALUES "
                               "(%1, '%2', '%3', %4, %4, %5, '%6')")
                    .arg(piece)
                    .arg(journal, compte)
                    .arg(montant)
                    .arg(sens)
                    .arg(lettre));
    }
    // Null (no row) reads as NaN, so that it matches nothing.
    double nombre(const QString& sql)
    {
        const vb::Variant v = valeur(sql);
        return v.isNull() || v.isEmpty() ? std::nan("") : core::Arrondi(vb::CDbl(v), 2);
    }
    // Every amount of the tables the conversion writes, one text per table.
    QStringList photo()
    {
        QStringList t;
        for (const char* sql : { "SELECT Piece, Debit, Credit FROM EcrEnt ORDER BY Piece",
                 "SELECT Numero, Compte, Montant, DevMontant, Sens, CarLett FROM Ecritures ORDER BY Numero",
                 "SELECT NumEcr, Montant FROM EcrAna ORDER BY NumEcr", "SELECT Compte, DebitP1, CreditP2 FROM PlanCP ORDER BY Compte",
                 "SELECT Montant FROM HEcritures", "SELECT Code FROM Journaux ORDER BY Code" }) {
            dao::Recordset rs = db().OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
            QString s;
            while (!rs.Eof()) {
                for (int i = 0; i < rs.fields().Count(); ++i)
                    s += vb::CStr(rs(i).Value()) + u'|';
                s += u';';
                rs.MoveNext();
            }
            rs.Close();
            t << s;
        }
        return t;
    }
};

TEST_F(ConversionEuro, UnMontantEnFrancsEstDiviseEtArrondi)
{
    EXPECT_DOUBLE_EQ(core::ConvertitMontant(100, vb::Variant(), QStringLiteral("F"), QStringLiteral("E")).toDouble(), 15.24);
    EXPECT_DOUBLE_EQ(core::ConvertitMontant(0, vb::Variant(), QStringLiteral("F"), QStringLiteral("E")).toDouble(), 0);
}

TEST_F(ConversionEuro, LeDossierEstConvertiEtLesEcartsVontAuCompteDArrondi)
{
    ASSERT_TRUE(ConvertitDossierEuro(0));
    // Each line at 6,55957.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM Ecritures WHERE Numero = 1")), 152.45);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM Ecritures WHERE Numero = 2")), 76.22);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM Ecritures WHERE Numero = 5")), 15.24);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM Ecritures WHERE Numero = 6")), 137.20);
    // The franc amounts typed stay beside them.
    EXPECT_EQ(nombre(QStringLiteral("SELECT DevMontant FROM Ecritures WHERE Numero = 6")), 900);
    // Headers follow their lines.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Credit FROM EcrEnt WHERE Piece = 1")), 152.44);
    // Every journal balances again, and every lettering group.
    // The lettering difference went to the conversion's journal (journal codes hold 5 characters).
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'CONVE'")), 2);
    for (const char* j : { "VT", "BQ", "CONVE" })
        EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures WHERE Journal = '%1'").arg(QString::fromLatin1(j))), 0)
            << j;
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures WHERE CarLett = 'A'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Debit) - Sum(Credit) FROM EcrEnt")), 0);
    // The trial balance: each account's balance is its francs' converted, the rounding account
    // holding the differences, and the whole balances.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures")), 0);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures WHERE Compte = '512000'")), 152.45);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures WHERE Compte = '411000'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant*Sens) FROM Ecritures WHERE Compte = '471EURO00'")), -0.01);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Compte = '471EURO00'")), 3);
    // Its name, as far as the account's name field holds it.
    EXPECT_TRUE(QStringLiteral("Régularisation d'arrondis - Conversion actif")
                    .startsWith(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '471EURO00'")))));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE LibPiece = 'Ecart d''arrondis - Conversion Euro Francs'"))),
        QStringLiteral("2"));
    // The other tables.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM EcrAna WHERE NumEcr = 0")), 15.24);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM EcrAna WHERE NumEcr = 5")), 100);
    EXPECT_EQ(nombre(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '411000'")), 1000);
    EXPECT_EQ(nombre(QStringLiteral("SELECT CreditP2 FROM PlanCP WHERE Compte = '411000'")), 15.24);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM HEcritures")), 100);
}

class EchecApres : public ServicesConversion
{
public:
    explicit EchecApres(QString etape)
        : m_etape(std::move(etape))
    {
    }
    void ApresEtape(const QString& etape) override
    {
        if (etape == m_etape) vb::leveErreur(3022, QStringLiteral("Panne simulée"));
    }

private:
    QString m_etape;
};

TEST_F(ConversionEuro, UnePanneEnCoursLaisseLeDossierEnFrancs)
{
    const QStringList avant = photo();
    for (const char* etape : { "ConvertitEcrAnaEuro", "ConvertitEcrituresEuro", "ConvertitHistoriqueEuro" }) {
        EchecApres echec { QString::fromLatin1(etape) };
        installeServicesConversion(&echec);
        EXPECT_THROW(ConvertitDossierEuro(0), vb::Erreur) << etape;
        installeServicesConversion(nullptr);
        EXPECT_EQ(photo(), avant) << etape;
        EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
    }
    // The company converts afterwards as if nothing had happened.
    EXPECT_TRUE(ConvertitDossierEuro(0));
    EXPECT_NE(photo(), avant);
}

// The user stops the conversion from its progress window at a row of a step.
class ArretA : public ServicesConversion
{
public:
    ArretA(QString etape, int rang)
        : m_etape(std::move(etape))
        , m_rang(rang)
    {
    }
    void SetProgress(const QString& etape, int) override { m_courante = etape; }
    bool DoProgress(int compteur) override { return !(m_courante == m_etape && compteur == m_rang); }
    void FinProgress() override { }

private:
    QString m_etape, m_courante;
    int m_rang;
};

TEST_F(ConversionEuro, UnArretDemandeEnCoursLaisseLeDossierEnFrancs)
{
    const QStringList avant = photo();
    const struct
    {
        const char* etape;
        int rang;
    } cas[] = { { "Conversion écritures analytiques", 1 }, { "Conversion Plan comptable", 1 }, { "Conversion ecritures", 4 },
        { "Conversion historiques", 1 } };
    for (const auto& c : cas) {
        ArretA arret { QString::fromUtf8(c.etape), c.rang };
        installeServicesConversion(&arret);
        EXPECT_THROW(ConvertitDossierEuro(0), ConversionInterrompue) << c.etape;
        installeServicesConversion(nullptr);
        EXPECT_EQ(photo(), avant) << c.etape;
        EXPECT_EQ(etatTransactions().NiveauTransaction, 0) << c.etape;
    }
    // Started again without a stop, it converts as if nothing had happened.
    EXPECT_TRUE(ConvertitDossierEuro(0));
    EXPECT_EQ(nombre(QStringLiteral("SELECT Montant FROM HEcritures")), 100);
}

TEST_F(ConversionEuro, UnArretDansLaTransactionDeLAppelantNeDefaitQueLaConversion)
{
    const QStringList avant = photo();
    TransactionPoste appelant;
    ASSERT_TRUE(appelant.debutee());
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('OD', 'Opérations diverses', 'O')"));
    ArretA arret { QStringLiteral("Conversion ecritures"), 2 };
    installeServicesConversion(&arret);
    EXPECT_THROW(ConvertitDossierEuro(0), ConversionInterrompue);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 1) << "the caller's transaction is still open";
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Journaux WHERE Code = 'OD'")), 1);
    appelant.annule();
    EXPECT_EQ(photo(), avant);
}

TEST_F(ConversionEuro, UnDossierEnEuroNEstPasConverti)
{
    core::dossier().MonnaieDossier = QStringLiteral("E");
    const QStringList avant = photo();
    EXPECT_FALSE(ConvertitDossierEuro(0));
    EXPECT_EQ(photo(), avant);
    EXPECT_EQ(DemandeConversionEuro(true, vb::DateSerial(2001, 1, 1), vb::DateSerial(2001, 12, 31)), 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ConversionEuro, LaQuestionSuitLesDatesLegales)
{
    // A period that starts before the cut-off: nothing asked.
    EXPECT_EQ(DemandeConversionEuro(true, vb::DateSerial(1998, 7, 1), vb::DateSerial(1999, 6, 30)), 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
    // Closing without converting is refused once the books would run into 2002.
    ecran->reponds(QStringLiteral("Cloturer"));
    EXPECT_EQ(DemandeConversionEuro(true, vb::DateSerial(2001, 7, 1), vb::DateSerial(2002, 6, 30)), 1);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Avertissement sur la conversion Euro"));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Monnaie de référence"));
    // Continue, the rates are there, OK: convert now.
    ecran->vide();
    core::CreeDevisesEuroFranc(core::kFrancsParEuro);
    ecran->reponds(QStringLiteral("Continuer"));
    ecran->reponds(QStringLiteral("OK"));
    EXPECT_EQ(DemandeConversionEuro(true, vb::DateSerial(2001, 1, 1), vb::DateSerial(2001, 12, 31)), -1);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Confirmation du passage vers l'Euro"));
    // A currency without a euro value abandons before anything.
    ecran->vide();
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn, valeuro) VALUES ('USD', 'Dollar', False, 0)"));
    ecran->reponds(QStringLiteral("Continuer"));
    EXPECT_EQ(DemandeConversionEuro(true, vb::DateSerial(2001, 1, 1), vb::DateSerial(2001, 12, 31)), 1);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Abandon de la conversion"));
}

TEST_F(ConversionEuro, UnePeriodeQuiCommenceAuButoirEstAvertie)
{
    // The cut-off is the franc's last day: a period starting on it already belongs to the euro.
    ecran->reponds(QStringLiteral("Annuler"));
    EXPECT_EQ(
        DemandeConversionEuro(true, vb::Variant(core::DateButoirDevise()), vb::DateSerial(1999, 12, 30)), 1);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Avertissement sur la conversion Euro"));
}

TEST_F(ConversionEuro, LeCompteDArrondiEstCreeSelonSaRacine)
{
    CreeCompteArrondi(QStringLiteral("477000000"));
    EXPECT_TRUE(QStringLiteral("Régularisation d'arrondis - Conversion passif")
                    .startsWith(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '477000000'")))));
    EXPECT_EQ(nombreLignes(QStringLiteral("PlanCP WHERE Compte = '477000000'")), 1);
    CreeCompteArrondi(QStringLiteral("411000"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411000'"))), QStringLiteral("Clients"));
}

TEST_F(ConversionEuro, UneDeviseInEstDeLEuro)
{
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn, valeuro) VALUES ('DEM', 'Mark', True, 1.95583)"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn, valeuro) VALUES ('USD', 'Dollar', False, 1.1)"));
    EXPECT_EQ(TypeDeviseEuro(QStringLiteral("DEM")), QStringLiteral("I"));
    EXPECT_EQ(TypeDeviseEuro(QStringLiteral("USD")), QStringLiteral("O"));
    EXPECT_EQ(TypeDeviseEuro(QStringLiteral("XXX")), QStringLiteral("O"));
}

TEST_F(ConversionEuro, UnReglementDeLAncienneFormeResteDansSonGroupeDeLettrage)
{
    // The payment of 900 F as older rows hold it: on the debit side, Signe -1.
    execute(QStringLiteral("UPDATE Ecritures SET Sens = 1, Signe = -1 WHERE Numero = 6"));
    ASSERT_TRUE(ConvertitDossierEuro(0));
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'CONVE'")), 2);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE CarLett = 'A'")), 0);
}

TEST_F(ConversionEuro, LesTotauxDUnePieceLisentUneLigneDeLAncienneForme)
{
    // The payment of 900 F as older rows hold it: on the debit side, Signe -1.
    execute(QStringLiteral("UPDATE Ecritures SET Sens = 1, Signe = -1 WHERE Numero = 6"));
    ASSERT_TRUE(ConvertitDossierEuro(0));
    // 152,45 less the 137,20 of the payment on the debit side, 15,24 on the credit side.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Debit FROM EcrEnt WHERE Piece = 2")), 15.25);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Credit FROM EcrEnt WHERE Piece = 2")), 15.24);
}

} // namespace
