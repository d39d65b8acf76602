// The due-date split of an entry line against the financial module in memory: the due dates of
// the payment terms written at the first opening, the cash due date, credit notes recorded as
// payments, the checks of the cells, of "&Valider;F2" and "&Quitter;Ech", the reservation, and
// FlEch.

#include "company/preferences.h"
#include "core/ini.h"
#include "entry/ecrituresmaj.h"
#include "entry/repartitionecheances.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

// A due-date line as typed: its date, mode of payment, share and amount.
entry::LigneEcheance echeance(const QString& date, const QString& mode, double pourcent = 0, double montant = 0)
{
    // The id and the label keep their defaults, as on a line just typed that has not been written.
    entry::LigneEcheance l;
    l.date = date;
    l.modeP = mode;
    l.pourcent = pourcent;
    l.montant = montant;
    return l;
}

// The boxes show "@" as line breaks: the texts are compared as the program writes them.
QString avecArobases(QString texte)
{
    // The pair goes first: replacing the line feed alone beforehand would leave a stray carriage
    // return before each "@".
    return texte.replace(QLatin1String("\r\n"), QLatin1String("@")).replace(u'\n', u'@');
}

// The entry date behind the expected due dates: 30 days after 3 May 2007 is 2 June 2007.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);

// Gives the tests a company with two customer accounts, one with payment terms and one without,
// and a financial module held in memory whose due dates, payments and calls can be inspected.
class Repartition : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        // Without this flag on the account, Charge refuses to split the line.
        execute(QStringLiteral("UPDATE PlanCP SET FlCech = True WHERE Compte IN ('411000', '401000')"));
        compte(QStringLiteral("411TERME"), QStringLiteral("FlCech, FlSEch"), QStringLiteral("True, True"));
        execute(QStringLiteral("INSERT INTO Modereglement (Code, Nom) VALUES ('3070', '30 % et 70 %')"));
        // The terms 3070 ask for 30 % at once in mode C, then 70 % after 30 days in mode V.
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 1, 30, 0, 'C', 'C')"));
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 2, 70, 30, 'N', 'V')"));
        // Links the terms to 411TERME alone; 411000 has none and takes the path of the single cash
        // due date.
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, CodeRgl) VALUES ('411TERME', '3070')"));
        // The module is handed over by address, so it must live as long as calls can reach it.
        entry::installeModuleFinancier(&module);
    }

    // A voucher of `montant` on `client` (credit when negative) against 706000; the client
    // line's Numero.
    long piece(const QString& client, double montant)
    {
        entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
        // The second line takes the opposite amount so that the voucher balances.
        QList<entry::LigneEcriture> l { ligne(client, montant, QStringLiteral("FA1")),
            ligne(QStringLiteral("706000"), -montant, QStringLiteral("FA1")) };
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function returning long.
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // The number is read after EcritPiece, which fills it in the line list.
        return l.at(0).Numero;
    }
    int flEch(long numero)
    {
        // The values met in these tests are 0 when the line is not settled by written due dates,
        // -1 when it is, and -2 when a credit note was recorded as a payment.
        return static_cast<int>(somme(QStringLiteral("SELECT FlEch FROM Ecritures WHERE Numero = %1").arg(numero)));
    }
    QStringList textes() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << avecArobases(b.texte);
        return t;
    }

    ModuleFinancierMemoire module;
    entry::RepartitionEcheances r;
};

