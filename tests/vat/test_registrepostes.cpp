// The register of a payment edited on this workstation while another workstation, a process of
// its own, letters the account or declares: a save reads the register again inside its
// transaction, so a declared register is never changed and no payment gets its VAT twice.

#include "core/ecranscript.h"
#include "tests/support/processus.h"
#include "tests/vat/societe_registre.h"
#include "vat/registre.h"

#include <memory>
#include <vector>

namespace {

class RegistrePostes : public SocieteRegistre
{
protected:
    void SetUp() override
    {
        SocieteRegistre::SetUp();
        // The company record keeps the last lettering code handed out.
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DernCarLett) VALUES ('Société', '')"));
    }
    // The other workstation, ready to take commands.
    std::unique_ptr<vztest::ProcessusAide> autrePoste()
    {
        auto p = std::make_unique<vztest::ProcessusAide>(QStringLiteral("vz_vat_aide"), QStringList { racine(), donneesWin() });
        EXPECT_TRUE(p->attend(QStringLiteral("pret")));
        return p;
    }
    static void termine(vztest::ProcessusAide& p)
    {
        p.fermeEntree();
        EXPECT_EQ(p.attendFin(), 0) << p.erreurs().toStdString();
    }
    vat::RegistrePaiement ouvre(long numero)
    {
        vat::RegistrePaiement r;
        EXPECT_TRUE(r.Ouvre(numero, QStringLiteral("411000001"), 4, QStringLiteral("T"), vb::DateSerial(2008, 3, 5)));
        return r;
    }
    static vat::LigneGrilleRegistre ligne(double montant)
    {
        vat::LigneGrilleRegistre l;
        l.compte = QStringLiteral("445710");
        l.montant = montant;
        l.reference = QStringLiteral("F1");
        l.dateTVA = vb::DateSerial(2008, 3, 5);
        return l;
    }
    QString montants(long numero)
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Montant, DeclarationTVA FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(numero)
                + QStringLiteral(" ORDER BY Montant"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::CStr(rs(0).Value()) + u'/' + vb::CStr(rs(1).Value());
        rs.Close();
        return l.join(u' ');
    }
};

TEST_F(RegistrePostes, UnRegistreDeclareParUnAutrePostePendantLaSaisieNeSEnregistrePlus)
{
    facture();
    const long n = reglement(598);
    registre(n, QStringLiteral("445710"), -98);
    core::EcranScript ecran;
    vat::RegistrePaiement r = ouvre(n);
    ASSERT_FALSE(r.lectureSeule());
    QList<vat::LigneGrilleRegistre> grille = r.lignes();
    ASSERT_EQ(grille.size(), 1);
    grille[0].montant = 50;

    auto poste = autrePoste();
    EXPECT_EQ(poste->commande(QStringLiteral("declare ET2008/03")), QStringLiteral("declare 1"));
    // This workstation's grid still shows the register open; the save finds it declared.
    EXPECT_FALSE(r.Enregistre(grille));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("déclaré"))) << ecran.boites().at(0).texte.toStdString();
    EXPECT_EQ(montants(n), QStringLiteral("-98/ET2008/03"));
    termine(*poste);
}

TEST_F(RegistrePostes, LeLettrageDUnAutrePosteEtLaSaisieDeCeluiCiNeDonnentJamaisDeuxFoisLaTVADUnReglement)
{
    facture(QStringLiteral("F1"));
    piece(QStringLiteral("VE"), { { "411000001", 2392 }, { "706000", -2000 }, { "445710", -392 } }, QStringLiteral("F2"));
    const long r1 = reglement(1196, QStringLiteral("F1"));
    const long r2 = reglement(2392, QStringLiteral("F2"));
    core::EcranScript ecran;
    // The second payment's register saved here before the lettering; the first one's open here.
    ASSERT_TRUE(ouvre(r2).Enregistre({ ligne(100) }));
    vat::RegistrePaiement premier = ouvre(r1);
    ASSERT_TRUE(premier.lignes().isEmpty());

    auto poste = autrePoste();
    EXPECT_EQ(poste->commande(QStringLiteral("lettre 411000001")), QStringLiteral("lettre 2"));
    // The lettering wrote the share of the payment without rows, and left the other one's.
    EXPECT_EQ(montants(r1), QStringLiteral("-196/"));
    EXPECT_EQ(montants(r2), QStringLiteral("-100/"));

    // This workstation's save replaces what the lettering wrote meanwhile: one row, not two.
    ASSERT_TRUE(premier.Enregistre({ ligne(150) }));
    EXPECT_EQ(montants(r1), QStringLiteral("-150/"));
    EXPECT_EQ(premier.lignes().size(), 1);
    EXPECT_TRUE(ecran.boites().isEmpty());
    termine(*poste);
}

TEST_F(RegistrePostes, DeuxPostesLettrantLeMemeCompteEcriventChaqueReglementUneSeuleFois)
{
    constexpr int kReglements = 25;
    QList<long> reglements;
    for (int i = 0; i < kReglements; ++i) {
        const QString ref = QStringLiteral("F%1").arg(i);
        const double ht = 1000 + 10 * i;
        piece(QStringLiteral("VE"), { { "411000001", ht + 196 }, { "706000", -ht }, { "445710", -196 } }, ref);
        reglements << reglement(ht + 196, ref);
    }
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (int i = 0; i < 2; ++i) postes.push_back(autrePoste());
    for (auto& p : postes) p->ecrit(QStringLiteral("lettre 411000001"));
    int lettres = 0;
    for (auto& p : postes) {
        const QString reponse = p->lit(300000);
        ASSERT_TRUE(reponse.startsWith(QStringLiteral("lettre "))) << reponse.toStdString() << p->erreurs().toStdString();
        lettres += reponse.mid(7).toInt();
    }
    // Between them they lettered every pair once.
    EXPECT_EQ(lettres, kReglements);
    for (long n : reglements) EXPECT_EQ(montants(n), QStringLiteral("-196/")) << n;
    EXPECT_EQ(nombre(QStringLiteral("TVAEncaissement")), kReglements);
    for (auto& p : postes) termine(*p);
}

} // namespace
