// The balance import's short way (server::MajReportsN1EnLot) against the account object: twin
// accounts, one written by the batch, the other by the object, end with the same stored values and
// the same lines of the user log; an account the batch cannot prove it writes as the object does
// is left untouched for the object; a row another connection holds in edit is refused as the
// object refuses it.

#include "company/transaction.h"
#include "core/modbase.h"
#include "exports/importbalance.h"
#include "server/clscompte.h"
#include "session/societe.h"
#include "tests/exports/societe_exports.h"

#include <gtest/gtest.h>

namespace {

using server::ClsCompte;

// A clock of waits that moves 10 seconds at each reading: a wait for a lock gives up at once.
class HorlogeRapide : public core::HorlogeAttente
{
public:
    HorlogeRapide() { core::installeHorlogeAttente(this); }
    ~HorlogeRapide() override { core::installeHorlogeAttente(nullptr); }
    double secondes() override { return m_t += 10; }
    void pause(int) override { }

private:
    double m_t = 0;
};

class ReportsN1EnLotTest : public SocieteExports
{
protected:
    void SetUp() override
    {
        SocieteExports::SetUp();
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        company::PutPref(QStringLiteral("PAFFN1"), QStringLiteral("N"));
        company::PutPref(QStringLiteral("P1"), QStringLiteral("20"));
        company::PutPref(QStringLiteral("P13"), QStringLiteral("30J"));
        company::PutPref(QStringLiteral("P15"), QStringLiteral("5000"));
    }

    // An account as the chart window creates it.
    void cree(const QString& compte)
    {
        company::TransactionPoste t;
        ClsCompte c;
        c.Init(compte, server::ModeCreation);
        c.setNom(QStringLiteral("Libellé d'origine"));
        ASSERT_NE(c.MajDansLot(), server::MajRefusee) << compte.toStdString();
        ASSERT_TRUE(t.valide());
    }
    // The label and N-1 amounts written by the object, as the import gives them.
    int parObjet(const QString& compte, const QString& nom, double debit, double credit)
    {
        company::TransactionPoste t;
        ClsCompte c;
        c.SetMessage(false);
        if (!c.Init(compte, server::ModeLecture)) c.Init(compte, server::ModeCreation);
        c.setCompte(compte);
        c.setNom(nom);
        c.setDebit(3, vb::Currency::fromDouble(debit));
        c.setCredit(3, vb::Currency::fromDouble(credit));
        c.setImportBalance(true);
        const int r = c.MajDansLot();
        if (r == server::MajRefusee || !t.valide()) return server::MajRefusee;
        return r;
    }
    // The same by the batch: whether it wrote the account.
    bool parLot(const QString& compte, const QString& nom, double debit, double credit)
    {
        company::TransactionPoste t;
        server::MajReportsN1EnLot lot({ compte });
        const bool ecrit
            = lot.ecrit(compte, nom, vb::Currency::fromDouble(debit), vb::Currency::fromDouble(credit));
        EXPECT_TRUE(t.valide());
        return ecrit;
    }
    // Every stored value of the account's row in `table` but its key, with its kind.
    QStringList ligne(const QString& table, const QString& compte)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Compte = '") + compte + u'\'',
            dao::dbOpenSnapshot);
        QStringList valeurs;
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.fields().Count(); ++i) {
                if (rs(i).Name().compare(QLatin1String("Compte"), Qt::CaseInsensitive) == 0) continue;
                const vb::Variant v = rs(i).Value();
                valeurs << rs(i).Name() + u'=' + QString::number(int(v.kind())) + u':'
                        + (v.isNull() ? QStringLiteral("Null") : vb::CStr(v));
            }
        rs.Close();
        return valeurs;
    }
    QStringList journalUtilisateur()
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Utilisateur, Option, action, DateAction FROM HUtil"), dao::dbOpenSnapshot);
        QStringList l;
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::CStr(rs(0).Value()) + u'|' + vb::CStr(rs(1).Value()) + u'|' + vb::CStr(rs(2).Value())
                    + u'|' + vb::CStr(rs(3).Value());
        rs.Close();
        return l;
    }
};