// Follows 1000 through the terms 3070: 300 on the entry date and 700 thirty days later.
TEST_F(Repartition, LesConditionsDeReglementCreentLesEcheancesALaPremiereOuverture)
{
    const long numero = piece(QStringLiteral("411TERME"), 1000);
    ASSERT_TRUE(r.Charge(numero));
    ASSERT_EQ(r.lignes.size(), 2);
    EXPECT_EQ(r.lignes.at(0).montant, 300);
    EXPECT_EQ(r.lignes.at(0).date, QStringLiteral("03/05/07"));
    EXPECT_EQ(r.lignes.at(1).montant, 700);
    EXPECT_EQ(r.lignes.at(1).modeP, QStringLiteral("V"));
    EXPECT_EQ(r.lignes.at(1).date, QStringLiteral("02/06/07"));
    // Both due dates are in the module as soon as Charge returns, with no call to Valide.
    ASSERT_EQ(module.echeances.size(), 2);
    EXPECT_EQ(module.echeances.at(1).mtDev, 700);
    EXPECT_EQ(module.echeances.at(1).refDoc, QStringLiteral("FA1"));
    EXPECT_NE(r.lignes.at(1).id, 0);
    EXPECT_EQ(flEch(numero), -1);
    EXPECT_DOUBLE_EQ(r.Pourcentage(), 100);

    // The second opening reads them back.
    entry::RepartitionEcheances encore;
    // A fresh object finds the two due dates and works out the share again, 300 of 1000 being 30;
    // the module still holds two, so nothing was created twice.
    ASSERT_TRUE(encore.Charge(numero));
    ASSERT_EQ(encore.lignes.size(), 2);
    EXPECT_EQ(encore.lignes.at(0).pourcent, 30);
    EXPECT_EQ(module.echeances.size(), 2);
}

TEST_F(Repartition, SansConditionsUneEcheanceComptantEcriteALaValidation)
{
    const long numero = piece(QStringLiteral("411000"), 1000);
    ASSERT_TRUE(r.Charge(numero));
    ASSERT_EQ(r.lignes.size(), 1);
    EXPECT_EQ(r.lignes.at(0).modeP, QStringLiteral("C"));
    EXPECT_EQ(r.lignes.at(0).pourcent, 100);
    // Unlike due dates from payment terms, the cash line is just a proposal until Valide writes
    // it.
    EXPECT_TRUE(module.echeances.isEmpty());
    ASSERT_TRUE(r.Valide());
    EXPECT_EQ(module.echeances.size(), 1);
    EXPECT_EQ(flEch(numero), -1);
}

TEST_F(Repartition, UneRepartitionIncompleteDemandeConfirmationALaValidation)
{
    const long numero = piece(QStringLiteral("411000"), 1000);
    ASSERT_TRUE(r.Charge(numero));
    r.lignes[0].montant = 600;
    // The cell is changed first, then ChangeMontant receives the former value, 1000, and brings
    // the share to 600 / 1000 = 60.
    ASSERT_TRUE(r.ChangeMontant(0, 1000));
    EXPECT_EQ(r.lignes.at(0).pourcent, 60);
    // The answer is queued before the call that shows the box; a "no" makes Valide return false.
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(r.Valide());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_EQ(textes().at(0),
        QStringLiteral("Le montant réparti ") + entry::RepartitionEcheances::TexteMontant(600)
            + QStringLiteral(" n'est pas@égal au montant de l'écriture ") + entry::RepartitionEcheances::TexteMontant(1000)
            + QStringLiteral("@Confirmez-vous votre saisie ?"));
    // "&Quitter;Ech" leaves it without a word, and only written due dates count for FlEch.
    EXPECT_TRUE(r.Quitte());
    EXPECT_EQ(ecran->boites().size(), 1);
    // The line was never written, so the entry does not count as split even though an amount had
    // been typed.
    EXPECT_EQ(flEch(numero), 0);
}

TEST_F(Repartition, AvecEch100LesDeuxBoutonsRefusentUneRepartitionIncomplete)
{
    // With this preference the question becomes a refusal, and leaving is barred as well as
    // validating.
    company::PutPref(QStringLiteral("ECH100"), QStringLiteral("O"));
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    // Only the amount is altered, without ChangeMontant, so the check has to work from the amounts
    // and not from the share shown on the line.
    r.lignes[0].montant = 600;
    EXPECT_FALSE(r.Valide());
    EXPECT_FALSE(r.Quitte());
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(textes().at(0).startsWith(QStringLiteral("Le montant réparti (")));
    EXPECT_TRUE(textes().at(1).endsWith(QStringLiteral("Veuillez saisir une répartition complète du montant comptable ")
        + entry::RepartitionEcheances::TexteMontant(1000) + u'.'));
}

