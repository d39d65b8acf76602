// The send of faxes on a scripted modem control: result texts, speed codes, the attempts and what
// they write, the cancel, the resend of a failed fax, the mailing results, the removals with
// their pictures, the check before the program stops; and the control over efax against a stub
// program on the path.

#include "company/poste.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "fax/envoi.h"
#include "fax/fax.h"
#include "fax/pilote.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "print/fax.h"
#include "print/pcx.h"
#include "session/mailing.h"
#include "tests/fax/support_fax.h"
#include "tests/print/impression_support.h"
#include "tests/support/horloge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Fixture for sends through a scripted modem control. A test sets parameters with regle, loads the
// modem with result codes, puts a row in ListeFax with attente, then calls a send and checks where
// the row went: Journal on success, Erreur on failure, with its picture under FIC kept or removed
// to match. State shared through etatFax, such as the send flag, the cancel flag and the open fax
// base, is checked after the call, since a later send depends on it.
class EmissionFax : public TelecopieTest
{
protected:
    void SetUp() override
    {
        TelecopieTest::SetUp();
        // Port 2 is the value the tests find again in modem->port() and in PortFax.
        regle("PORT", "2");
    }
    QStringList fichiersTemporaires() const
    {
        return QDir(donnees(QString())).entryList({ QStringLiteral("fax*.TMP"), QStringLiteral("fax*.tmp") }, QDir::Files);
    }
};

// ---------------------------------------------------------------- texts and speeds

TEST(TexteResultatFax, ChaqueCodeDonneSonTexte)
{
    // Codes 32003 and 32008 share one text, as do 32004 and 32005. The last three entries, one of
    // them negative, show that a code without a text of its own gets the unknown error rather than
    // an empty string. The texts are accented, hence fromUtf8 in the comparison.
    const struct
    {
        int code;
        const char* texte;
    } cas[] = { { 0, "Emission du document réalisée" }, { 32000, "Le numéro ne correspond pas à celui d'un fax" },
        { 32003, "Le fichier n'est pas valide pour l'émission du fax" },
        { 32008, "Le fichier n'est pas valide pour l'émission du fax" }, { 32004, "Emission annulée" },
        { 32005, "Emission annulée" }, { 32009, "Le numéro de fax est occupé" },
        { 32025, "Impossible d'accéder le port COM" }, { 32031, "Impossible de créer l'entête de page" },
        { 32010, "Erreur inconnue" }, { 32099, "Erreur inconnue" }, { -1, "Erreur inconnue" } };
    for (const auto& c : cas) EXPECT_EQ(TexteResultatFax(c.code), QString::fromUtf8(c.texte)) << c.code;
}

TEST(DebitFax, LesCodesDeZeroACinqDonnentUnDebitLesAutresRien)
{
    // An empty optional means that no speed is known. The Journal's Debit column is then left
    // Null, as the case CodeDeVitesseInconnu shows with code 7.
    const struct
    {
        int code;
        std::optional<int> debit;
    } cas[] = { { 0, 2400 }, { 1, 4800 }, { 2, 7200 }, { 3, 9600 }, { 4, 12000 }, { 5, 14400 }, { 6, std::nullopt },
        { 7, std::nullopt }, { -1, std::nullopt } };
    for (const auto& c : cas) EXPECT_EQ(DebitFax(c.code), c.debit) << c.code;
}

// ---------------------------------------------------------------- attempts

struct CasTentatives
{
    const char* nom;
    const char* tentative; // TENTATIVE
    QList<int> codesEmission; // the codes of the send command, attempt by attempt
    // A speed code as DebitFax reads it, not a rate: 5 ends as 14400 in the Journal.
    int vitesse;
    const char* table; // where the fax ends
    // Attempts made, counting the successful one, so it can be lower than TENTATIVE.
    int tentatives;
    const char* resultat;
    const char* debit; // "<Null>" when empty; "" when not in the journal
    // The picture outlives the send only when the fax ends in Erreur, where a resend still needs
    // it.
    bool imageGardee;
};

// Gives the EmissionFax set-up one CasTentatives per run, so that each case starts with its own
// base and modem.
class Tentatives : public EmissionFax, public ::testing::WithParamInterface<CasTentatives>
{
};

