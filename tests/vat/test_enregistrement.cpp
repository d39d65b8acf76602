// The recording of a VAT return: the result read as Windows-1252, the header and rubric values
// written, the movements the return took marked once it becomes final, unmarked and deleted with
// it, and a stored declaration written back as a result.

#include "core/ecranscript.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "tests/vat/societe_tva.h"
#include "vat/enregistrement.h"

namespace {

// Each test starts from the same February 2008: a sale entry and a payment whose VAT is carried by
// a register row. A typical test calls EcritDonneesTVA on p, records a made-up result with
// EnregistreDeclaration, then reads the tables back through the helpers below.
class EnregistrementTVA : public SocieteTVA
{
protected:
    void SetUp() override
    {
        SocieteTVA::SetUp();
        company::PutPref(QStringLiteral("TVAREG"), QStringLiteral("O"));
        // February 2008: a sale with VAT on debits, and a payment whose register row is dated in
        // the month.
        vente
            = piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } });
        // The payment's number is kept because the register row points to it. 598 is half of the
        // 1196 sale, so the row below carries 98, half of its 196 of VAT.
        paiement = reglement(598);
        // The entry takes the same date as its register row, 15 February, so both fall inside the
        // period of p.
        execute(QStringLiteral("UPDATE Ecritures SET Date = #02/15/2008# WHERE Numero = ")
            + QString::number(paiement));
        ligneRegistre(paiement, QStringLiteral("445710"), -98, vb::DateSerial(2008, 2, 15));
        p = preparation(QStringLiteral("E"), QStringLiteral("02/08"));
    }
    // A result of three rubrics, which gives three LigneTVA rows once recorded. The fourth item of
    // HD is its forced flag, read back as Force; hd varies so that a second recording can be told
    // from the first.
    QString resultatFinal(bool finale, const QString& hd = QStringLiteral("150"))
    {
        return resultat({ { "CA3", "AADEFINITIVE", finale ? "1" : "0" }, { "CA3", "HD", hd, "1" },
            { "CA3", "JC", "0" } });
    }
    // The values are tied to their declaration by a number, not by its reference, so
    // CodeDeclaration translates ref first.
    long lignesDeclaration()
    {
        return nombre(
            QStringLiteral("LigneTVA WHERE CodeTVA = ") + QString::number(vat::CodeDeclaration(ref)));
    }
    // Register rows bear a mark of their own, apart from the mark on the entry. A row no return
    // has taken reads as an empty string.
    QString registreDeclare()
    {
        return vb::CStr(
            valeur(QStringLiteral("SELECT DeclarationTVA FROM TVAEncaissement WHERE NumeroEcriture = ")
                + QString::number(paiement)));
    }

    const QString ref = QStringLiteral("EM2008/02");
    QList<long> vente;
    long paiement = 0;
    vat::PreparationTVA p;
};

TEST_F(EnregistrementTVA, UneDeclarationNonDefinitiveSEnregistreSansRienMarquerEtSeMetAJourEnPlace)
{
    vat::EcritDonneesTVA(p);
    // The last argument says whether the declaration was already final before this call; the
    // result itself says whether it is final now.
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(false), false));
    EXPECT_FALSE(
        vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA WHERE Reference = 'EM2008/02'"))));
    EXPECT_EQ(lignesDeclaration(), 3);
    // In SQL a Null compared with '' is not true, so entries with a Null mark and entries with an
    // empty one both count as unmarked.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE DeclarationTVA <> ''")), 0);
    EXPECT_EQ(registreDeclare(), QString());

    ASSERT_TRUE(
        vat::EnregistreDeclaration(p.Declaration, resultatFinal(false, QStringLiteral("175")), false));
    // The second recording must replace the first: one header and three values, not two and six,
    // with HD now 175.
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 1);
    EXPECT_EQ(lignesDeclaration(), 3);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT ValeurXML FROM LigneTVA WHERE CodeRubrique = 'HD'"))),
        QStringLiteral("175"));
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT Force FROM LigneTVA WHERE CodeRubrique = 'HD'"))));
}

