// Journey of a fax sent from the fax manager: the newcomer chooses the integrated fax in
// "Configuration Télécopie", sends a journal to the fax, opens the manager from the same window
// and sends the waiting fax through the modem program (a stub efax on the PATH, which records what
// it is given); the journal row is read back from Fax.MDB.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>

namespace parcours {

namespace {
    // An efax that writes its arguments, one a line, into `arguments` and answers success.
    bool installeEfax(const QString& dossier, const QString& arguments)
    {
        QDir().mkpath(dossier);
        QFile f(dossier + QStringLiteral("/efax"));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + QFile::encodeName(arguments) + "'\nexit 0\n");
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
} // namespace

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

    // The modem of this workstation: a device its administrator names in QOR.ini.
    const QString modem = m_temp->filePath(QStringLiteral("modem"));
    QFile(modem).open(QIODevice::WriteOnly);
    const QString systeme = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/WINDOWS/SYSTEM32");
    QDir().mkpath(systeme);
    QFile qor(systeme + QStringLiteral("/QOR.ini.TXT"));
    ASSERT_TRUE(qor.open(QIODevice::WriteOnly));
    qor.write("[QORFAX]\r\nFAXMODE=0\r\nMODEM=" + QFile::encodeName(modem) + "\r\n");
    qor.close();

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

} // namespace parcours
