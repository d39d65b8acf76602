// The files other software leaves for the accounting, tried as a new user would on the real
// program installed and started as ./run does: an ECR file dropped into Transfert\ATraiter\ is
// proposed when the company opens, imported by keys alone and put aside; of two files, the one
// unticked in the grid stays and the other is imported; a delimited file of the till, imported
// by a parameter set the user defines, its refused line set aside in Rejets.Dat.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace parcours {

namespace {

    // An ECR line (920 characters): reference, account, date, label, debit, credit.
    QByteArray ligneECR(const QByteArray& reference, const QByteArray& compte, const QByteArray& date,
        const QByteArray& libelle, const QByteArray& debit, const QByteArray& credit)
    {
        QByteArray l = reference.leftJustified(8, ' ') + compte.leftJustified(9, ' ') + date
            + libelle.leftJustified(60, ' ') + debit.rightJustified(20, ' ') + credit.rightJustified(20, ' ');
        return l.leftJustified(920, ' ') + "\r\n";
    }

} // namespace

// The cash register program of the bakery leaves its day's takings as an ECR file for the journal
// OD in Transfert\ATraiter\. At the next opening of the company the program asks whether to
// import it; "Oui" shows the list of the waiting files, the space bar on "Tout sélectionner"
// ticks them, F2 imports: one file, two lines. Esc closes; the file now bears ".OLD" and the
// voucher stands in OD.
TEST_F(Parcours, UnFichierDUnAutreLogicielEstProposeALOuvertureEtImporte)
{
    {
        auto poste = demarre();
        ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
        ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    }
    const QString attente = m_donnees + QStringLiteral("/SOC01/Transfert/ATraiter");
    ASSERT_TRUE(QDir().mkpath(attente));
    const QByteArray jour = QDate::currentDate().toString(QStringLiteral("ddMMyy")).toLatin1();
    {
        QFile f(attente + QStringLiteral("/ECR  OD.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ligneECR("CAISSE1", "530000", jour, "Recette du jour", "480", "")
            + ligneECR("CAISSE1", "707000", jour, "Recette du jour", "", "480"));
    }

    auto poste = demarre();
    const Boite proposition = repond(*poste, QStringLiteral("Récupération ASCII"), QStringLiteral("Oui"));
    EXPECT_TRUE(proposition.texte.contains(
        QStringLiteral("Des fichiers d'exports d'autres logiciels sont présents.")))
        << proposition.texte.toStdString();
    const QString w = QStringLiteral("FrmRecupEcr");
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(w), QStringLiteral("Importation Brouillard"));
    photographie(*poste, w, QStringLiteral("../echange/recuperation-fichiers"));
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("FicEnCours"), QStringLiteral("Procédure terminée")))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(3)")), QStringLiteral("2"));
    photographie(*poste, w, QStringLiteral("../echange/recuperation-terminee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_TRUE(QFile::exists(attente + QStringLiteral("/ECR  OD.OLD")));
    EXPECT_FALSE(QFile::exists(attente + QStringLiteral("/ECR  OD.DAT")));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Journal, OrigineCreation FROM EcrEnt")),
        QStringList { QStringLiteral("OD\tTransfert comptable") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "530000000\t1\t480|707000000\t-1\t480");
}

// Two days of takings wait in Transfert\ATraiter\, but the first one was keyed by hand already.
// The files show in the grid under "Tout sélectionner"; the space bar ticks them all, the down
// arrow and the space bar untick the first; F2 imports the other alone. The unticked file stays
// where it was, the imported one bears ".OLD", and only its voucher stands in OD.
TEST_F(Parcours, UnFichierDecocheDansLaGrilleResteEtLesAutresSontImportes)
{
    {
        auto poste = demarre();
        ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
        ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    }
    const QString attente = m_donnees + QStringLiteral("/SOC01/Transfert/ATraiter");
    ASSERT_TRUE(QDir().mkpath(attente));
    const QByteArray jour = QDate::currentDate().toString(QStringLiteral("ddMMyy")).toLatin1();
    const auto depose = [&](const QString& nom, const QByteArray& piece, const QByteArray& montant) {
        QFile f(attente + u'/' + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ligneECR(piece, "530000", jour, "Recette du jour", montant, "")
            + ligneECR(piece, "707000", jour, "Recette du jour", "", montant));
    };
    ASSERT_NO_FATAL_FAILURE(depose(QStringLiteral("ECR  OD.DAT"), "CAISSE1", "480"));
    ASSERT_NO_FATAL_FAILURE(depose(QStringLiteral("ECRX  OD.DAT"), "CAISSE2", "120"));

    auto poste = demarre();
    repond(*poste, QStringLiteral("Récupération ASCII"), QStringLiteral("Oui"));
    const QString w = QStringLiteral("FrmRecupEcr");
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString();
    // A column of the lines shown that hold a file (the grid draws empty lines below them).
    const auto colonne = [&](const QString& identifiant) {
        QStringList l;
        const QList<QStringList> g = poste->grille(w, QStringLiteral("Picture1"));
        const qsizetype c = g.isEmpty() ? -1 : g.first().indexOf(identifiant);
        const qsizetype nom = g.isEmpty() ? -1 : g.first().indexOf(QStringLiteral("NomFichier"));
        for (qsizetype i = 1; c >= 0 && nom >= 0 && i < g.size() && !g[i].value(nom).isEmpty(); ++i)
            l << g[i].value(c);
        return l.join(u'|').toStdString();
    };
    EXPECT_EQ(colonne(QStringLiteral("NomFichier")), "Tout sélectionner|ECR  OD.DAT|ECRX  OD.DAT")
        << poste->etat().toStdString();
    photographie(*poste, w, QStringLiteral("../echange/recuperation-grille"));
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    EXPECT_EQ(colonne(QStringLiteral("ATraiter")), "3|1|1");
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN} ")));
    EXPECT_EQ(colonne(QStringLiteral("ATraiter")), "3|0|1") << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("FicEnCours"), QStringLiteral("Procédure terminée")))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(0)")), QStringLiteral("1"));
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(3)")), QStringLiteral("2"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_TRUE(QFile::exists(attente + QStringLiteral("/ECR  OD.DAT")));
    EXPECT_TRUE(QFile::exists(attente + QStringLiteral("/ECRX  OD.OLD")));
    EXPECT_FALSE(QFile::exists(attente + QStringLiteral("/ECRX  OD.DAT")));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "530000000\t1\t120|707000000\t-1\t120");
}

