// Journeys of the year-end statements and the payment letters: the balance sheet and the income
// statement of a company holding an invoice, shown in the preview; three suppliers paid by cheque
// letters, their payments booked in the bank journal and lettered with their invoices.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <functional>

namespace parcours {

namespace {

    // The statement of that menu entry on the screen, the draft ticked beside the validated entries.
    using Photo = std::function<void(const QString& fenetre, const QString& nom)>;
    void afficheEtat(Poste& poste, const QString& entree, const QString& legende, const QString& image, const Photo& photographie)
    {
        const QString f = QStringLiteral("frmEditBil");
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), entree }));
        ASSERT_TRUE(poste.attends(f)) << poste.etat().toStdString();
        EXPECT_EQ(poste.legende(f), legende);
        EXPECT_TRUE(poste.texte(f, QStringLiteral("lstParam")).contains(QStringLiteral("1. Standard"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(f, QStringLiteral("Coche(1)")));
        ASSERT_TRUE(poste.clique(f, QStringLiteral("Saisie(3)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("E")));
        EXPECT_EQ(poste.texte(f, QStringLiteral("Saisie(3)")), QStringLiteral("Ecran"));
        photographie(f, image);
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste.attends(QStringLiteral("frmVisu"))) << poste.etat().toStdString();
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        photographie(QStringLiteral("frmVisu"), image + QStringLiteral("-apercu"));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmVisu"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.attends(f));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(f)) << poste.etat().toStdString();
    }

} // namespace

// A newcomer enters Dupont's invoice, then looks at the balance sheet and the income statement of
// the year on the screen, from the closing menu: each statement counts the invoice's accounts.
TEST_F(Parcours, UnNouvelUtilisateurAfficheLeBilanEtLeCompteDeResultatDeSaFacture)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    const Photo photo = [&](const QString& fenetre, const QString& nom) { photographie(*poste, fenetre, nom); };
    ASSERT_NO_FATAL_FAILURE(afficheEtat(*poste, QStringLiteral("Bilan"), QStringLiteral("Edition du Bilan"), QStringLiteral("bilan"), photo));
    // The check table of the last statement: the customer's account was taken by a line.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM VerifCompte WHERE Compte = '411000000' AND Nombre > 0")),
        QStringList { QStringLiteral("1") });
    ASSERT_NO_FATAL_FAILURE(afficheEtat(*poste, QStringLiteral("Compte de Résultat"), QStringLiteral("Edition du Compte de Résultat"),
        QStringLiteral("compte-de-resultat"), photo));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM VerifCompte WHERE Compte = '706000000' AND Nombre > 0")),
        QStringList { QStringLiteral("1") });
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

namespace {

    // The deferred purchase entry, one invoice a line on journal AC: its supplier, amount with tax,
    // tax and expense; then the integration of the journal.
    struct FactureAchat
    {
        const char* reference;
        const char* fournisseur;
        const char* ttc;
        const char* tva;
        const char* ht;
    };

    void saisitEtIntegreAchats(Poste& poste, const QList<FactureAchat>& factures, const QString& date)
    {
        const QString f = QStringLiteral("FrmSaisieSimple");
        const QStringList differees { QStringLiteral("Quotidien"), QStringLiteral("Saisies différées") };
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Achat") }));
        ASSERT_TRUE(poste.attends(f)) << poste.etat().toStdString();
        const auto focus = [&] {
            QStringList l;
            poste.commande(QStringLiteral("focus"), &l);
            return l.value(0);
        };
        const auto attendsFocus = [&](const QString& controle) {
            for (int i = 0; i < 50 && focus() != f + u'\t' + controle && poste.attends(f); ++i) { }
            ASSERT_EQ(focus(), f + u'\t' + controle) << poste.etat().toStdString();
        };
        ASSERT_NO_FATAL_FAILURE(attendsFocus(QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.tape(QStringLiteral("AC")));
        for (int i = 0; i < 50 && poste.texte(f, QStringLiteral("Saisie(0)")) != QLatin1String("AC") && poste.attends(f); ++i) { }
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_NO_FATAL_FAILURE(attendsFocus(QStringLiteral("Saisie1")));
        const auto position = [&] {
            const QList<QStringList> g = poste.grille(f, QStringLiteral("picture1"));
            if (g.isEmpty() || g.last().value(0) != QLatin1String("curseur")) return QStringList();
            return QStringList { g.last().value(2), g.last().value(1) };
        };
        const auto tapeDans = [&](const char* colonne, const QString& valeur) {
            const QString c = QString::fromLatin1(colonne);
            for (int i = 0; i < 20 && position().value(0) != c; ++i) {
                ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
            }
            ASSERT_EQ(position().value(0), c) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(valeur));
        };
        for (const FactureAchat& a : factures) {
            const QString ligne = position().value(1);
            ASSERT_NO_FATAL_FAILURE(tapeDans("REF", QString::fromLatin1(a.reference)));
            ASSERT_NO_FATAL_FAILURE(tapeDans("DATE", date));
            ASSERT_NO_FATAL_FAILURE(tapeDans("LIBMANU", QStringLiteral("Facture ") + QString::fromLatin1(a.reference)));
            ASSERT_NO_FATAL_FAILURE(tapeDans("COMPTE", QString::fromLatin1(a.fournisseur)));
            ASSERT_NO_FATAL_FAILURE(tapeDans("SOLDE", QString::fromLatin1(a.ttc)));
            ASSERT_NO_FATAL_FAILURE(tapeDans("CMPTTVA", QStringLiteral("445661000")));
            ASSERT_NO_FATAL_FAILURE(tapeDans("SOLDETVA", QString::fromLatin1(a.tva)));
            ASSERT_NO_FATAL_FAILURE(tapeDans("CMPTAV", QStringLiteral("601000000")));
            ASSERT_NO_FATAL_FAILURE(tapeDans("SOLDEAV", QString::fromLatin1(a.ht)));
            for (int i = 0; i < 20 && position().value(1) == ligne; ++i) {
                ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
            }
        }
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(f)) << poste.etat().toStdString();