TEST_F(EnregistrementTVA, LaDeclarationDevenueDefinitiveMarqueCeQuElleAPrisEtPasCeQuiEstVenuDepuis)
{
    vat::EcritDonneesTVA(p);
    // Entered on another workstation while the library was open.
    const QList<long> pendant
        = piece(QStringLiteral("VE"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } },
            QStringLiteral("F9"), vb::DateSerial(2008, 2, 25));
    // The kept movements are the February sale and payment. The sale entered since is absent,
    // although its date, 25 February, lies inside the period.
    EXPECT_EQ(nombre(QStringLiteral("MouvementsTVA WHERE Reference = 'EM2008/02'")), 2);
    // Marking goes by the kept movements and not by a new search on dates. Otherwise the late sale
    // would be held as declared without having been counted in the return.
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(true), false));
    // The call also updates the declaration it is given, so the caller's object agrees with the
    // header in the database.
    EXPECT_TRUE(p.Declaration.Definitive);
    EXPECT_TRUE(
        vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA WHERE Reference = 'EM2008/02'"))));
    EXPECT_EQ(declarationDe(vente.at(0)), ref);
    EXPECT_EQ(registreDeclare(), ref);
    // The payment, through its register row.
    EXPECT_EQ(declarationDe(paiement), ref);
    EXPECT_EQ(declarationDe(pendant.at(0)), QString());

    // Deleted: the marks go with the header, the values and the kept movements.
    ASSERT_TRUE(vat::SupprimeDeclaration(ref));
    // Marks stand in two places, the entries and the register, and both must be cleared for the
    // movements to be free for another return.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE DeclarationTVA <> ''")), 0);
    EXPECT_EQ(registreDeclare(), QString());
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
    EXPECT_EQ(nombre(QStringLiteral("LigneTVA")), 0);
    EXPECT_EQ(nombre(QStringLiteral("MouvementsTVA")), 0);
}

// The header is written with the data file, before the library is called; the recording then
// sets its final flag only, so a declaration shown again keeps the moment it was computed.
TEST_F(EnregistrementTVA, LEnTeteSEcritAvecLeFichierDeDonneesEtLaReeditionGardeSaDate)
{
    // A VB date holds the day in its whole part and the time in its fraction, so adding 0.5 gives
    // noon on 10 March 2008. The time of day lets the test see that the full moment is kept.
    const double calculee = vb::DateSerial(2008, 3, 10).serie + 0.5;
    vb::Horloge::fixe(vb::DateVB(calculee));
    vat::EcritDonneesTVA(p);
    // Checked before any recording: the header is there already, not final, with the period
    // running to 29 February because 2008 is a leap year.
    ASSERT_EQ(
        nombre(QStringLiteral("EnteteTVA WHERE Reference = 'EM2008/02' AND Edition = False AND DateDebut = "
                              "#02/01/2008# AND DateFin = #02/29/2008#")),
        1);
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateTVA FROM EnteteTVA"))).serie, calculee);
    // Shown again from its stored values a month later, and made final.
    vb::Horloge::fixe(vb::DateVB(calculee + 30));
    // The clock now stands 30 days later, so a header rewritten as a whole would show calculee +
    // 30 instead of calculee.
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(true), false));
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA"))));
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateTVA FROM EnteteTVA"))).serie, calculee);
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 1);
    // The time was fixed through a static call, not on the fixture, so it is released for whatever
    // runs next.
    vb::Horloge::libere();
}

TEST_F(EnregistrementTVA, UneDeclarationDejaDefinitiveNeMarquePasUneSecondeFois)
{
    vat::EcritDonneesTVA(p);
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(true), false));
    // The marks are taken off while the declaration stays final. With them in place, a second
    // marking would look the same as none.
    ASSERT_TRUE(vat::DemarqueDeclaration(ref));
    EXPECT_EQ(declarationDe(vente.at(0)), QString());
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(true), true));
    EXPECT_EQ(declarationDe(vente.at(0)), QString());
}

