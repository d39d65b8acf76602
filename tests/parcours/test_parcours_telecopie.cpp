// Journeys of an edition sent to the fax: the workstation's fax settings choose the fax of this
// system (mode 1), the journal goes to the fax output, the sending parameters ask the number and
// the fax waits in the shared queue of Fax.MDB, read back after the fact; and of the recipient of
// an e-mailed edition written in the address book.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>

namespace parcours {

// A newcomer whose workstation has the fax of the program (FAXMODE=1 in its QOR.ini) prints the
// journals to "Envoi télécopie"; the sending parameters ask the number, which is typed with its
// separators; the fax is queued with its digits, under this computer's identifier.
TEST_F(Parcours, UnJournalEnvoyeEnTelecopieAttendDansLaFileDesTelecopies)
{
    auto poste = demarre(QStringLiteral("poste1"));
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();

    // The workstation's fax settings, as the fax mode window would leave them.
    const QString systeme = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/WINDOWS/SYSTEM32");
    QDir().mkpath(systeme);
    QFile qor(systeme + QStringLiteral("/QOR.ini.TXT"));
    ASSERT_TRUE(qor.open(QIODevice::WriteOnly));
    qor.write("[QORFAX]\r\nFAXMODE=1\r\n");
    qor.close();

    poste = demarre(QStringLiteral("poste1"));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
    const QString criteres = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Coche(1)"))); // the draft
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    ASSERT_EQ(poste->texte(criteres, QStringLiteral("Saisie(8)")), QStringLiteral("Envoi télécopie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    const QString parametres = QStringLiteral("frmRechNumFax");
    ASSERT_TRUE(poste->attends(parametres)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(parametres), QStringLiteral("Paramètres d'envoi"));
    ASSERT_TRUE(poste->clique(parametres, QStringLiteral("SAISIE(1)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01 23.45-67 89")));
    photographie(*poste, parametres, QStringLiteral("telecopie-parametres"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(parametres)) << poste->etat().toStdString();

    QStringList file;
    for (int i = 0; i < 300 && file.isEmpty(); ++i) {
        if (!poste->attends(criteres)) break;
        file = lignes(QStringLiteral("Fax.MDB"), QStringLiteral("SELECT NumFax, Concepteur, FichierPCX FROM ListeFax"));
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_EQ(file.size(), 1) << poste->etat().toStdString();
    const QStringList cellules = file.at(0).split(u'\t');
    EXPECT_EQ(cellules.value(0), QStringLiteral("0123456789"));
    EXPECT_FALSE(cellules.value(1).isEmpty()) << "this computer's identifier";
    EXPECT_TRUE(cellules.value(2).startsWith(QStringLiteral("FIC\\"))) << cellules.value(2).toStdString();
    EXPECT_TRUE(QFile::exists(m_donnees + u'/' + QString(cellules.value(2)).replace(u'\\', u'/')));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// The recipient of an e-mailed journal chosen through the address book: F4 in the address window
// opens it, the address is written there and validated, and comes back into the address window;
// the journal then reaches the user's mail program with that recipient.
TEST_F(Parcours, LeDestinataireDUnEMailSeSaisitDansLeCarnetDAdresses)
{
    const QString messagerie = m_temp->filePath(QStringLiteral("messagerie"));
    ASSERT_FALSE(installeMessagerie(messagerie).isEmpty());
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("PATH=") + messagerie + QLatin1Char(':') + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    const QString criteres = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Coche(1)")));
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("M")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    const QString adresse = QStringLiteral("frmSaisEmail");
    ASSERT_TRUE(poste->attends(adresse)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    const QString carnet = QStringLiteral("frmCarnetAdresse");
    ASSERT_TRUE(poste->attends(carnet)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(carnet), QStringLiteral("Envoyer l'e-mail généré à ..."));
    ASSERT_TRUE(poste->clique(carnet, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("expert@cabinet.fr")));
    photographie(*poste, carnet, QStringLiteral("courriel-carnet"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carnet)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(adresse, QStringLiteral("Saisie(0)")), QStringLiteral("expert@cabinet.fr"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    const QStringList arguments = messageRecu(*poste, messagerie, criteres);
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_FALSE(arguments.isEmpty()) << poste->etat().toStdString();
    const qsizetype a = arguments.indexOf(QStringLiteral("--to"));
    ASSERT_GE(a, 0) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.value(a + 1), QStringLiteral("expert@cabinet.fr"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
