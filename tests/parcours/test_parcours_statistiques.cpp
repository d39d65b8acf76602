// The statistics of the company database and the users' search indexes, tried as a new user would
// on the real program installed and started as ./run does, keys only: the described tables from the
// utilities menu, the fields and the indexes of one, and the structure printed to the preview; an
// index on the entries created, changed and deleted from "Optimisation des recherches".

#include "tests/parcours/gestes.h"

#include <QDir>

namespace parcours {

namespace {

    // The pictures of the maintenance notes, in docs/images/optimisation/, when VZ_IMAGES is set.
    void imageOptimisation(Poste& poste, const QString& fenetre, const QString& nom)
    {
        if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
        const QString dossier = QDir::cleanPath(QStringLiteral(VZ_IMAGES "/../optimisation"));
        QDir().mkpath(dossier);
        EXPECT_TRUE(poste.capture(fenetre, dossier + QLatin1Char('/') + nom + QStringLiteral(".png")));
    }

    // The cells of the grid's line whose first cell is `premiere` (its number in `numero`), the
    // identifiers' row and the cursor's left aside.
    QStringList ligneDe(const QList<QStringList>& grille, const QString& premiere, int* numero = nullptr)
    {
        for (int i = 1; i < grille.size(); ++i)
            if (grille.at(i).value(0) == premiere) {
                if (numero) *numero = i;
                return grille.at(i);
            }
        return {};
    }

    // Moves the focused list's cursor from its first line to the line showing `texte`, which
    // selects that line alone.
    void vaALaLigne(Poste& poste, const QString& fenetre, const QString& liste, const QString& texte)
    {
        const QStringList lignes = poste.texte(fenetre, liste).split(u'\n');
        const qsizetype i = lignes.indexOf(texte);
        ASSERT_GE(i, 0) << texte.toStdString() << " : " << lignes.join(u'|').toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}")));
        for (qsizetype k = 0; k < i; ++k)
            ASSERT_TRUE(poste.touches(QStringLiteral("{DOWN}")));
    }

} // namespace