// The till of the bakery writes its sales as a delimited file, VENTES.TXT, in the company folder:
// piece, account, date, journal, label, debit and credit, separated by ";", under a title line; one
// sale names the customer's code CLIENT42 instead of an account. The newcomer opens "Import de
// données" from the utilities, names a new set "CAISSE", types the separator, the date layout 4
// (JJ/MM/AA), the file's name, and the seven positions in the entries grid; F2 saves it and clears
// the window. The name typed again brings the set back; "Importer" opens the import, which finds
// the file, asks, and imports it: the sale in VT, the refused line told in "Nature des rejets" and
// kept in Rejets.Dat, the file put aside as VENTES.OLD.
TEST_F(Parcours, UnFichierDelimiteEstImporteParUnParametrageEtSaLigneRefuseeRejetee)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString jour = exerciceCourant().first.addDays(14).toString(QStringLiteral("dd/MM/yy"));
    const QString dossier = m_donnees + QStringLiteral("/SOC01/");
    {
        QFile f(dossier + QStringLiteral("VENTES.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Piece;Compte;Date;Journal;Libelle;Debit;Credit\r\n"
                               "101;411000;%1;VT;Vente comptoir;120;\r\n"
                               "101;706000;%1;VT;Vente comptoir;;120\r\n"
                               "102;CLIENT42;%1;VT;Vente a credit;35;\r\n")
                    .arg(jour)
                    .toLatin1());
    }

    // The set, typed field after field; Enter from the file's name goes into the entries grid.
    const QString p = QStringLiteral("FrmParamImport");
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Import de données") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(p)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(p), QStringLiteral("Paramétrage Import de brouillard"));
    const auto champ = [&](const QString& texte) {
        if (!texte.isEmpty()) ASSERT_TRUE(poste->tape(texte));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    };
    // Name, separator, the character conversion kept ("Non"), the date layout, the amount layout
    // kept (a debit and a credit field), the entries file's name.
    for (const QString& texte : { QStringLiteral("CAISSE"), QStringLiteral(";"), QString(), QStringLiteral("4"),
             QString(), QStringLiteral("VENTES.TXT") })
        ASSERT_NO_FATAL_FAILURE(champ(texte));
    EXPECT_EQ(poste->texte(p, QStringLiteral("Saisie(3)")), QStringLiteral("4 - JJ/MM/AA"));
    const QStringList debut { QStringLiteral("VAL"), QStringLiteral("1") };
    ASSERT_EQ(curseurGrille(*poste, p, QStringLiteral("Picture1")), debut) << poste->etat().toStdString();
    for (int position = 1; position <= 7; ++position)
        ASSERT_NO_FATAL_FAILURE(champ(QString::number(position)));
    const auto positions = [&] {
        QStringList l;
        const QList<QStringList> g = poste->grille(p, QStringLiteral("Picture1"));
        for (qsizetype i = 1; i < g.size() && i <= 7; ++i)
            l << g[i].join(u'=');
        return l.join(u' ').toStdString();
    };
    const std::string attendues = "Pièce=1 Compte=2 Date=3 Journal=4 Libellé=5 Débit=6 Crédit=7";
    EXPECT_EQ(positions(), attendues);
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(p, QStringLiteral("Saisie(0)"), QString())) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Separateur, FormatDate, Montant, FicEcr, Piece, Compte, [Date], Journal, "
                                 "LibManu, Debit, Credit FROM SysImport WHERE Nom = 'CAISSE'")),
        QStringList { QStringLiteral(";\t4\t1\tVENTES.TXT\t1\t2\t3\t4\t5\t6\t7") });

    // The set back by its name, then "Importer": the file found in the company folder is offered.
    ASSERT_NO_FATAL_FAILURE(champ(QStringLiteral("CAISSE")));
    EXPECT_EQ(poste->texte(p, QStringLiteral("Saisie(6)")), QStringLiteral("VENTES.TXT"));
    EXPECT_EQ(positions(), attendues);
    ASSERT_TRUE(poste->clique(p, QStringLiteral("Bouton(3)")));
    const QString w = QStringLiteral("FrmRecupAut");
    const Boite question = repond(*poste, QStringLiteral("Détection Fichier"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Nous avons trouvé un fichier VENTES.TXT")))
        << question.texte.toStdString();
    const Boite b = poste->attendsBoite();
    EXPECT_EQ(b.titre, QStringLiteral("Nature des rejets")) << poste->etat().toStdString();
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Vous trouverez les lignes rejettées dans")))
        << b.texte.toStdString();
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Rejets.Dat"))) << b.texte.toStdString();
    ASSERT_FALSE(b.controlesBoutons.isEmpty()) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(b.fenetre, b.controlesBoutons.first()));
    ASSERT_TRUE(poste->attendsLegende(w, QStringLiteral("Importation Brouillard"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("ErreurLab"), QStringLiteral("Traitement terminé.")))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(0)")), QStringLiteral("1")); // files
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(3)")), QStringLiteral("2")); // entries
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(2)")), QStringLiteral("1")); // rejects
    photographie(*poste, w, QStringLiteral("../echange/import-delimite-rejets"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();
    // "Quitter" clears the set shown, then closes the window.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsTexte(p, QStringLiteral("Saisie(0)"), QString())) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(p)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("VENTES.OLD")));
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("VENTES.TXT")));
    QFile rejets(dossier + QStringLiteral("Rejets.Dat"));
    ASSERT_TRUE(rejets.open(QIODevice::ReadOnly));
    const QByteArray r = rejets.readAll();
    EXPECT_TRUE(r.endsWith(QStringLiteral("\r\n102;CLIENT42;%1;VT;Vente a credit;35;\r\n").arg(jour).toLatin1()))
        << r.constData();
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Journal, OrigineCreation FROM EcrEnt")),
        QStringList { QStringLiteral("VT\tImport") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Reference, LibManu, Sens, Montant FROM Ecritures ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "411000000\t101\tVente comptoir\t1\t120|706000000\t101\tVente comptoir\t-1\t120");
}

} // namespace parcours