TEST_P(Tentatives, LesTentativesEcriventLeResultat)
{
    const CasTentatives& c = GetParam();
    regle("TENTATIVE", c.tentative);
    // Each send command takes the next code of the list. Once the list is used up the send
    // succeeds, so an empty list means success at the first attempt.
    modem->codes[ActionEmet] = c.codesEmission;
    modem->vitesse = c.vitesse;
    modem->pages = 2;
    const int id = attente();
    const BilanEnvoi bilan = EnvoieFaxEnAttente(id);
    EXPECT_TRUE(bilan.tente);
    EXPECT_EQ(bilan.tentatives, c.tentatives);
    EXPECT_EQ(modem->envois(), c.tentatives);
    // The row leaves ListeFax on success and on failure alike, and the next checks find it in
    // exactly one of the two other tables.
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 0);
    const QString table = QString::fromLatin1(c.table);
    EXPECT_EQ(lignes(table), 1);
    EXPECT_EQ(lignes(table == QLatin1String("Journal") ? QStringLiteral("Erreur") : QStringLiteral("Journal")), 0);
    EXPECT_EQ(texte(QStringLiteral("Select Tentative from ") + table).toInt(), c.tentatives);
    EXPECT_EQ(texte(QStringLiteral("Select Resultat from ") + table), QString::fromUtf8(c.resultat));
    EXPECT_EQ(texte(QStringLiteral("Select Concepteur from ") + table), QStringLiteral("POSTE-A"));
    if (table == QLatin1String("Journal")) {
        EXPECT_EQ(texte(QStringLiteral("Select Debit from Journal")), QString::fromLatin1(c.debit));
        EXPECT_EQ(texte(QStringLiteral("Select Page from Journal")), QStringLiteral("2"));
    } else {
        // The stored path is relative to the data folder and uses a backslash. The full path is
        // built only for the modem.
        EXPECT_TRUE(texte(QStringLiteral("Select FichierPCX from Erreur")).startsWith(QStringLiteral("FIC\\T")));
    }
    EXPECT_EQ(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).size(), c.imageGardee ? 1 : 0);
    // Every attempt dialled the prefix and the number, and left the port closed.
    EXPECT_FALSE(modem->PortOpen());
    EXPECT_EQ(modem->port(), 2);
    EXPECT_TRUE(fichiersTemporaires().isEmpty());
    // With no current fax and no send under way, the next call is not refused as a second send.
    EXPECT_EQ(etatFax().IdFaxEnCours, 0);
    EXPECT_FALSE(EnvoiFaxEnCours());
}