TEST_F(EnregistrementTVA, UnResultatIllisibleOuSansAADEFINITIVENEnregistreRien)
{
    vat::EcritDonneesTVA(p);
    // Collects the message boxes raised by the refused recordings, so that they can be counted at
    // the end.
    core::EcranScript ecran;
    const QString sansDrapeau = resultat({ { "CA3", "HD", "150" } });
    // The reader throws when the flag is absent, while EnregistreDeclaration turns the same
    // failure into a message and False.
    EXPECT_THROW(vat::LitDeclarationDefinitive(sansDrapeau), vb::Erreur);
    // A result cut short.
    const QString tronque = resultat({ { "CA3", "AADEFINITIVE", "1" } });
    QFile f(tronque);
    // Losing its last 20 bytes leaves the document without its end. Its flag says final, yet
    // nothing may be written from a result that cannot be read through.
    ASSERT_TRUE(f.resize(f.size() - 20));
    const QStringList fichiers { sansDrapeau, QStringLiteral("/nonexistent/res.xml"), tronque };
    for (const QString& fichier : fichiers) {
        // The three files are tried on the same declaration, so each refusal must leave the tables
        // as it found them for the next.
        EXPECT_FALSE(vat::EnregistreDeclaration(p.Declaration, fichier, false)) << qPrintable(fichier);
        // The header the data file wrote, still not final.
        EXPECT_EQ(nombre(QStringLiteral("EnteteTVA WHERE Edition = False")), 1);
        EXPECT_EQ(nombre(QStringLiteral("LigneTVA")), 0);
    }
    // One box for each refused file; the direct call to LitDeclarationDefinitive above threw
    // without showing any.
    EXPECT_EQ(ecran.boites().size(), 3);
}

TEST_F(EnregistrementTVA, LeResultatSeLitEnWindows1252QuelQueSoitSonEncodageDeclare)
{
    // The characters œ and € have a byte in Windows-1252 but none in ISO-8859-1, so reading the
    // file as the latter would lose them.
    const QString fichier
        = resultat({ { "CA3", "AADEFINITIVE", "True" }, { "CA3", "AATIERSNOM", "Bœuf €" } });
    EXPECT_TRUE(vat::LitDeclarationDefinitive(fichier));
    const QList<vat::ValeurResultat> v = vat::LitResultatTVA(fichier);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.at(1).Valeur, QStringLiteral("Bœuf €"));
    // A flag that is present but empty means not final, unlike a missing one, which throws. Text
    // and numbers follow the VB sense of a Boolean: True and -1 are true, 0 is false.
    EXPECT_FALSE(vat::LitDeclarationDefinitive(resultat({ { "CA3", "AADEFINITIVE", "" } })));
    EXPECT_FALSE(vat::LitDeclarationDefinitive(resultat({ { "CA3", "AADEFINITIVE", "0" } })));
    EXPECT_TRUE(vat::LitDeclarationDefinitive(resultat({ { "CA3", "AADEFINITIVE", "-1" } })));
}

TEST_F(EnregistrementTVA, LaReeditionRendLesValeursEnregistrees)
{
    vat::EcritDonneesTVA(p);
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(false), false));
    // Turns the stored LigneTVA rows back into a file that LitResultatTVA can read, the reverse of
    // the recording.
    const QString fichier = vat::EcritResultatReedition(ref);
    EXPECT_TRUE(QFileInfo(fichier).fileName().startsWith(QStringLiteral("Rub")));
    const QList<vat::ValeurResultat> v = vat::LitResultatTVA(fichier);
    ASSERT_EQ(v.size(), 3);
    QStringList lues;
    for (const vat::ValeurResultat& x : v)
        lues << x.CodeImprime + u'/' + x.CodeRubrique + u'=' + x.Valeur
                + (x.Force ? QStringLiteral("!") : QString());
    // Each value was made into one text, such as CA3/HD=150! where the mark stands for forced.
    // Sorting leaves the order of the rows out of the comparison.
    lues.sort();
    EXPECT_EQ(lues, (QStringList { "CA3/AADEFINITIVE=0", "CA3/HD=150!", "CA3/JC=0" }));
}

} // namespace