TEST_F(Repartition, AuDelaDeCentPourCentLesDeuxBoutonsRefusent)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    // 1200 of 1000 is 120 %. Going over is refused by both buttons without the ECH100 preference.
    r.lignes[0].montant = 1200;
    EXPECT_FALSE(r.Valide());
    EXPECT_FALSE(r.Quitte());
    EXPECT_EQ(textes(),
        QStringList(2, QStringLiteral("Le pourcentage de répartition est supérieur à 100%,@Modifiez votre saisie.")));
}

TEST_F(Repartition, CentPourCentAuxDeuxDecimalesPasseSansQuestion)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    // Rounded to two decimals, 99.995 counts as 100, so a gap of five cents on 1000 passes.
    r.lignes[0].montant = 999.95; // 99,995 %
    EXPECT_TRUE(r.Valide());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Repartition, ChaqueLigneIncompleteEstNommeeALaValidation)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    // The two lines add up to 1000, which keeps the check of the total out of the way and leaves
    // the missing field as the only fault.
    r.lignes[0].montant = 500;
    r.lignes << echeance(QStringLiteral("10/06/07"), QString(), 50, 500);
    EXPECT_FALSE(r.Valide());
    // The text numbers lines from 1, so index 1 is named as the second.
    EXPECT_EQ(textes().value(0), QStringLiteral("Veuillez renseigner le mode de règlement pour@le montant ")
            + entry::RepartitionEcheances::TexteMontant(500) + QStringLiteral("( 2 ième ligne)."));
    // Now the mode is there and the date is missing; the message names the line by its mode, B
    // being shown as "Carte Bancaire".
    r.lignes[1] = echeance(QString(), QStringLiteral("B"), 50, 500);
    EXPECT_FALSE(r.Valide());
    EXPECT_EQ(textes().value(1),
        QStringLiteral("Veuillez renseigner la date de la répartition pour@le montant règlé par Carte Bancaire ( 2 ième "
                       "ligne)."));
}

TEST_F(Repartition, UneDateAvantLEcritureEstRefuseeEtLeLibelleDeLaPremiereLigneSuit)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    r.lignes << entry::LigneEcheance();
    r.lignes[1].date = QStringLiteral("02/05/07");
    // The day before the entry is refused, and the cell goes back to the former value passed as
    // second argument, here empty.
    EXPECT_FALSE(r.ChangeDate(1, QString()));
    EXPECT_EQ(r.lignes.at(1).date, QString());
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Saisissez une date d'échéance postérieure ou égale à la date de votre écriture.") });
    // The entry's own date is the earliest accepted. Accepting it also copies the label of the
    // first line into this new one.
    r.lignes[1].date = QStringLiteral("03/05/07");
    EXPECT_TRUE(r.ChangeDate(1, QString()));
    EXPECT_EQ(r.lignes.at(1).libelle, QStringLiteral("Ligne 411000"));
    // Emptied on a line the module does not hold: the line goes.
    r.lignes[1].date.clear();
    // Tells the caller that the line has left the list, so that an index held on it is no longer
    // valid.
    bool supprimee = false;
    EXPECT_TRUE(r.ChangeDate(1, QStringLiteral("03/05/07"), &supprimee));
    EXPECT_TRUE(supprimee);
    EXPECT_EQ(r.lignes.size(), 1);
}