// In DeuxEchecsPuisSucces, attempts one and two take 32009 and 32001 and the third finds no code
// left, so it succeeds: three attempts, in the Journal, picture removed. In
// TentativeVideUnSeulEssai, an empty TENTATIVE counts as 1, so the second 32012 is never used.
INSTANTIATE_TEST_SUITE_P(Envoi, Tentatives,
    ::testing::Values(
        CasTentatives { "OccupeTroisFois", "3", { 32009, 32009, 32009 }, 5, "Erreur", 3, "Le numéro de fax est occupé", "", true },
        CasTentatives { "DeuxEchecsPuisSucces", "3", { 32009, 32001 }, 5, "Journal", 3, "Emission du document réalisée", "14400", false },
        CasTentatives { "CodeDeVitesseInconnu", "3", {}, 7, "Journal", 1, "Emission du document réalisée", "<Null>", false },
        CasTentatives { "VitesseLaPlusBasse", "1", {}, 0, "Journal", 1, "Emission du document réalisée", "2400", false },
        CasTentatives { "TentativeVideUnSeulEssai", "", { 32012, 32012 }, 5, "Erreur", 1, "Impossible d'émettre le fax", "", true },
        CasTentatives { "CodeInconnu", "2", { 32099, 32099 }, 5, "Erreur", 2, "Erreur inconnue", "", true }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(EmissionFax, LaDureeEstCelleDeLaDerniereTentativeSeulement)
{
    modem->delai = 2; // each command lasts two seconds
    // Two busy answers, then success on the third attempt. Counting all three attempts would give
    // at least 36 seconds; the last one alone gives 6 x 2 = 12.
    modem->codes[ActionEmet] = { 32009, 32009 };
    EnvoieFaxEnAttente(attente({ .numero = QStringLiteral("0102") }));
    // Initialise as the port opens and again, prepare, headers, send, close: six commands of two
    // seconds, the waits' polling on top.
    const int duree = texte(QStringLiteral("Select Duree from Journal")).toInt();
    EXPECT_GE(duree, 12);
    // One second of slack covers the polling and the rounding to whole seconds.
    EXPECT_LE(duree, 13);
    EXPECT_EQ(modem->numeros, QStringList(3, QStringLiteral("0102")));
}

TEST_F(EmissionFax, LePrefixePrecedeLeNumeroEtLImageEstCelleDuDossierDeDonnees)
{
    regle("PREFIXE", "0");
    EnvoieFaxEnAttente(attente({ .numero = QStringLiteral("0102") }));
    // The prefix is put in front with no separator: "0" and "0102" give "00102".
    EXPECT_EQ(modem->numeros, QStringList { QStringLiteral("00102") });
    ASSERT_EQ(modem->images.size(), 1);
    EXPECT_TRUE(modem->images.at(0).startsWith(core::programme().RepDonnees + QStringLiteral("FIC\\T")));
    EXPECT_TRUE(modem->fichierFaxExistait);
}

TEST_F(EmissionFax, UnPortQuiNeSOuvrePasDonneLErreurDeConnexionAuModem)
{
    // A port that does not open uses up an attempt like a failed send does: three attempts are
    // counted though no send command was given, and the row still moves to Erreur.
    modem->ouvrable = false;
    const BilanEnvoi bilan = EnvoieFaxEnAttente(attente());
    EXPECT_EQ(bilan.resultat, QStringLiteral("Erreur lors de la connexion au modem"));
    EXPECT_EQ(bilan.tentatives, 3);
    EXPECT_EQ(modem->envois(), 0);
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 1);
}

TEST_F(EmissionFax, UneAnnulationPendantLaDeuxiemeTentativeFermeLePortEtNeLaissePasDeFichier)
{
    modem->delai = 1;
    modem->codes[ActionEmet] = { 32009, 32009, 32009 };
    // An attempt lasts six seconds: the cancel falls in the second one's page headers.
    vztest::horloge().apres(9.5, [] { etatFax().AnnulationFax = true; });
    const BilanEnvoi bilan = EnvoieFaxEnAttente(attente());
    EXPECT_EQ(bilan.resultat, QStringLiteral("Emission annulée"));
    // The cancelled attempt is counted, but no third one follows although a code is still waiting
    // for it.
    EXPECT_EQ(bilan.tentatives, 2);
    EXPECT_EQ(texte(QStringLiteral("Select Tentative from Erreur")), QStringLiteral("2"));
    EXPECT_EQ(texte(QStringLiteral("Select Resultat from Erreur")), QStringLiteral("Emission annulée"));
    EXPECT_FALSE(modem->PortOpen());
    // A cancel still goes through the close command, otherwise the port would stay taken for the
    // next send.
    EXPECT_EQ(modem->commandes.last(), ActionFerme);
    EXPECT_TRUE(fichiersTemporaires().isEmpty());
    // The send clears the flag itself; left set, it would cancel the next fax at once.
    EXPECT_FALSE(etatFax().AnnulationFax);
}

TEST_F(EmissionFax, UnRenvoiEchoueMetAJourLaMemeLigneDErreurPuisReussitVersLeJournal)
{
    regle("TENTATIVE", "1");
    // With one attempt per call, the first send takes 32009, the first resend 32001, and the
    // second resend finds the list empty and succeeds.
    modem->codes[ActionEmet] = { 32009, 32001 };
    EnvoieFaxEnAttente(attente());
    // The resend works on the row of Erreur, so the id is read from there and not taken from
    // attente.
    const int id = vb::CLng(valeur(QStringLiteral("Select IdFax from Erreur")));
    const BilanEnvoi echec = RenvoieFaxEnErreur(id);
    EXPECT_EQ(echec.resultat, QStringLiteral("Aucune réponse du modem"));
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 1);
    EXPECT_EQ(texte(QStringLiteral("Select Resultat from Erreur where IdFax=%1").arg(id)), QStringLiteral("Aucune réponse du modem"));
    // The count is that of the latest send, not a running total, which would be 2 here.
    EXPECT_EQ(texte(QStringLiteral("Select Tentative from Erreur")), QStringLiteral("1"));
    // A failed resend must keep the picture, or the next resend would have nothing to send.
    EXPECT_EQ(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).size(), 1);

    const BilanEnvoi succes = RenvoieFaxEnErreur(id);
    EXPECT_EQ(succes.resultat, QStringLiteral("Emission du document réalisée"));
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 0);
    EXPECT_EQ(lignes(QStringLiteral("Journal")), 1);
    EXPECT_EQ(texte(QStringLiteral("Select NumFax from Journal")), QStringLiteral("0102030405"));
    EXPECT_TRUE(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).isEmpty());
}