namespace {

TEST_F(EnregistrementTVA, LesMouvementsAnterieursPrisDansLaDeclarationSontMarquesAvecElle)
{
    const QList<long> janvier = piece(QStringLiteral("VE"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } },
        QStringLiteral("J1"), vb::DateSerial(2008, 1, 15));
    // Without the switch the January sale stays for a later return.
    vat::EcritDonneesTVA(p);
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(false), false));
    // The same declaration is computed again with earlier movements allowed, before it becomes
    // final.
    p.MouvementsAnterieurs = true;
    vat::EcritDonneesTVA(p);
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration, resultatFinal(true), false));
    EXPECT_EQ(declarationDe(janvier.at(0)), ref);
    EXPECT_EQ(declarationDe(vente.at(0)), ref);
    // The second computation replaces the kept movements: the February sale, the payment and the
    // January sale make 3, where adding to the first 2 would give 5.
    EXPECT_EQ(nombre(QStringLiteral("MouvementsTVA WHERE Reference = 'EM2008/02'")), 3);
}

} // namespace

namespace {

TEST_F(EnregistrementTVA, UneRubriqueDateSEnregistreSousLaFormeDesDates)
{
    // The type D on the rubric is what makes its value a date; the result file itself carries only
    // text.
    execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Type) VALUES ('CA3', 'AADATEDEPOT', 'D')"));
    vat::EcritDonneesTVA(p);
    ASSERT_TRUE(vat::EnregistreDeclaration(p.Declaration,
        resultat({ { "CA3", "AADEFINITIVE", "0" }, { "CA3", "AADATEDEPOT", "2008-03-15T00:00:00" } }), false));
    // The time part is dropped: 2008-03-15T00:00:00 is stored as 2008-03-15.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT ValeurXML FROM LigneTVA WHERE CodeRubrique = 'AADATEDEPOT'"))),
        QStringLiteral("2008-03-15"));
}

} // namespace

namespace {

// One customer payment whose register rows fall due in two quarters: the second quarter's final
// return marks its May row only, and the July row is left to the third quarter's.
TEST_F(EnregistrementTVA, UneDeclarationDefinitiveNeMarqueQueLesLignesDeRegistreQuElleAPrises)
{
    const long paiementT2 = reglement(1196, QStringLiteral("F2"));
    ligneRegistre(paiementT2, QStringLiteral("445710"), -98, vb::DateSerial(2008, 5, 20));
    ligneRegistre(paiementT2, QStringLiteral("445710"), -98, vb::DateSerial(2008, 7, 10));
    // Both rows share the payment number, the account and the amount, so the month of DateTVA is
    // the only way to tell them apart.
    const auto declarationDuRegistre = [&](int mois) {
        return vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM TVAEncaissement WHERE NumeroEcriture = %1 "
                                              "AND Month(DateTVA) = %2")
                .arg(paiementT2)
                .arg(mois)));
    };

    vat::PreparationTVA t2 = preparation(QStringLiteral("T"), QStringLiteral("04/08"));
    vat::EcritDonneesTVA(t2);
    ASSERT_TRUE(vat::EnregistreDeclaration(t2.Declaration, resultatFinal(true), false));
    EXPECT_EQ(declarationDuRegistre(5), t2.Declaration.ReferenceDeclaration);
    EXPECT_EQ(declarationDuRegistre(7), QString());

    const vat::SelectionTVA t3 = selection(QStringLiteral("T"), QStringLiteral("07/08"));
    // The July row must still be offered to the third quarter, although another row of the same
    // payment has been declared.
    EXPECT_EQ(lignes(vat::SqlRegistres(t3, false, false, false)), 1);
    vat::PreparationTVA p3 = preparation(QStringLiteral("T"), QStringLiteral("07/08"));
    vat::EcritDonneesTVA(p3);
    ASSERT_TRUE(vat::EnregistreDeclaration(p3.Declaration, resultatFinal(true), false));
    EXPECT_EQ(declarationDuRegistre(7), p3.Declaration.ReferenceDeclaration);
    // The later return must not overwrite the mark of the earlier one on the May row.
    EXPECT_EQ(declarationDuRegistre(5), t2.Declaration.ReferenceDeclaration);
}

} // namespace