TEST_F(Repartition, UneEcheancePointeeNeChangePasSaufSonLibelle)
{
    const long numero = piece(QStringLiteral("411TERME"), 1000);
    ASSERT_TRUE(r.Charge(numero));
    // Marked after Charge, once the due dates exist, so that the lock bears on later changes and
    // not on their creation.
    module.nonModifiables.insert(numero);
    r.lignes[0].montant = 250;
    EXPECT_FALSE(r.ChangeMontant(0, 300));
    // The refused amount is replaced by the former value, 300, given to the call.
    EXPECT_EQ(r.lignes.at(0).montant, 300);
    EXPECT_EQ(textes(),
        QStringList { QStringLiteral("Cette échéance n'est pas modifiable,@ elle est pointée par un ou plusieurs règlements.") });
    r.lignes[0].libelle = QStringLiteral("Acompte");
    // The label escapes the lock: it is accepted without a box and marks the line as changed.
    r.ChangeLibelle(0, QStringLiteral("Ligne 411TERME"));
    EXPECT_TRUE(r.ligneModifiee);
}

TEST_F(Repartition, UneEcheanceReserveeAilleursEstEnLectureSeule)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411TERME"), 1000)));
    const long id = r.lignes.at(1).id;
    // An empty text means the reservation was obtained. Taking it directly from the module plays
    // the other workstation.
    ASSERT_TRUE(module.ReserveEcheance(id).isEmpty()); // another workstation
    EXPECT_EQ(r.EntreLigne(1), QStringLiteral("Echéance utilisée par un autre poste Aucune modification n'est possible sur cette ligne."));
    EXPECT_TRUE(r.lectureSeule);
    // Moving to a free line gives an empty message, and its id becomes the one reserved.
    EXPECT_EQ(r.EntreLigne(0), QString());
    EXPECT_EQ(r.reservee, r.lignes.at(0).id);
    r.Libere();
    // The module grants the same due date again, which proves that Libere gave it back.
    EXPECT_TRUE(module.ReserveEcheance(r.lignes.at(0).id).isEmpty());
}

TEST_F(Repartition, SolderMetLeResteDansLaLigne)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    r.lignes[0].montant = 400;
    r.lignes << echeance(QStringLiteral("10/06/07"), QStringLiteral("V"));
    // The balance is the entry's amount less the other lines: 1000 - 400 = 600, a share of 60.
    ASSERT_TRUE(r.Solde(1));
    EXPECT_EQ(r.lignes.at(1).montant, 600);
    EXPECT_EQ(r.lignes.at(1).pourcent, 60);
    EXPECT_TRUE(r.ligneModifiee);
    EXPECT_TRUE(r.QuitteLigne(1));
    // Leaving the line writes that line alone; the first one, never left, is not yet in the
    // module.
    EXPECT_EQ(module.echeances.size(), 1);
    // At this point 400 + 600 covers the whole entry.
    EXPECT_TRUE(r.ValidationAutomatique(1));
}

TEST_F(Repartition, UneLigneQuitteeSansDateOuSansMontantEstRefusee)
{
    ASSERT_TRUE(r.Charge(piece(QStringLiteral("411000"), 1000)));
    r.lignes << echeance(QStringLiteral("10/06/07"), QStringLiteral("V"));
    // The date and the mode are filled in, but the amount is still 0.
    EXPECT_FALSE(r.QuitteLigne(1));
    // This time the amount is given and the date missing; each fault has its own message.
    r.lignes[1] = echeance(QString(), QStringLiteral("V"), 10, 100);
    EXPECT_FALSE(r.QuitteLigne(1));
    EXPECT_EQ(textes(), (QStringList { QStringLiteral("Le montant de l'échéance doit être différent de 0."),
                            QStringLiteral("Vous devez saisir une date.") }));
}