TEST_F(EmissionFax, UneLigneDisparueNEnvoieRien)
{
    // No row has this id. The call reports that nothing was tried and shows no box, unlike a
    // refused send or a missing modem, which do tell the user.
    const BilanEnvoi bilan = EnvoieFaxEnAttente(999);
    EXPECT_FALSE(bilan.tente);
    EXPECT_TRUE(modem->commandes.isEmpty());
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(EmissionFax, UnDeuxiemeEnvoiPendantLePremierEstRefuse)
{
    const int id = attente();
    // The flag is set by hand to stand for a send under way, as a real one would block the test.
    etatFax().EnvoiEnCours = true;
    EXPECT_FALSE(EnvoieFaxEnAttente(id).tente);
    // Erreur has no row here, yet this call too shows a box: the refusal does not depend on
    // finding the fax.
    EXPECT_FALSE(RenvoieFaxEnErreur(id).tente);
    etatFax().EnvoiEnCours = false;
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("déjà en cours")));
    EXPECT_TRUE(modem->commandes.isEmpty());
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 1);
}

TEST_F(EmissionFax, SansProgrammeDEnvoiLaTelecopieResteEnAttenteSansTentative)
{
    // A missing modem is not a failed attempt. The fax stays in ListeFax to be sent later, whereas
    // a port that does not open sends it to Erreur.
    modem->present = false;
    const int id = attente();
    EXPECT_FALSE(EnvoieFaxEnAttente(id).tente);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Pas de modem sur ce poste."));
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 1);
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 0);
}

// ---------------------------------------------------------------- mailing results

TEST_F(EmissionFax, UnFaxDeMailingAjouteUnResultatAuConcepteur)
{
    // A mailing fax adds a row on success and on failure alike, and one per fax rather than one
    // per attempt: the second case makes three attempts for a single row. An ordinary fax adds
    // none.
    const struct
    {
        bool mailing;
        QList<int> codes;
        const char* resultat; // nullptr: no row
    } cas[] = { { true, {}, "Emission du document réalisée" },
        { true, { 32009, 32009, 32009 }, "Le numéro de fax est occupé" }, { false, {}, nullptr } };
    for (const auto& c : cas) {
        // Emptied on each round so that the counts below concern the current case only.
        etatFax().BaseFax.Execute(QStringLiteral("Delete from ResultatMailing"));
        modem->codes[ActionEmet] = c.codes;
        EnvoieFaxEnAttente(attente({ .numero = QStringLiteral("0102"), .concepteur = QStringLiteral("UN-POSTE-AU-NOM-TRES-LONG"), .mailing = c.mailing }));
        if (!c.resultat) {
            EXPECT_EQ(lignes(QStringLiteral("ResultatMailing")), 0);
            continue;
        }
        ASSERT_EQ(lignes(QStringLiteral("ResultatMailing")), 1);
        // The name given has 25 characters and is cut to its first 20, which drops "-LONG".
        EXPECT_EQ(texte(QStringLiteral("Select Utilisateur from ResultatMailing")), QStringLiteral("UN-POSTE-AU-NOM-TRES"));
        EXPECT_EQ(texte(QStringLiteral("Select IdTiers & '|' & NomTiers & '|' & TitreFax & '|' & Resultat from ResultatMailing")),
            QStringLiteral("DUP|Dupont SA|Relevé|") + QString::fromUtf8(c.resultat));
    }
}

// ---------------------------------------------------------------- removals