TEST_F(ReportsN1EnLotTest, UnCompteEcritParLeLotLEstCommeParLObjet)
{
    // Twins of each kind: the first written by the batch, the second by the object.
    const struct
    {
        const char* lot;
        const char* objet;
        double debit, credit;
    } cas[] = {
        { "401000001", "401000002", 0, 1200.5 }, // supplier, with its third-party row
        { "411000001", "411000002", 300, 0 }, // customer: settlement and ceiling from the preferences
        { "445710001", "445710002", 0, 20.25 }, // VAT, with its rate
        { "512000001", "512000002", 88000, 0 }, // bank
        { "101000001", "101000002", 0, 0 }, // nothing on N-1
    };
    const QString nom = QStringLiteral("Libellé importé").leftJustified(30);
    for (const auto& c : cas) {
        const QString a = QString::fromLatin1(c.lot), b = QString::fromLatin1(c.objet);
        cree(a);
        cree(b);
        // Amounts written once before: the import replaces them.
        ASSERT_NE(parObjet(a, QStringLiteral("Avant"), 7, 0), server::MajRefusee);
        ASSERT_NE(parObjet(b, QStringLiteral("Avant"), 7, 0), server::MajRefusee);
        const qsizetype avant = journalUtilisateur().size();
        ASSERT_TRUE(parLot(a, nom, c.debit, c.credit)) << c.lot;
        const QStringList parLeLot = journalUtilisateur().mid(avant);
        ASSERT_NE(parObjet(b, nom, c.debit, c.credit), server::MajRefusee) << c.objet;
        EXPECT_EQ(journalUtilisateur().mid(avant + parLeLot.size()), parLeLot) << c.lot;
        EXPECT_EQ(parLeLot.size(), 1) << c.lot;
        EXPECT_EQ(ligne(QStringLiteral("PlanCP"), a), ligne(QStringLiteral("PlanCP"), b)) << c.lot;
        EXPECT_EQ(ligne(QStringLiteral("PlanTiers"), a), ligne(QStringLiteral("PlanTiers"), b)) << c.lot;
        EXPECT_EQ(ligne(QStringLiteral("PlanAna"), a), ligne(QStringLiteral("PlanAna"), b)) << c.lot;
    }
    EXPECT_EQ(somme(QStringLiteral("SELECT CreditP1 FROM PlanCP WHERE Compte = '401000001'")), 1200.5);
}