        const QString v = QStringLiteral("FrmValideSimple");
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Intégration ") }));
        ASSERT_TRUE(poste.attends(v)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        repond(poste, poste.attendsBoite().titre, QStringLiteral("Oui"));
        const QString n = QString::number(factures.size());
        for (int i = 0; i < 50 && poste.texte(v, QStringLiteral("Texte1(0)")) != n && poste.attends(v); ++i) { }
        EXPECT_EQ(poste.texte(v, QStringLiteral("Texte1(0)")), n) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(v)) << poste.etat().toStdString();
    }

} // namespace

// The fixture of the payments by cheque letters: the user's way from the new company to the
// letters printed and their preview closed.
class ParcoursLettres : public Parcours
{
protected:
    // A newcomer pays three suppliers by cheque letters: their invoices typed in the deferred
    // purchase entry and integrated, the bank journal created, then the cheque letters from the
    // first cheque number 1000 with the treasury entries and their lettering: the three invoices
    // come selected, the letters show in the preview, and once it is closed the next cheque
    // proposed is 1003: the program numbered the three payments. Then the program is left.
    void payeTroisFournisseurs();
};

void ParcoursLettres::payeTroisFournisseurs()
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString annee = QString::number(QDate::currentDate().year()).right(2);
    ASSERT_NO_FATAL_FAILURE(saisitEtIntegreAchats(*poste,
        { { "FA1", "401000000", "119,60", "19,60", "100" }, { "FB1", "403000000", "239,20", "39,20", "200" },
            { "FC1", "404000000", "59,80", "9,80", "50" } },
        QStringLiteral("15/01/") + annee));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE Journal = 'AC'")), QStringList { QStringLiteral("3") });

    // The cheque letters: from January on, the drafts ticked, the payments generated and lettered.
    const QString f = QStringLiteral("FrmLettre");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Lettres chèques") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01/01/") + annee));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("CocheEcr")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(6)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("BQ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // A journal that never paid proposes its first cheque; this company starts its cheques at 1000.
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(3)")).trimmed(), QStringLiteral("1")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("1000")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("CocheLet")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(7)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(7)")), QStringLiteral("Ecran"));
    photographie(*poste, f, QStringLiteral("lettres-cheques-generation"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(1)")));

    // The three invoices, selected; F2 prints their letters on the screen.
    const QString c = QStringLiteral("FrmLettre2");
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    const QStringList choix = poste->texte(c, QStringLiteral("ListeEcr")).split(u'\n');
    ASSERT_EQ(choix.size(), 3) << poste->etat().toStdString();
    for (const QString& l : choix) EXPECT_TRUE(l.endsWith(QStringLiteral(" Non "))) << l.toStdString();
    photographie(*poste, c, QStringLiteral("lettres-cheques-choix"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("lettres-cheques-apercu"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    // The next cheque is proposed for the next run.
    for (int i = 0; i < 50 && poste->texte(f, QStringLiteral("Saisie(3)")).trimmed() != QLatin1String("1003") && poste->attends(f); ++i) { }
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(3)")).trimmed(), QStringLiteral("1003"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

TEST_F(ParcoursLettres, TroisFournisseursSontPayesParLettresCheques)
{
    ASSERT_NO_FATAL_FAILURE(payeTroisFournisseurs());
}

// What the payments leave in the company file: one voucher a supplier in the bank journal, each
// invoice lettered with its payment, the letters marked, the last cheque kept by the journal.
// (Once, the lettering code's record left its transaction open and none of this reached the file.)
// A label longer than its field is cut before its closing bracket.
TEST_F(ParcoursLettres, LesReglementsDesLettresChequesSontDansLeDossier)
{
    ASSERT_NO_FATAL_FAILURE(payeTroisFournisseurs());
    // One payment voucher a supplier, by its cheque, balanced on the bank account.
    EXPECT_EQ(lignes(kBase,
                  QStringLiteral("SELECT Compte, LibManu, Format(Montant, '0.00'), Sens FROM Ecritures WHERE Journal = 'BQ' "
                                 "AND Compte LIKE '40*' ORDER BY Compte")),
        (QStringList { QStringLiteral("401000000\tRèglement chèque N° 1000 (Fournisseurs)\t119,60\t1"),
            QStringLiteral("403000000\tRèglement chèque N° 1001 (Fournisseurs - effets à)\t239,20\t1"),
            QStringLiteral("404000000\tRèglement chèque N° 1002 (Fournisseurs d'immobili)\t59,80\t1") }));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*), Format(Sum(Montant), '0.00') FROM Ecritures WHERE Journal = 'BQ' "
                                           "AND Compte = '512000000' AND Sens = -1")),
        QStringList { QStringLiteral("3\t418,60") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE Journal = 'BQ'")), QStringList { QStringLiteral("3") });
    // Each invoice and its payment under one lettering code, a code a supplier.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Count(*) FROM Ecritures WHERE Compte LIKE '40*' AND CarLett <> '' "
                                           "GROUP BY Compte, CarLett ORDER BY Compte")),
        (QStringList { QStringLiteral("401000000\t2"), QStringLiteral("403000000\t2"), QStringLiteral("404000000\t2") }));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'AC' AND FlGenere = True")),
        QStringList { QStringLiteral("3") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")), QStringList { QStringLiteral("1002") });
}

} // namespace parcours