TEST_F(EmissionFax, SupprimerUnFaxEnAttenteSupprimeSonImage)
{
    const int id = attente();
    EXPECT_TRUE(SupprimeFaxEnAttente(id));
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 0);
    EXPECT_TRUE(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).isEmpty());
    // The row is already gone, so a second removal returns false.
    EXPECT_FALSE(SupprimeFaxEnAttente(id));
}

// Deleting a waiting mailing fax ends the pending mailing, whichever workstation asked for it.
TEST_F(EmissionFax, SupprimerUnFaxDeMailingVideLaDemandeDeToutPoste)
{
    // The request is cleared both when another workstation made it and when this one did.
    for (const char* demandeur : { "POSTE-B", "POSTE-A" }) {
        core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QString::fromLatin1(demandeur)));
        etatFax().MailingEnCours = true;
        EXPECT_TRUE(SupprimeFaxEnAttente(attente({ .numero = QStringLiteral("01"), .mailing = true })));
        EXPECT_FALSE(etatFax().MailingEnCours);
        EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString()) << demandeur;
    }
}

TEST_F(EmissionFax, SupprimerUnFaxEnErreurSupprimeSonImage)
{
    regle("TENTATIVE", "1");
    modem->codes[ActionEmet] = { 32009 };
    EnvoieFaxEnAttente(attente());
    ASSERT_EQ(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).size(), 1);
    // The id comes from Erreur because the failed send moved the row there.
    EXPECT_TRUE(SupprimeFaxEnErreur(vb::CLng(valeur(QStringLiteral("Select IdFax from Erreur")))));
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 0);
    EXPECT_TRUE(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).isEmpty());
}

TEST_F(EmissionFax, LesImagesSansLigneDePlusDeSeptJoursSontRetirees)
{
    attente(); // T<n>.PCX, named by its row
    // Writes a small picture and sets its modification time back by the given number of days.
    const auto image = [&](const char* nom, int jours) {
        QFile f(donnees(QStringLiteral("FIC/") + QString::fromLatin1(nom)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Without the flush, the buffered byte would reach the disk at close, after setFileTime,
        // and make the file look new again.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-jours), QFileDevice::FileModificationTime);
        f.close();
    };
    // At 8 days and with no row, this one is removed; the next, at 6 days, has no row either but
    // is recent enough to stay.
    image("VIEILLE.PCX", 8);
    image("RECENTE.PCX", 6);
    // The stored path has backslashes, which QFileInfo takes as separators only on Windows, so
    // they are turned before the file name is extracted.
    const QString nommee = QFileInfo(texte(QStringLiteral("Select FichierPCX from ListeFax")).replace(u'\\', u'/')).fileName();
    // Opening for append creates the file if it is absent and leaves any content as it is.
    QFile(donnees(QStringLiteral("FIC/") + nommee)).open(QIODevice::Append);
    NettoieImagesFax();
    QStringList restantes = QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files);
    restantes.sort();
    EXPECT_EQ(restantes, (QStringList { QStringLiteral("RECENTE.PCX"), nommee }));
}

// ---------------------------------------------------------------- stopping the program

TEST_F(EmissionFax, UnMailingEnCoursDemandeConfirmationAvantDArreter)
{
    etatFax().MailingEnCours = true;
    ecran.reponds(QStringLiteral("Non"));
    // Answering no returns false, and the fax base stays open so that the program can go on.
    EXPECT_FALSE(ConfirmeArretMailing());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Télécopie"));
    EXPECT_EQ(ecran.boites().at(0).texte,
        QStringLiteral("Vous avez demandé l'envoi d'un mailing.\nCe traitement va être interrompu.\n\nConfirmez-vous  l'interruption ?"));
    EXPECT_FALSE(etatFax().BaseFax.isNothing());

    const int id = attente();
    // Marks the row as the one being sent, so that stopping has a current fax to release.
    etatFax().IdFaxEnCours = id;
    ecran.reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(ConfirmeArretMailing());
    etatFax().IdFaxEnCours = 0;
    // Answering yes shuts the fax side down: no port, no base, no control object.
    EXPECT_TRUE(etatFax().PortFax.isEmpty());
    EXPECT_TRUE(etatFax().BaseFax.isNothing());
    EXPECT_FALSE(etatFax().ObjetFax);
    // The confirmed stop closed the base, so it is opened again to read the row, which must be
    // back to not being sent.
    etatFax().BaseFax = print::OuvreBaseFax();
    EXPECT_EQ(texte(QStringLiteral("Select EnCours from ListeFax")), QStringLiteral("N"));
}

TEST_F(EmissionFax, LaDemandeDUnAutrePosteListeEstNommeeDansLaQuestion)
{
    core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QStringLiteral("POSTE-B")));
    // The question needs both a port on this workstation and the requester in the UTIL list. The
    // first case has a port but POSTE-B is not listed, the second lists it without a port, and the
    // third has both.
    const struct
    {
        const char* util;
        const char* port;
        bool question;
    } cas[] = { { "/POSTE-A/POSTE-C/", "2", false }, { "/POSTE-A//POSTE-B/", "", false },
        { "/POSTE-A//POSTE-B/", "2", true } };
    for (const auto& c : cas) {
        ecran.vide();
        regle("UTIL", c.util);
        regle("PORT", c.port);
        // A round that goes through without a question may leave the base closed, and the next one
        // needs it.
        if (etatFax().BaseFax.isNothing()) etatFax().BaseFax = print::OuvreBaseFax();
        ecran.reponds(QStringLiteral("Non"));
        // The answer is no, so the result is false exactly when the question was asked.
        EXPECT_EQ(ConfirmeArretMailing(), !c.question) << c.util << c.port;
        EXPECT_EQ(ecran.boites().size(), c.question ? 1 : 0) << c.util << c.port;
        if (c.question)
            EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(
                QStringLiteral("L'utilisateur 'POSTE-B' a demandé l'envoi d'un mailing.\nCe traitement")));
    }
}

