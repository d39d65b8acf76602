// The HTML message window as a user of a trigger meets it: the program started on the package of
// the test (the installed one with a trigger, its manifest and its page added), the company opened,
// the page of the trigger greeting the user with its form filled from the company's record; the user
// types a message, sends the form with the keyboard to a web server of the test's own, and closes
// the window with the answer's link.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurweb.h"

#include <QFile>
#include <QThread>
#include <zip.h>

namespace parcours {

namespace {

    // The test's web server in a thread of its own: the journey's waits do not run the test's events.
    class ServeurEnFil
    {
    public:
        ServeurEnFil()
        {
            m_fil.start();
            m_serveur->moveToThread(&m_fil);
        }
        ~ServeurEnFil()
        {
            QMetaObject::invokeMethod(m_serveur, [s = m_serveur] { delete s; }, Qt::BlockingQueuedConnection);
            m_fil.quit();
            m_fil.wait();
        }
        bool demarre(const QByteArray& reponse)
        {
            bool ok = false;
            QMetaObject::invokeMethod(
                m_serveur,
                [&] {
                    m_serveur->reponds(200, reponse);
                    ok = m_serveur->demarre();
                },
                Qt::BlockingQueuedConnection);
            return ok;
        }
        QString adresse(const QString& chemin) const { return m_serveur->adresse(chemin); }
        QList<vztest::ServeurWeb::Requete> requetes()
        {
            QList<vztest::ServeurWeb::Requete> r;
            QMetaObject::invokeMethod(m_serveur, [&] { r = m_serveur->requetes(); }, Qt::BlockingQueuedConnection);
            return r;
        }

    private:
        QThread m_fil;
        vztest::ServeurWeb* m_serveur = new vztest::ServeurWeb;
    };

    // The program's package "vurezo.ars" (which it prefers to config.ars): the installed one with
    // these files added.
    bool paquetAvec(const QString& programme, const QList<std::pair<QByteArray, QByteArray>>& fichiers)
    {
        const QString paquet = programme + QStringLiteral("/vurezo.ars");
        QFile::remove(paquet);
        if (!QFile::copy(programme + QStringLiteral("/config.ars"), paquet)) return false;
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(paquet).constData(), 0, &e);
        if (!z) return false;
        for (const auto& [nom, octets] : fichiers) {
            zip_source_t* source = zip_source_buffer(z, octets.constData(), zip_uint64_t(octets.size()), 0);
            if (!source || zip_file_add(z, nom.constData(), source, ZIP_FL_OVERWRITE) < 0) {
                zip_source_free(source);
                zip_discard(z);
                return false;
            }
        }
        return zip_close(z) == 0;
    }

} // namespace

// A trigger of the package greets the user at the opening of the company: its page says hello by the
// user's name and fills the form with the company's name; the user types a message, Tab brings him to
// "Envoyer", the space bar sends the form to the server, the answer shows, and its link "Fermer"
// closes the window.
TEST_F(Parcours, UnePageDuDeclencheurSaisieEtPosteeAuServeurPuisFermeeParSonLien)
{
    ServeurEnFil serveur;
    ASSERT_TRUE(serveur.demarre("<html><body><p>Merci, votre fiche est re\xE7ue.</p><p><a href=\"ACTION:CLOSE\">Fermer</a></p></body></html>"));
    const QByteArray page = "<html><body><h3>Bonjour <span id=\"salut\" info=\"POSTE/USERNAME\">?</span></h3>\n"
                            "<form id=\"fiche\" action=\""
        + serveur.adresse(QStringLiteral("/fiche")).toUtf8()
        + "\" method=\"post\">\n"
          "<input type=\"hidden\" name=\"utilisateur\" info=\"POSTE/USERNAME\">\n"
          "<p>Soci\xE9t\xE9 <input type=\"text\" name=\"societe\" info=\"DEFSTE/Nom\" size=\"30\"></p>\n"
          "<p>Message <input type=\"text\" name=\"message\" size=\"30\"></p>\n"
          "<p><input type=\"submit\" name=\"envoi\" value=\"Envoyer\"></p>\n"
          "</form></body></html>\n";
    ASSERT_TRUE(paquetAvec(m_programme,
        { { "declencheurs.xml", "<declencheurs><groupe><Resource name=\"dcl_accueil.xml\"/><Resource name=\"accueil.htm\"/></groupe></declencheurs>" },
            { "dcl_accueil.xml",
                "<Declencheur id=\"ACCUEIL\">\n<Condition>ResultatCondition = True</Condition>\n"
                "<Action label=\"accueil\"><![CDATA[ShowHTMLMessage \"Accueil\", FormatURL(\"LOCAL:accueil.htm\"), 520, 320, \"remplir\"]]></Action>\n"
                "<Action label=\"remplir\"><![CDATA[FillHTMLForms\nFillHTMLTag \"salut\"]]></Action>\n"
                "</Declencheur>\n" },
            { "accueil.htm", page } }));

    const QString fenetre = QStringLiteral("FrmDclMessage");
    auto poste = demarre();
    // The prepared company, reopened: the trigger's window shows over the main window.
    ASSERT_TRUE(poste->dossierPrepareOffert());
    ASSERT_TRUE(poste->prendDossierPrepare());
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(fenetre)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(fenetre), QStringLiteral("Accueil"));
    photographie(*poste, fenetre, QStringLiteral("../declencheurs/parcours-message-formulaire"));

    // The view has the focus; Tab goes to the company's name, then to the message.
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Livraison demain")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    QList<vztest::ServeurWeb::Requete> requetes;
    for (int i = 0; i < 100 && requetes.isEmpty(); ++i) {
        poste->commande(QStringLiteral("fenetres"));
        requetes = serveur.requetes();
    }
    ASSERT_EQ(requetes.size(), 1) << poste->etat().toStdString();
    EXPECT_EQ(requetes.at(0).methode, "POST");
    EXPECT_EQ(requetes.at(0).chemin, "/fiche");
    const QByteArray corps = requetes.at(0).corps;
    EXPECT_TRUE(corps.startsWith("utilisateur=")) << corps.toStdString();
    EXPECT_FALSE(corps.startsWith("utilisateur=&")) << corps.toStdString();
    EXPECT_TRUE(corps.endsWith("&societe=Boulangerie+Martin&message=Livraison+demain&envoi=Envoyer")) << corps.toStdString();
    ASSERT_TRUE(poste->attends(fenetre)) << poste->etat().toStdString();
    photographie(*poste, fenetre, QStringLiteral("../declencheurs/parcours-message-reponse"));

    // The answer's link, reached by Tab and followed by Enter, closes the window.
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(fenetre)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