TEST_F(Repartition, UnAvoirClientSEnregistreCommeReglementSurAccord)
{
    const long numero = piece(QStringLiteral("411000"), -300);
    ecran->reponds(QStringLiteral("&Oui"));
    // False does not mean failure here: the credit note went to the module as a payment, and there
    // is no split to edit.
    EXPECT_FALSE(r.Charge(numero));
    ASSERT_EQ(module.reglements.size(), 1);
    EXPECT_TRUE(module.reglements.at(0).avoir);
    // The amount is recorded as positive, and the `avoir` flag carries the fact that it is a
    // credit note.
    EXPECT_EQ(module.reglements.at(0).mtDev, 300);
    EXPECT_EQ(flEch(numero), -2);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Financier"));
    // Opened again: kept or deleted.
    ecran->reponds(QStringLiteral("&Supprimer"));
    EXPECT_FALSE(r.Charge(numero));
    // Deleting keeps the payment's record in the module with an amount of zero, and FlEch returns
    // to 0.
    EXPECT_EQ(module.reglements.at(0).mtDev, 0);
    EXPECT_EQ(flEch(numero), 0);
}

TEST_F(Repartition, UneLigneANulNEstPasRepartie)
{
    const long numero = piece(QStringLiteral("411000"), 0);
    EXPECT_FALSE(r.Charge(numero));
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Le montant de l'écriture est nul :@il ne peut pas être réparti en échéances.") });
    // The refusal comes before any call to the module.
    EXPECT_TRUE(module.appels.isEmpty());
}

TEST_F(Repartition, UnCompteSansEcheancierLeDitSurDemandeSeulement)
{
    const long numero = piece(QStringLiteral("411000"), 1000);
    execute(QStringLiteral("UPDATE PlanCP SET FlCech = False WHERE Compte = '411000'"));
    // Opened automatically, the split gives up without a box; the same refusal on request, the
    // default mode below, explains itself.
    EXPECT_FALSE(r.Charge(numero, entry::RepartitionEcheances::Automatique));
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_FALSE(r.Charge(numero));
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Le compte 411000 n'est pas défini comme un compte gérant l'échéancier.") });
}

TEST_F(Repartition, UneEcritureRefuseeParLeModuleArreteLaCreation)
{
    const long numero = piece(QStringLiteral("411TERME"), 1000);
    // Set once the voucher exists, so that the first due date Charge tries to write is the one
    // refused.
    module.refus = QStringLiteral("Dossier financier fermé");
    EXPECT_TRUE(r.Charge(numero));
    EXPECT_TRUE(module.echeances.isEmpty());
    // One call for two due dates to create: the refusal of the first stops the second, and the
    // user sees a single box. Charge still returns true.
    EXPECT_EQ(module.appels, QStringList { QStringLiteral("EcritEcheance %1").arg(numero) });
    EXPECT_EQ(flEch(numero), 0);
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Dossier financier fermé") });
}

// The origin of a document handed by another program, as the company's Ste.ini records the
// programs linked to it.
struct CasProvenance
{
    const char* nom;
    QList<QPair<QString, QString>> appcli; // key, value of "APPCLI"
    QList<QPair<QString, QString>> clients; // slot, value of "AppClientV5"
    // Left empty when the document comes from no other program.
    entry::Provenance attendue;
};

// The fixture already derives from gtest's Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ProvenanceDesEcheances : public SocieteEcritures, public ::testing::WithParamInterface<CasProvenance>
{
};

TEST_P(ProvenanceDesEcheances, LeProgrammeEstChercheDansLesReglagesDeLaSociete)
{
    // Both sections are written before the lookup, since ProvenanceEcheances reads them when
    // called.
    for (const auto& [cle, valeur] : GetParam().appcli)
        core::EcritIniAux(QStringLiteral("APPCLI"), cle, valeur);
    for (const auto& [cle, valeur] : GetParam().clients)
        core::EcritIniAux(QStringLiteral("AppClientV5"), cle, valeur);
    const entry::Provenance p = entry::ProvenanceEcheances();
    EXPECT_EQ(p.libelle, GetParam().attendue.libelle);
    EXPECT_EQ(p.cle, GetParam().attendue.cle);
}