// A newcomer opens "Statistiques de la base de données" from the utilities: the company's tables
// by their names in clear, the entries among them, the work tables left out. The company record
// "Société" is reached with the arrows; F6 shows its described field, the tax regime. A few lines
// below, F7 shows every index of the entries, the primary one unique. F5 asks the print dialog,
// whose screen output shows the structure in the preview.
TEST_F(Parcours, UnNouvelUtilisateurRegardeLaStructureDeSaBaseEtLImprime)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("FrmStatTable");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Statistiques de la base de données") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Statistiques de la base de données"));
    const QList<QStringList> tables = poste->grille(f, QStringLiteral("Picture1"));
    EXPECT_EQ(ligneDe(tables, QStringLiteral("Ecritures")).value(1), QStringLiteral("Écritures"))
        << poste->etat().toStdString();
    EXPECT_EQ(ligneDe(tables, QStringLiteral("Ecritures")).value(2), QStringLiteral("0")) << "a new company";
    EXPECT_TRUE(ligneDe(tables, QStringLiteral("SysScroll")).isEmpty());
    EXPECT_TRUE(ligneDe(tables, QStringLiteral("Utilisateur")).isEmpty());
    imageOptimisation(*poste, f, QStringLiteral("statistiques-de-la-base-de-donnees"));

    int societe = 0;
    ASSERT_FALSE(ligneDe(tables, QStringLiteral("DefSte"), &societe).isEmpty())
        << poste->etat().toStdString();
    for (int i = 1; i < societe; ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    EXPECT_EQ(curseurGrille(*poste, f, QStringLiteral("Picture1")).value(1), QString::number(societe));

    // Its fields: the described ones only.
    const QString champs = QStringLiteral("StatField");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F6}")));
    ASSERT_TRUE(poste->attends(champs)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(champs), QStringLiteral("Champs de la table [Société]"));
    const QList<QStringList> lignesChamps = poste->grille(champs, QStringLiteral("Picture1"));
    EXPECT_EQ(ligneDe(lignesChamps, QStringLiteral("RegFiscal")).mid(0, 3),
        QStringList(
            { QStringLiteral("RegFiscal"), QStringLiteral("Régime fiscal"), QStringLiteral("Texte") }))
        << poste->etat().toStdString();
    imageOptimisation(*poste, champs, QStringLiteral("champs-de-la-table"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(champs)) << poste->etat().toStdString();

    // The indexes of the entries, a few lines below: every one.
    int ecritures = 0;
    ASSERT_FALSE(ligneDe(tables, QStringLiteral("Ecritures"), &ecritures).isEmpty())
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    for (int i = 0; i < 20
         && curseurGrille(*poste, f, QStringLiteral("Picture1")).value(1) != QString::number(ecritures);
         ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    EXPECT_EQ(curseurGrille(*poste, f, QStringLiteral("Picture1")).value(1), QString::number(ecritures));
    const QString index = QStringLiteral("StatIndex");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F7}")));
    ASSERT_TRUE(poste->attends(index)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(index), QStringLiteral("Index de la table [Écritures]"));
    const QList<QStringList> lignesIndex = poste->grille(index, QStringLiteral("Picture1"));
    bool primaire = false;
    for (int i = 1; i < lignesIndex.size(); ++i)
        primaire = primaire
            || (lignesIndex.at(i).value(2) == QLatin1String("Oui")
                && lignesIndex.at(i).value(3) == QLatin1String("Oui"));
    EXPECT_TRUE(primaire) << poste->etat().toStdString();
    imageOptimisation(*poste, index, QStringLiteral("index-de-la-table"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(index)) << poste->etat().toStdString();

    // The structure printed to the preview.
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F5}")));
    const QString dialogue = QStringLiteral("frmEdtParam");
    ASSERT_TRUE(poste->attends(dialogue)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(dialogue, QStringLiteral("saisSortie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    imageOptimisation(*poste, visu, QStringLiteral("structure-imprimee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(visu)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer wants the entries found faster by account and date. "Optimisation des recherches"
// warns that it may be long; "Oui". The entries are chosen among the offered tables; F9 opens the
// index editor, where the fields show their names in clear: the name typed, the account and the
// date added ascending with Entrée; F2 is refused, the program's own index does that. The date
// taken out (Ctrl+E) and added back descending (Ctrl+D), F2 creates it. Entrée on the index
// changes it: the label added. F10 deletes it once confirmed.
TEST_F(Parcours, UnNouvelUtilisateurCreeModifiePuisSupprimeUnIndexDeRecherche)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("frmListeIndex");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Configuration avancée"),
            QStringLiteral("Optimisation des recherches") }));
    const Boite question = repond(*poste, QStringLiteral("Information"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Confirmez-vous l'accès à cette option ?")))
        << question.texte.toStdString();
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Optimisation des recherches"));
    // The table chooser has the focus.
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    for (int i = 0; i < 10 && poste->texte(f, QStringLiteral("ListTable")) != QStringLiteral("Écritures"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_EQ(poste->texte(f, QStringLiteral("ListTable")), QStringLiteral("Écritures")) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("ListInd")), QString()) << "no index of the user yet";

    // Creation.
    const QString e = QStringLiteral("frmListeIndex1");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    ASSERT_TRUE(poste->attends(e)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(e), QStringLiteral("Création d'un index"));
    const QStringList champs = poste->texte(e, QStringLiteral("ListChp")).split(u'\n');
    for (const char* nom : { "Compte", "Date", "Libellé", "Pièce", "Journal", "Référence", "Montant" })
        EXPECT_TRUE(champs.contains(QString::fromUtf8(nom))) << nom << " : " << champs.join(u'|').toStdString();
    ASSERT_TRUE(poste->clique(e, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Cpt date")));
    ASSERT_TRUE(poste->clique(e, QStringLiteral("ListChp")));
    ASSERT_NO_FATAL_FAILURE(vaALaLigne(*poste, e, QStringLiteral("ListChp"), QStringLiteral("Compte")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(vaALaLigne(*poste, e, QStringLiteral("ListChp"), QStringLiteral("Date")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    EXPECT_EQ(poste->texte(e, QStringLiteral("ListInd")), QStringLiteral("Compte\tASC\nDate\tASC"))
        << poste->etat().toStdString();
    // The program's own index already orders the entries by account and date: refused.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite equivalent = poste->attendsBoite();
    EXPECT_TRUE(equivalent.texte.startsWith(QStringLiteral("Un index équivalent intitulé 'CompteDate' existe")))
        << equivalent.texte.toStdString();
    ASSERT_FALSE(equivalent.controlesBoutons.isEmpty());
    ASSERT_TRUE(poste->clique(equivalent.fenetre, equivalent.controlesBoutons.first()));
    ASSERT_TRUE(poste->attends(e)) << poste->etat().toStdString();

    // The dates descending instead: created.
    ASSERT_TRUE(poste->clique(e, QStringLiteral("ListInd")));
    ASSERT_NO_FATAL_FAILURE(vaALaLigne(*poste, e, QStringLiteral("ListInd"), QStringLiteral("Date\tASC")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^e")));
    EXPECT_EQ(poste->texte(e, QStringLiteral("ListInd")), QStringLiteral("Compte\tASC")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(e, QStringLiteral("ListChp")));
    ASSERT_NO_FATAL_FAILURE(vaALaLigne(*poste, e, QStringLiteral("ListChp"), QStringLiteral("Date")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^d")));
    EXPECT_EQ(poste->texte(e, QStringLiteral("ListInd")), QStringLiteral("Compte\tASC\nDate\tDEC"))
        << poste->etat().toStdString();
    imageOptimisation(*poste, e, QStringLiteral("creation-d-un-index"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(e)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("ListInd")), QStringLiteral("Cpt date")) << poste->etat().toStdString();
    imageOptimisation(*poste, f, QStringLiteral("optimisation-des-recherches"));

    // Change: the label added after the date.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("ListInd")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(e)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->legende(e).startsWith(QStringLiteral("Modification de l'index"))) << poste->legende(e).toStdString();
    EXPECT_EQ(poste->texte(e, QStringLiteral("Saisie(0)")).trimmed(), QStringLiteral("Cpt date"));
    EXPECT_EQ(poste->texte(e, QStringLiteral("ListInd")), QStringLiteral("Compte\tASC\nDate\tDEC"))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(e, QStringLiteral("ListChp")));
    ASSERT_NO_FATAL_FAILURE(vaALaLigne(*poste, e, QStringLiteral("ListChp"), QStringLiteral("Libellé")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(e)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("ListInd")), QStringLiteral("Cpt date")) << poste->etat().toStdString();

    // Opened again, the index shows its three fields; left unchanged.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("ListInd")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(e)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(e, QStringLiteral("ListInd")), QStringLiteral("Compte\tASC\nDate\tDEC\nLibellé\tASC"))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(e)) << poste->etat().toStdString();

    // Deletion.
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F10}")));
    const Boite suppression = repond(*poste, QStringLiteral("Attention"), QStringLiteral("Confirmer"));
    EXPECT_EQ(suppression.texte.section(u'\n', 0, 0), QStringLiteral("Confirmez-vous la suppression de l'index Cpt date?"))
        << suppression.texte.toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("ListInd")), QString()) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