TEST_F(EmissionFax, SansTelecopieLeProgrammeSArreteSansQuestion)
{
    // When fax is not available the mailing flag is ignored: the stop is accepted with no box, and
    // the base is left as it was.
    etatFax().FaxDisponible = false;
    etatFax().MailingEnCours = true;
    EXPECT_TRUE(ConfirmeArretMailing());
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(etatFax().BaseFax.isNothing());
}

} // namespace
} // namespace fax::test

// ---------------------------------------------------------------- the control over efax

namespace fax::test {
namespace {

// Runs the same sends through the real control over efax, with a shell script in place of the
// program. The script leaves its arguments and the start of each page in the temporary folder,
// where the tests read them. The modem member here is a device path and hides the scripted modem
// of the base fixture.
class EmissionEfax : public EmissionFax
{
protected:
    void SetUp() override
    {
        EmissionFax::SetUp();
        // Takes out the scripted control so that the sends go to efax.
        installePiloteFax(nullptr);
        ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("bin"))));
        cheminAvant = qgetenv("PATH");
        // The path holds this folder alone: an efax installed on the machine cannot be picked up,
        // and a test that writes no script sees none.
        qputenv("PATH", QFile::encodeName(temp.filePath(QStringLiteral("bin"))));
        modem = temp.filePath(QStringLiteral("modem"));
        QFile f(modem);
        // An ordinary empty file stands for the device; it only has to exist.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        regle("MODEM", modem.toUtf8().constData());
        // One attempt, so that each exit status gives its result after a single run.
        regle("TENTATIVE", "1");
    }
    void TearDown() override
    {
        // The path belongs to the whole process, so it is put back for the tests that follow.
        qputenv("PATH", cheminAvant);
        EmissionFax::TearDown();
    }
    // An efax that writes its arguments, one a line, and answers the status.
    void efax(int statut)
    {
        const QString script = temp.filePath(QStringLiteral("bin/efax"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first loop overwrites the list of arguments. The second appends the first line of
        // each argument that is a file, since the pages are deleted once efax ends. The device is
        // a file too, but an empty one, and adds nothing. Only shell built-ins are used, because
        // the path has no other program.
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + QFile::encodeName(temp.filePath(QStringLiteral("arguments")))
            + "'\nfor a in \"$@\"; do if [ -f \"$a\" ]; then IFS= read -r l < \"$a\"; printf '%s' \"$l\" >> '"
            + QFile::encodeName(temp.filePath(QStringLiteral("pages"))) + "'; fi; done\nexit " + QByteArray::number(statut) + "\n");
        // Closed before it is run: this writes out the buffer, and Linux refuses to execute a file
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList arguments()
    {
        QFile f(temp.filePath(QStringLiteral("arguments")));
        // No file means that efax was never started, which gives an empty list.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // A waiting fax of two A4 pages.
    int deuxPages()
    {
        // The space and the hyphen in the number show that only its digits are dialled. The
        // picture is exactly two A4 heights tall, so it is cut into two pages.
        return attente({ .numero = QStringLiteral("01 02-03"),
            .image = print::EcritPcx(print::ImageMono::blanche(print::FaxLargeurA4, 2 * print::FaxHauteurA4)) });
    }
    QByteArray cheminAvant;
    QString modem;
};

TEST_F(EmissionEfax, LeStatutDeSortieDEfaxDevientLeResultat)
{
    const struct
    {
        int statut;
        const char* resultat;
    } cas[] = { { 0, "Emission du document réalisée" }, { 1, "Le numéro de fax est occupé" },
        { 2, "Impossible d'accéder le port COM" }, { 3, "Impossible d'émettre le fax" }, { 4, "Aucune réponse du modem" } };
    for (const auto& c : cas) {
        // The script is rewritten for each status before the send that runs it.
        efax(c.statut);
        EXPECT_EQ(EnvoieFaxEnAttente(deuxPages()).resultat, QString::fromUtf8(c.resultat)) << c.statut;
    }
    // Only status 0 leads to the Journal, so the query has a single row to read.
    EXPECT_EQ(texte(QStringLiteral("Select Page from Journal")), QStringLiteral("2"));
    // The control over efax reports no speed, so the column stays Null.
    EXPECT_EQ(texte(QStringLiteral("Select Debit from Journal")), QStringLiteral("<Null>"));
}

TEST_F(EmissionEfax, EfaxRecoitLePeripheriqueLeNumeroEnChiffresEtLesPagesEnPbm)
{
    efax(0);
    regle("ENTETE", "O");
    ASSERT_TRUE(EnvoieFaxEnAttente(deuxPages()).tente);
    const QStringList a = arguments();
    // Two arguments each for the device, the header and the number, then one for each of the two
    // pages.
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a.mid(0, 6), (QStringList { QStringLiteral("-d"), modem, QStringLiteral("-h"), QStringLiteral("Page %d/%d"),
                               QStringLiteral("-t"), QStringLiteral("010203") }));
    EXPECT_TRUE(a.at(6).endsWith(QStringLiteral("page001.pbm")));
    EXPECT_TRUE(a.at(7).endsWith(QStringLiteral("page002.pbm")));
    // The pages were PBM files while efax ran, and are gone with their folder.
    QFile pages(temp.filePath(QStringLiteral("pages")));
    ASSERT_TRUE(pages.open(QIODevice::ReadOnly));
    // Both pages start with P4, the mark of a binary PBM, and the script joins their first lines
    // without a line break.
    EXPECT_EQ(pages.readAll(), QByteArray("P4P4"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(a.at(6)).absolutePath()));
}

TEST_F(EmissionEfax, UneAnnulationPendantQuEfaxEmetLArreteEtLEnvoiEstAnnule)
{
    // An efax that would run for a minute.
    QFile script(temp.filePath(QStringLiteral("bin/efax")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // With exec, sleep takes the place of the shell, so stopping the process leaves no sleep
    // behind. Its full path is needed because PATH holds only the test's folder.
    script.write("#!/bin/sh\nexec /bin/sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto efax = std::make_unique<PiloteEfax>();
    int appels = 0;
    // The user cancels while efax sends.
    efax->pendantEmission = [&] {
        // The first call returns false and lets efax run; the second sets the cancel flag and
        // returns true, which ends the send long before the minute is up.
        if (++appels == 2) etatFax().AnnulationFax = true;
        return etatFax().AnnulationFax;
    };
    // The control now belongs to the fax module. Its callback refers to the local counter, which
    // must therefore outlive the send.
    installePiloteFax(std::move(efax));
    EXPECT_EQ(EnvoieFaxEnAttente(deuxPages()).resultat, QStringLiteral("Emission annulée"));
    EXPECT_EQ(texte(QStringLiteral("Select Tentative from Erreur")), QStringLiteral("1"));
    EXPECT_FALSE(etatFax().AnnulationFax);
}

TEST_F(EmissionEfax, SansEfaxLEnvoiLeDitEtLaTelecopieResteEnAttente)
{
    // No script was written, so there is no efax on the path, and the fax waits without an attempt
    // being counted.
    EXPECT_FALSE(EnvoieFaxEnAttente(deuxPages()).tente);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("n'est pas installé sur ce poste")));
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 1);
    EXPECT_EQ(lignes(QStringLiteral("Erreur")), 0);
}

TEST_F(EmissionEfax, SansPeripheriqueLEnvoiEchoueALaConnexionAuModem)
{
    efax(0);
    regle("MODEM", temp.filePath(QStringLiteral("absent")).toUtf8().constData());
    EXPECT_EQ(EnvoieFaxEnAttente(deuxPages()).resultat, QStringLiteral("Erreur lors de la connexion au modem"));
    // The missing device is noticed before efax is started, since the script left no arguments.
    EXPECT_TRUE(arguments().isEmpty());
}

// A picture 10 dots wide takes two bytes per row, the last six bits being padding. It is three
// rows taller than a page, so the second page has three rows.
TEST(PagesPbm, LesPagesSontCoupeesEnA4EtLeNoirVaut1)
{
    QTemporaryDir dossier;
    print::ImageMono image = print::ImageMono::blanche(10, print::FaxHauteurA4 + 3);
    image.fixeNoir(0, 0);
    // Row 2293 of the picture is row 2 of the second page, as the first page takes 2291 rows.
    image.fixeNoir(9, print::FaxHauteurA4 + 2);
    QFile f(dossier.filePath(QStringLiteral("image.pcx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(print::EcritPcx(image));
    f.close();
    const QStringList pages = PagesPbm(win::cheminWindows(f.fileName()), dossier.path());
    ASSERT_EQ(pages.size(), 2);
    QFile seconde(pages.at(1));
    ASSERT_TRUE(seconde.open(QIODevice::ReadOnly));
    // The first two rows are white, which makes four zero bytes. In the third, dot 9 is the second
    // bit of the second byte, hence 00 40. The lengths are explicit because the data contains zero
    // bytes.
    EXPECT_EQ(seconde.readAll(), QByteArray("P4\n10 3\n", 8) + QByteArray(4, '\0') + QByteArray("\x00\x40", 2));
    QFile premiere(pages.at(0));
    ASSERT_TRUE(premiere.open(QIODevice::ReadOnly));
    // Dot 0 is the highest bit of the first byte, hence 80.
    EXPECT_TRUE(premiere.readAll().startsWith(QByteArray("P4\n10 2291\n\x80\x00", 13)));

    QString raison;
    // A picture that cannot be read gives no pages and fills in the reason, which a caller may
    // leave out as the first call does.
    EXPECT_TRUE(PagesPbm(dossier.filePath(QStringLiteral("absente.pcx")), dossier.path(), &raison).isEmpty());
    EXPECT_FALSE(raison.isEmpty());
}

} // namespace
} // namespace fax::test

namespace fax::test {
namespace {

// Unlike ConfirmeArretMailing, a yes here only drops the mailing: the base stays open and the port
// set, because the program goes on running.
TEST_F(EmissionFax, AuChangementDeSocieteLeMailingSInterromptSansFermerLaTelecopie)
{
    etatFax().MailingEnCours = true;
    ecran.reponds(QStringLiteral("Non"));
    EXPECT_FALSE(ConfirmeInterruptionMailing());
    // A refusal leaves the mailing flag set, so the mailing continues.
    EXPECT_TRUE(etatFax().MailingEnCours);
    ecran.reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(ConfirmeInterruptionMailing());
    EXPECT_FALSE(etatFax().MailingEnCours);
    EXPECT_EQ(ecran.boites().size(), 2);
    EXPECT_FALSE(etatFax().BaseFax.isNothing());
    EXPECT_EQ(etatFax().PortFax, QStringLiteral("2"));
    // The main window asks it through the session when the company list opens.
    installeFax();
    // Set again because the yes above cleared it; without a mailing there would be no question to
    // refuse.
    etatFax().MailingEnCours = true;
    ecran.reponds(QStringLiteral("Non"));
    EXPECT_FALSE(session::ConfirmeInterruptionMailing());
}

} // namespace
} // namespace fax::test