// The cases show the order of the search. GESCOM in APPCLI gives its label and key even though a
// client slot says G. AUTRE gives nothing, so the slot's S becomes the key without a label. With
// slots 2 and 5 filled, the lower one wins and gives G. With both sections empty, label and key
// stay empty.
INSTANTIATE_TEST_SUITE_P(Reglages, ProvenanceDesEcheances,
    ::testing::Values(
        CasProvenance { "UnProgrammeDeLaGammeDonneSonLibelle",
            { { QStringLiteral("IMMO"), QStringLiteral("C:\\Immo\\SOC1") },
                { QStringLiteral("GESCOM"), QStringLiteral("C:\\Gescom\\SOC1") } },
            { { QStringLiteral("1"), QStringLiteral("G") } },
            { QStringLiteral("Gestion commerciale"), QStringLiteral("GESCOM") } },
        CasProvenance { "UnProgrammeHorsDeLaListeEstPasse",
            { { QStringLiteral("AUTRE"), QStringLiteral("C:\\Autre") } }, { { QStringLiteral("3"), QStringLiteral("S") } },
            { QString(), QStringLiteral("S") } },
        CasProvenance { "SinonLaPremiereApplicationClienteDonneSaCle", {},
            { { QStringLiteral("2"), QStringLiteral("G") }, { QStringLiteral("5"), QStringLiteral("S") } },
            { QString(), QStringLiteral("G") } },
        CasProvenance { "RienDAutreQueLeLivre", {}, {}, {} }),
    [](const ::testing::TestParamInfo<CasProvenance>& i) { return std::string(i.param.nom); });

TEST_F(Repartition, UnDocumentDUnAutreProgrammeMontreSesEcheancesSansRienCreer)
{
    const long numero = piece(QStringLiteral("411TERME"), 1000);
    const entry::EcheanceFinanciere e = module.ajouteEcheanceGescom(QStringLiteral("BL12"), vb::DateSerial(2007, 6, 30));
    // A due date of this program's line of the same number is not the document's.
    entry::EcheanceFinanciere propre = e;
    // Clearing the origin makes it a due date of the entry itself, while the rest of the copy
    // still resembles the document's.
    propre.origine.clear();
    propre.numEch = 91;
    propre.numEcr = numero;
    propre.mtDev = 250;
    module.echeances << propre;

    // The account has payment terms, which would create 300 and 700 if the document's reference
    // were not given.
    ASSERT_TRUE(r.Charge(numero, entry::RepartitionEcheances::Demande, QStringLiteral("BL12")));
    EXPECT_TRUE(r.origine);
    EXPECT_EQ(r.provenance.libelle, QStringLiteral("Gestion commerciale"));
    // The 250 due date is left out, so the document's own line stands alone and makes up 100 %.
    ASSERT_EQ(r.lignes.size(), 1);
    EXPECT_EQ(r.lignes.at(0).id, 90);
    EXPECT_EQ(r.lignes.at(0).modeP, QStringLiteral("T"));
    EXPECT_EQ(r.lignes.at(0).date, QStringLiteral("30/06/07"));
    EXPECT_EQ(r.lignes.at(0).pourcent, 100);
    // Nothing is written: not the payment terms' due dates, not FlEch when it is left.
    EXPECT_TRUE(module.appels.isEmpty());
    // Leaving is allowed and leaves FlEch at 0, where an entry split here would have it updated.
    EXPECT_TRUE(r.Quitte());
    EXPECT_EQ(flEch(numero), 0);
    EXPECT_TRUE(module.appels.isEmpty());
}

TEST(ModesPaiement, LaLettreDonneLeLibelle)
{
    EXPECT_EQ(entry::LibelleModePaiement(QStringLiteral("R")), QStringLiteral("L.C.R. papier"));
    EXPECT_EQ(entry::LibelleModePaiement(QStringLiteral("C")), QStringLiteral("Chèque"));
    // An unknown letter gives an empty label rather than the letter itself.
    EXPECT_EQ(entry::LibelleModePaiement(QStringLiteral("X")), QString());
}

} // namespace
