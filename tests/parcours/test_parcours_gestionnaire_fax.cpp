// Journeys of the fax manager: the newcomer chooses the integrated fax in "Configuration
// Télécopie", sends a journal to the fax, opens the manager from the same window and sends the
// waiting fax through the modem program (a stub efax on the PATH, which records what it is given);
// then, over three days, keeps a directory, corrects the number of a fax that failed and sends it
// again, archives the journal, looks at the archive and purges. Rows are read back from Fax.MDB.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>

namespace parcours {

TEST_F(Parcours, UneTelecopieEnAttenteSEnvoieDepuisLeGestionnaire)
{
    const QString programmes = m_temp->filePath(QStringLiteral("efax"));
    const QString arguments = m_temp->filePath(QStringLiteral("efax-arguments"));
    ASSERT_TRUE(installeEfax(programmes, arguments));
    const QStringList chemin { QStringLiteral("PATH=") + programmes + u':' + qEnvironmentVariable("PATH") };
    auto poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();

    const QString modem = m_temp->filePath(QStringLiteral("modem"));
    ASSERT_TRUE(nommeModem(racineOrdinateur(QStringLiteral("poste1")), modem));

    poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));

    // The integrated fax chosen.
    const QString mode = QStringLiteral("frmChoixFax");
    const QStringList menuFax { QStringLiteral("Utilitaires"), QStringLiteral("Gestion télécopie") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuFax));
    ASSERT_TRUE(poste->attends(mode)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(mode), QStringLiteral("Configuration Télécopie"));
    ASSERT_TRUE(poste->clique(mode, QStringLiteral("optFax(1)")));
    photographie(*poste, mode, QStringLiteral("telecopie-configuration"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(mode)) << poste->etat().toStdString();

    // A journal to the fax.
    const QString criteres = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Coche(1)")));
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString parametres = QStringLiteral("frmRechNumFax");
    ASSERT_TRUE(poste->attends(parametres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(parametres, QStringLiteral("SAISIE(1)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01 47 20 00 00")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(parametres)) << poste->etat().toStdString();
    QStringList file;
    for (int i = 0; i < 300 && file.isEmpty(); ++i) {
        if (!poste->attends(criteres)) break;
        file = lignes(QStringLiteral("Fax.MDB"), QStringLiteral("SELECT NumFax FROM ListeFax"));
    }
    ASSERT_EQ(file, QStringList { QStringLiteral("0147200000") }) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();

    // The manager, from the same window: the waiting fax chosen and sent.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuFax));
    ASSERT_TRUE(poste->attends(mode)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(mode, QStringLiteral("Bouton(2)")));
    const QString gestionnaire = QStringLiteral("frmFax");
    ASSERT_TRUE(poste->attends(gestionnaire)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(gestionnaire), QStringLiteral("Gestionnaire de Télécopie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("ListFaxAtt")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    photographie(*poste, gestionnaire, QStringLiteral("telecopie-gestionnaire"));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("FaxAttente(0)")));
    QStringList journal;
    for (int i = 0; i < 300 && journal.isEmpty(); ++i) {
        if (!poste->attends(gestionnaire)) break;
        journal = lignes(QStringLiteral("Fax.MDB"), QStringLiteral("SELECT NumFax, Tentative, Resultat FROM Journal"));
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_EQ(journal, QStringList { QStringLiteral("0147200000\t1\tEmission du document réalisée") })
        << poste->etat().toStdString();
    EXPECT_TRUE(lignes(QStringLiteral("Fax.MDB"), QStringLiteral("SELECT IdFax FROM ListeFax")).isEmpty());
    QFile recus(arguments);
    ASSERT_TRUE(recus.open(QIODevice::ReadOnly));
    const QStringList a = QString::fromUtf8(recus.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(a.mid(0, 4), (QStringList { QStringLiteral("-d"), modem, QStringLiteral("-t"), QStringLiteral("0147200000") }));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(gestionnaire)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(mode)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

namespace {

    class ParcoursTelecopie : public Parcours
    {
    protected:
        // The day before, the day and the day after, as this computer's clock tells them: its
        // time zone set a day west or east of universal time, the day itself on universal time
        // (the dates of the sends are what archive and purge look at; with the day itself in the
        // tests' own zone, an hour around midnight made it the same day as the day after).
        static QString veille() { return QStringLiteral("TZ=VZX+24"); }
        static QString jour() { return QStringLiteral("TZ=VZX+0"); }
        static QString lendemain() { return QStringLiteral("TZ=VZX-24"); }

        QStringList environnementDuJour(const QString& fuseau) const
        {
            QStringList e { QStringLiteral("PATH=") + m_temp->filePath(QStringLiteral("efax")) + u':' + qEnvironmentVariable("PATH") };
            if (!fuseau.isEmpty()) e << fuseau;
            return e;
        }
        std::unique_ptr<Poste> ouvre(const QString& fuseau)
        {
            auto poste = demarre(QStringLiteral("poste1"), environnementDuJour(fuseau));
            EXPECT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
                << poste->etat().toStdString();
            EXPECT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
            return poste;
        }
        QStringList table(const QString& sql) const { return lignes(QStringLiteral("Fax.MDB"), sql); }

        // The fax manager from "Configuration Télécopie", on its first tab.
        void ouvreGestionnaire(Poste& poste)
        {
            ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Gestion télécopie") }));
            ASSERT_TRUE(poste.attends(mode)) << poste.etat().toStdString();
            ASSERT_TRUE(poste.clique(mode, QStringLiteral("Bouton(2)")));
            ASSERT_TRUE(poste.attends(gestionnaire)) << poste.etat().toStdString();
        }
        void fermeGestionnaire(Poste& poste)
        {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(gestionnaire)) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(mode)) << poste.etat().toStdString();
        }

        // The journals' draft to the fax: in "Paramètres d'envoi" the number typed, or, when none
        // is given, the directory's first entry chosen by Enter; the fax then waits in the queue.
        void faxeJournal(Poste& poste, const QString& numero)
        {
            const QString criteres = QStringLiteral("frmEditjou");
            ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
            ASSERT_TRUE(poste.attends(criteres)) << poste.etat().toStdString();
            ASSERT_TRUE(poste.clique(criteres, QStringLiteral("Coche(1)")));
            ASSERT_TRUE(poste.clique(criteres, QStringLiteral("Saisie(8)")));
            ASSERT_TRUE(poste.touches(QStringLiteral("T")));
            ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
            const QString parametres = QStringLiteral("frmRechNumFax");
            ASSERT_TRUE(poste.attends(parametres)) << poste.etat().toStdString();
            if (numero.isEmpty()) {
                ASSERT_TRUE(poste.clique(parametres, QStringLiteral("ListAnnu")));
                ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}{ENTER}")));
            } else {
                ASSERT_TRUE(poste.clique(parametres, QStringLiteral("SAISIE(1)")));
                ASSERT_TRUE(poste.tape(numero));
            }
            ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
            ASSERT_TRUE(poste.attendsFermeture(parametres)) << poste.etat().toStdString();
            QStringList file;
            for (int i = 0; i < 300 && file.isEmpty(); ++i) {
                if (!poste.attends(criteres)) break;
                file = table(QStringLiteral("SELECT IdFax FROM ListeFax"));
            }
            ASSERT_EQ(file.size(), 1) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(criteres)) << poste.etat().toStdString();
        }

        // From the manager's first tab: the waiting fax chosen and sent; the queue then empty.
        void envoieEnAttente(Poste& poste)
        {
            ASSERT_TRUE(poste.touches(QStringLiteral("{PGDN}")));
            ASSERT_TRUE(poste.clique(gestionnaire, QStringLiteral("ListFaxAtt")));
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}")));
            ASSERT_TRUE(poste.clique(gestionnaire, QStringLiteral("FaxAttente(0)")));
            attendsTable(poste, QStringLiteral("SELECT IdFax FROM ListeFax"), 0);
        }

        // Until the query gives that many rows, the manager on the screen.
        QStringList attendsTable(Poste& poste, const QString& sql, qsizetype n)
        {
            QStringList r = table(sql);
            for (int i = 0; i < 300 && r.size() != n; ++i) {
                if (!poste.attends(gestionnaire)) break;
                r = table(sql);
            }
            EXPECT_EQ(r.size(), n) << sql.toStdString() << '\n' << poste.etat().toStdString();
            return r;
        }

        // The field's text replaced by what is typed, the window photographed (when named) and
        // validated by F2: it closes.
        void valide(Poste& poste, const QString& fenetre, const QString& champ, const QString& texte, const QString& photo = {})
        {
            ASSERT_TRUE(poste.clique(fenetre, champ));
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(texte));
            if (!photo.isEmpty()) photographie(poste, fenetre, photo);
            ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
            ASSERT_TRUE(poste.attendsFermeture(fenetre)) << poste.etat().toStdString();
        }

        // The numbers efax was asked to call, in order.
        QStringList appels() const
        {
            QFile f(m_temp->filePath(QStringLiteral("efax-arguments")));
            if (!f.open(QIODevice::ReadOnly)) return {};
            const QStringList a = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            QStringList numeros;
            for (qsizetype i = 0; i + 1 < a.size(); ++i)
                if (a.at(i) == QLatin1String("-t")) numeros << a.at(i + 1);
            return numeros;
        }

        const QString mode = QStringLiteral("frmChoixFax");
        const QString gestionnaire = QStringLiteral("frmFax");
    };

} // namespace

// Over three days. The day before, the newcomer chooses the integrated fax, writes his accountant
// into the fax directory and faxes him the journals, choosing him in "Paramètres d'envoi"; the
// day itself he faxes them to another number. The day after, he types a wrong number: the modem
// finds it busy and the fax goes to the errors, where he looks at its page, corrects the number
// with "&Modifier" and sends it again. He then archives the sends older than a day (the first
// only), looks at that archive in the manager, comes back to the journal and purges what is
// older than today (the second): the journal keeps the fax of the day.
TEST_F(ParcoursTelecopie, LAnnuaireLaCorrectionLArchiveEtLaPurgeDuJournalDesTelecopies)
{
    ASSERT_TRUE(installeEfax(m_temp->filePath(QStringLiteral("efax")), m_temp->filePath(QStringLiteral("efax-arguments")),
        "0100000000"));
    auto poste = demarre(QStringLiteral("poste1"), environnementDuJour(veille()));
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();
    ASSERT_TRUE(nommeModem(racineOrdinateur(QStringLiteral("poste1")), m_temp->filePath(QStringLiteral("modem"))));

    // The day before: the integrated fax, the directory, the accountant's fax.
    poste = ouvre(veille());
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Gestion télécopie") }));
    ASSERT_TRUE(poste->attends(mode)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(mode, QStringLiteral("optFax(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(mode)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(ouvreGestionnaire(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}{PGDN}")));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtAnnu(0)")));
    const QString fiche = QStringLiteral("frmAnnuaire");
    ASSERT_TRUE(poste->attends(fiche)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(fiche), QStringLiteral("Annnuaire [Créer]"));
    EXPECT_EQ(poste->texte(fiche, QStringLiteral("Saisie(0)")), QStringLiteral("00000001"));
    ASSERT_TRUE(poste->clique(fiche, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Cabinet Leroy")));
    ASSERT_TRUE(poste->clique(fiche, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("0147200000")));
    photographie(*poste, fiche, QStringLiteral("../fax/parcours-annuaire"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(fiche, QStringLiteral("Saisie(0)"), QStringLiteral("00000002"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(fiche)) << poste->etat().toStdString();
    EXPECT_EQ(table(QStringLiteral("SELECT Code, Nom, NumFax FROM Annuaire")),
        QStringList { QStringLiteral("00000001\tCabinet Leroy\t0147200000") });
    EXPECT_TRUE(poste->texte(gestionnaire, QStringLiteral("ListAnnu")).contains(QStringLiteral("Cabinet Leroy")))
        << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(faxeJournal(*poste, QString()));
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax, NomTiers FROM ListeFax")), QStringList { QStringLiteral("0147200000\tCabinet Leroy") });
    ASSERT_NO_FATAL_FAILURE(ouvreGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(envoieEnAttente(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();

    // The day itself: another number.
    poste = ouvre(jour());
    ASSERT_NO_FATAL_FAILURE(faxeJournal(*poste, QStringLiteral("01 47 20 00 01")));
    ASSERT_NO_FATAL_FAILURE(ouvreGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(envoieEnAttente(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax FROM Journal ORDER BY NumFax")),
        (QStringList { QStringLiteral("0147200000"), QStringLiteral("0147200001") }));

    // The day after: a wrong number, busy; its page looked at, the number corrected, sent again.
    poste = ouvre(lendemain());
    ASSERT_NO_FATAL_FAILURE(faxeJournal(*poste, QStringLiteral("01 00 00 00 00")));
    ASSERT_NO_FATAL_FAILURE(ouvreGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(envoieEnAttente(*poste));
    const QStringList erreur = attendsTable(*poste, QStringLiteral("SELECT NumFax, Resultat FROM Erreur"), 1);
    EXPECT_EQ(erreur.value(0), QStringLiteral("0100000000\tLe numéro de fax est occupé"));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGUP}{PGUP}")));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("ListErreur")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    photographie(*poste, gestionnaire, QStringLiteral("../fax/parcours-erreurs"));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtErreur(1)")));
    const QString visionneuse = QStringLiteral("frmPic");
    ASSERT_TRUE(poste->attends(visionneuse)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->legende(visionneuse).startsWith(QStringLiteral("Visionneuse"))) << poste->legende(visionneuse).toStdString();
    photographie(*poste, visionneuse, QStringLiteral("../fax/parcours-visionneuse"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(visionneuse)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtErreur(2)")));
    const QString correction = QStringLiteral("frmModifFax");
    ASSERT_TRUE(poste->attendsModale(correction)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(correction, QStringLiteral("SAISIE")), QStringLiteral("0100000000"));
    ASSERT_NO_FATAL_FAILURE(valide(*poste, correction, QStringLiteral("SAISIE"), QStringLiteral("0147200002"),
        QStringLiteral("../fax/parcours-modification")));
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax FROM Erreur")), QStringList { QStringLiteral("0147200002") });
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtErreur(0)")));
    attendsTable(*poste, QStringLiteral("SELECT IdFax FROM Erreur"), 0);
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax, Resultat FROM Journal ORDER BY NumFax")),
        (QStringList { QStringLiteral("0147200000\tEmission du document réalisée"),
            QStringLiteral("0147200001\tEmission du document réalisée"), QStringLiteral("0147200002\tEmission du document réalisée") }));
    // The busy number is called as many times as the settings say, the others once.
    const QStringList numeros = appels();
    ASSERT_GE(numeros.size(), 4) << numeros.join(u' ').toStdString();
    EXPECT_EQ(numeros.mid(0, 2), (QStringList { QStringLiteral("0147200000"), QStringLiteral("0147200001") }));
    EXPECT_EQ(numeros.mid(2, numeros.size() - 3), QStringList(numeros.size() - 3, QStringLiteral("0100000000")));
    EXPECT_EQ(numeros.last(), QStringLiteral("0147200002"));

    // The sends older than a day archived, the archive looked at.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGUP}")));
    const QString archive = QStringLiteral("frmArchFax");
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtEnvoi(0)")));
    ASSERT_TRUE(poste->attends(archive)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(archive), QStringLiteral("Archive "));
    ASSERT_TRUE(poste->clique(archive, QStringLiteral("Arch(1)")));
    ASSERT_NO_FATAL_FAILURE(valide(*poste, archive, QStringLiteral("Saisie(1)"), QStringLiteral("1")));
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax FROM Journal ORDER BY NumFax")),
        (QStringList { QStringLiteral("0147200001"), QStringLiteral("0147200002") }));
    QFile fichier(m_donnees + QStringLiteral("/Archive/Arch0.Arc"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << fichier.fileName().toStdString();
    const QList<QByteArray> archivees = fichier.readAll().split('\n');
    fichier.close();
    ASSERT_EQ(archivees.size(), 3) << "one fax, the final empty line";
    EXPECT_TRUE(archivees.at(0).contains(";0147200000;")) << archivees.at(0).toStdString();

    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtEnvoi(0)")));
    ASSERT_TRUE(poste->attends(archive)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(valide(*poste, archive, QStringLiteral("Saisie(0)"), QStringLiteral("Arch0.Arc"), QStringLiteral("../fax/parcours-archive")));
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax FROM Archive")), QStringList { QStringLiteral("0147200000") });
    const QString vue = poste->texte(gestionnaire, QStringLiteral("ListEnvoi"));
    EXPECT_TRUE(vue.contains(QStringLiteral("Cabinet Leroy")) && !vue.contains(u'\n')) << vue.toStdString();
    photographie(*poste, gestionnaire, QStringLiteral("../fax/parcours-archive-vue"));

    // Back to the journal, what is older than today purged.
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtEnvoi(0)")));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("ListEnvoi")));
    ASSERT_TRUE(poste->clique(gestionnaire, QStringLiteral("BtEnvoi(1)")));
    const QString purge = QStringLiteral("frmPurgeFax");
    ASSERT_TRUE(poste->attendsModale(purge)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(purge), QStringLiteral("Purge du journal des émissions"));
    ASSERT_TRUE(poste->clique(purge, QStringLiteral("Suppr(1)")));
    ASSERT_NO_FATAL_FAILURE(valide(*poste, purge, QStringLiteral("Saisie"), QStringLiteral("0"), QStringLiteral("../fax/parcours-purge")));
    attendsTable(*poste, QStringLiteral("SELECT NumFax FROM Journal"), 1);
    EXPECT_EQ(table(QStringLiteral("SELECT NumFax FROM Journal")), QStringList { QStringLiteral("0147200002") });
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeGestionnaire(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
