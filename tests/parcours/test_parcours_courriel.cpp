// Journey of an edition sent by e-mail: the user's mail program is a stand-in for xdg-email on
// the program's path, which keeps the message it is handed (its arguments and its attachment).

#include "tests/parcours/gestes.h"

#include <QFile>
#include <QFileInfo>

namespace parcours {

namespace {

    const QString CriteresJournal = QStringLiteral("frmEditjou");

} // namespace

// A newcomer types Dupont's invoice, opens the journals' criteria window and chooses "Envoi
// d'e-mail" as the output. F2 asks the recipient's address; once typed, the journal goes to the
// user's mail program as a PDF attachment, with the edition's title as the subject and the
// address as the recipient.
TEST_F(Parcours, UnJournalEnvoyeParEMailArriveAuProgrammeDeMessagerieEnPieceJointePdf)
{
    const QString messagerie = m_temp->filePath(QStringLiteral("messagerie"));
    ASSERT_FALSE(installeMessagerie(messagerie).isEmpty());
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("PATH=") + messagerie + QLatin1Char(':') + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(CriteresJournal)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(CriteresJournal, QStringLiteral("Coche(1)"))); // the draft
    ASSERT_TRUE(poste->clique(CriteresJournal, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("M")));
    EXPECT_EQ(poste->texte(CriteresJournal, QStringLiteral("Saisie(8)")), QStringLiteral("Envoi d'e-mail"));
    photographie(*poste, CriteresJournal, QStringLiteral("courriel-sortie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    // The recipient: an empty address is refused, then the address typed and validated.
    const QString adresse = QStringLiteral("frmSaisEmail");
    ASSERT_TRUE(poste->attends(adresse)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(adresse), QStringLiteral("Saisie adresse e-mail du destinataire"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite vide = repond(*poste, QStringLiteral("Saisie adresse e-mail du destinataire"), QStringLiteral("Ok"));
    EXPECT_EQ(vide.texte, QStringLiteral("L'adresse email doit être renseignée.")) << vide.texte.toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("compta@dupont.fr")));
    photographie(*poste, adresse, QStringLiteral("courriel-adresse"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));

    // The message as the mail program received it.
    const QStringList arguments = messageRecu(*poste, messagerie, CriteresJournal);
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_FALSE(arguments.isEmpty()) << poste->etat().toStdString();
    const qsizetype sujet = arguments.indexOf(QStringLiteral("--subject"));
    ASSERT_GE(sujet, 0) << arguments.join(u'|').toStdString();
    EXPECT_FALSE(arguments.value(sujet + 1).isEmpty());
    EXPECT_LE(arguments.value(sujet + 1).size(), 64);
    const qsizetype a = arguments.indexOf(QStringLiteral("--to"));
    ASSERT_GE(a, 0) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.value(a + 1), QStringLiteral("compta@dupont.fr"));
    const qsizetype piece = arguments.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(piece, 0) << arguments.join(u'|').toStdString();
    EXPECT_TRUE(arguments.value(piece + 1).endsWith(QStringLiteral(".pdf"))) << arguments.value(piece + 1).toStdString();
    const QString texte = texteDuPdf(messagerie + QStringLiteral("/piece.pdf"));
    EXPECT_TRUE(texte.contains(QStringLiteral("411000000"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Facture Dupont"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("1 200,00"))) << texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(CriteresJournal)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