TEST_F(ReportsN1EnLotTest, UnCompteQueLObjetEcriraitAutrementLuiEstLaisse)
{
    // Each account is changed so that the object would rewrite more than its label and amounts,
    // ask, or create it: the batch writes nothing, and the object then writes it.
    const struct
    {
        const char* nom;
        const char* compte;
        const char* sql; // "" for none; %1 the account
    } cas[] = {
        { "nom court vide", "512000003", "UPDATE PlanCP SET NomC = '' WHERE Compte = '%1'" },
        { "note Null", "512000004", "UPDATE PlanCP SET [Note] = Null WHERE Compte = '%1'" },
        { "option Null", "512000005", "UPDATE PlanCP SET FLCLET = Null WHERE Compte = '%1'" },
        { "analytique", "512000006", "UPDATE PlanCP SET FlCana = True WHERE Compte = '%1'" },
        { "RIB partiel", "401000003", "UPDATE PlanTiers SET Banque = '30002' WHERE Compte = '%1'" },
        { "civilité en capitales", "411000003",
            "UPDATE PlanTiers SET Civilite = 'MONSIEUR' WHERE Compte = '%1'" },
        { "sans ligne de tiers", "401000004", "DELETE FROM PlanTiers WHERE Compte = '%1'" },
        { "taux à plus de 4 décimales", "445710003",
            "UPDATE PlanCP SET TxTVA = 19.60001 WHERE Compte = '%1'" },
        { "absent du plan", "", "" },
    };
    const QString nom = QStringLiteral("Libellé importé").leftJustified(30);
    for (const auto& c : cas) {
        const QString compte = *c.compte ? QString::fromLatin1(c.compte) : QStringLiteral("512000099");
        if (*c.compte) cree(compte);
        if (*c.sql) execute(QString::fromUtf8(c.sql).arg(compte));
        const QStringList avant = ligne(QStringLiteral("PlanCP"), compte);
        const QStringList tiersAvant = ligne(QStringLiteral("PlanTiers"), compte);
        const qsizetype lignes = journalUtilisateur().size();
        EXPECT_FALSE(parLot(compte, nom, 10, 0)) << c.nom;
        EXPECT_EQ(ligne(QStringLiteral("PlanCP"), compte), avant) << c.nom;
        EXPECT_EQ(ligne(QStringLiteral("PlanTiers"), compte), tiersAvant) << c.nom;
        EXPECT_EQ(journalUtilisateur().size(), lignes) << c.nom;
    }
    // The key as the file gives it, in another case than the chart's.
    cree(QStringLiteral("40100000A"));
    EXPECT_FALSE(parLot(QStringLiteral("40100000a"), nom, 10, 0));
    EXPECT_EQ(somme(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '40100000A'")), 0);
}

TEST_F(ReportsN1EnLotTest, UnCompteTenuEnEditionParUnAutrePosteEstRefuseCommeParLObjet)
{
    cree(QStringLiteral("401000001"));
    cree(QStringLiteral("512000001"));
    const QStringList avant = ligne(QStringLiteral("PlanCP"), QStringLiteral("401000001"));
    // Another connection edits the supplier, holding its record lock.
    dao::Database autre = dao::DBEngine().OpenDatabase(base());
    dao::Recordset edition = autre.OpenRecordset(
        QStringLiteral("SELECT * FROM PlanCP WHERE Compte = '401000001'"), dao::dbOpenDynaset);
    edition.setLockEdits(true);
    edition.Edit();
    const HorlogeRapide horloge; // the object's wait for the lock gives up without a real wait

    EXPECT_FALSE(parLot(QStringLiteral("401000001"), QStringLiteral("Fournisseur"), 0, 10));
    EXPECT_EQ(ligne(QStringLiteral("PlanCP"), QStringLiteral("401000001")), avant);
    // The object refuses it: so does the import, which names it and writes nothing.
    EXPECT_EQ(
        parObjet(QStringLiteral("401000001"), QStringLiteral("Fournisseur"), 0, 10), server::MajRefusee);
    const QString fichier = chemin(QStringLiteral("balance.txt"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("512000001;Banque;10;0\r\n401000001;Fournisseur;0;10\r\n");
    }
    const exports::ResultatImportBalance r = exports::ImporteBalance(fichier);
    EXPECT_FALSE(r.ecrit);
    EXPECT_EQ(r.compteEnEchec, QStringLiteral("401000001"));
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_TRUE(ecran->boites().last().texte.startsWith(
        QStringLiteral("Le compte 401000001 n'a pas pu être mis à jour.")))
        << ecran->boites().last().texte.toStdString();
    EXPECT_EQ(ligne(QStringLiteral("PlanCP"), QStringLiteral("401000001")), avant);
    EXPECT_EQ(somme(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '512000001'")), 0);

    // Once the other lets go, the import is whole, the supplier written by the batch.
    edition.CancelUpdate();
    edition.Close();
    autre.Close();
    const exports::ResultatImportBalance libre = exports::ImporteBalance(fichier);
    EXPECT_TRUE(libre.ecrit);
    EXPECT_EQ(somme(QStringLiteral("SELECT CreditP1 FROM PlanCP WHERE Compte = '401000001'")), 10);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '401000001'"))).trimmed(),
        QStringLiteral("Fournisseur"));
}

} // namespace
