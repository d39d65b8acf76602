// Journeys through the period of a criteria window: F4 on its first date opens the period pop-up,
// from which the calendar picks a range by keyboard, or a named period is defined and applied;
// the balance then prints for the dates set. On the real program installed and started as ./run
// does, keys and clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

namespace {

    const QString kBalance = QStringLiteral("frmEditBal");

    QString jma(const QDate& d)
    {
        return d.toString(QStringLiteral("dd/MM/yy"));
    }

    // The invoice of dossierAvecFacture is dated the day it is typed: the month around it.
    QDate premierDuMois()
    {
        const QDate aujourdhui = QDate::currentDate();
        return QDate(aujourdhui.year(), aujourdhui.month(), 1);
    }
    QDate dernierDuMois()
    {
        const QDate premier = premierDuMois();
        return premier.addDays(premier.daysInMonth() - 1);
    }

    // The general balance's criteria window, from the menu.
    void ouvreBalance(Poste& poste)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Balance"), QStringLiteral("Générale") }));
        ASSERT_TRUE(poste.attends(kBalance)) << poste.etat().toStdString();
        EXPECT_EQ(poste.legende(kBalance), QStringLiteral("Balance Générale"));
    }

    // Types over a field's text.
    void remplace(Poste& poste, const QString& controle, const QString& texte)
    {
        ASSERT_TRUE(poste.clique(kBalance, controle));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(texte));
    }

    // F4 on "Période du:" opens the period pop-up beside the pair, "Calendrier" first.
    void ouvrePopupPeriodes(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kBalance, QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{F4}")));
        ASSERT_TRUE(poste.attends(QStringLiteral("FrmPeriode"))) << poste.etat().toStdString();
        EXPECT_TRUE(poste.texte(QStringLiteral("FrmPeriode"), QStringLiteral("lstParam"))
                        .startsWith(QStringLiteral("Calendrier")))
            << poste.etat().toStdString();
    }

    // From the pop-up, Insert opens "Définition du Filtre", where the month in progress is typed:
    // its name "Mois en cours" and its formula "MOIS,C".
    void decritMoisEnCours(Poste& poste)
    {
        const QString param = QStringLiteral("FrmPeriodeParam");
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        ASSERT_TRUE(poste.attends(param)) << poste.etat().toStdString();
        EXPECT_EQ(poste.legende(param), QStringLiteral("Définition du Filtre"));
        ASSERT_TRUE(poste.clique(param, QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.tape(QStringLiteral("Mois en cours")));
        ASSERT_TRUE(poste.clique(param, QStringLiteral("Saisie(1)")));
        ASSERT_TRUE(poste.tape(QStringLiteral("MOIS,C")));
    }

    // The balance of the dates shown, in the preview then saved as a PDF: its text.
    // The draft included (the invoice is not validated), the accounts without lines left out.
    void balanceEnPdf(Poste& poste, const QString& pdf, QString& texte)
    {
        ASSERT_TRUE(poste.clique(kBalance, QStringLiteral("Coche(1)"))); // "Brouillard:" ticked
        ASSERT_TRUE(poste.clique(kBalance, QStringLiteral("Coche(7)"))); // "Non Mouvementés:" unticked
        ASSERT_NO_FATAL_FAILURE(choisitEcran(poste, kBalance));
        ASSERT_NO_FATAL_FAILURE(valideVersApercu(poste));
        texte = exporteApercuEnPdf(poste, kBalance, pdf, QStringLiteral("706000000"));
    }

    // Dupont's invoice of the month: 411 and 706, and the VAT, in the balance of the month's dates.
    void verifieBalanceDuMois(const QString& texte)
    {
        EXPECT_TRUE(texte.contains(QLatin1String("BALANCE GENERALE"))) << texte.toStdString();
        const QString periode = QStringLiteral("Période du %1 au %2").arg(jma(premierDuMois()), jma(dernierDuMois()));
        EXPECT_TRUE(texte.contains(periode)) << periode.toStdString() << "\n" << texte.toStdString();
        EXPECT_FALSE(texte.contains(QLatin1String("101000000"))) << texte.toStdString();
        for (const char* attendu : { "411000000", "706000000", "445710000", "1 200,00", "1 000,00" }) {
            EXPECT_TRUE(texte.contains(QLatin1String(attendu))) << attendu << "\n" << texte.toStdString();
        }
    }

} // namespace

// The month of the invoice picked in the calendar with the keyboard: its first day typed in both
// dates, F4 on the first, "Calendrier" with Enter, then Ctrl+Shift+End stretches the range to the
// month's last day; Enter gives the two dates to the criteria, and the balance of that range
// shows the invoice.
TEST_F(Parcours, UnePlageChoisieAuClavierDansLeCalendrierDonneSesDatesALaBalance)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreBalance(*poste));
    const QDate premier = premierDuMois(), dernier = dernierDuMois();
    ASSERT_NO_FATAL_FAILURE(remplace(*poste, QStringLiteral("Saisie(0)"), jma(premier)));
    ASSERT_NO_FATAL_FAILURE(remplace(*poste, QStringLiteral("Saisie(1)"), jma(premier)));

    ASSERT_NO_FATAL_FAILURE(ouvrePopupPeriodes(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPeriode"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("^+{END}")));
    // The fields follow the range while it is drawn.
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(0)")), jma(premier))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(1)")), jma(dernier))
        << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("frmCalendrier"), QStringLiteral("periode-calendrier-plage"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kBalance));
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(0)")), jma(premier));
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(1)")), jma(dernier));

    QString texte;
    ASSERT_NO_FATAL_FAILURE(
        balanceEnPdf(*poste, m_temp->filePath(QStringLiteral("Balance du mois.pdf")), texte));
    verifieBalanceDuMois(texte);
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(kBalance));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kBalance)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A named period defined from the pop-up (Insert, "Définition du Filtre", F2) joins the list and
// is kept in the company's SysSaisie; chosen with Enter, it sets the month's first and last days,
// and the balance of those dates shows the invoice. The period is there again in a new window.
TEST_F(Parcours, UnePeriodeNommeeDefiniePuisAppliqueeDonneSesDatesALaBalance)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreBalance(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvrePopupPeriodes(*poste));

    const QString param = QStringLiteral("FrmPeriodeParam");
    ASSERT_NO_FATAL_FAILURE(decritMoisEnCours(*poste));
    photographie(*poste, param, QStringLiteral("periode-definition"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(param)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    ASSERT_TRUE(poste->attends(QStringLiteral("FrmPeriode"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(QStringLiteral("FrmPeriode"), QStringLiteral("lstParam")),
        QStringLiteral("Calendrier\nMois en cours"));
    photographie(*poste, QStringLiteral("FrmPeriode"), QStringLiteral("periode-popup"));
    const QStringList sauvees = lignes(
        QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Nom, Formule, Ordre FROM SysSaisie"));
    EXPECT_EQ(sauvees, QStringList { QStringLiteral("Mois en cours\tMOIS,C\t1") });

    // The new period is the one selected: Enter applies it.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPeriode"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kBalance));
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(0)")), jma(premierDuMois()))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(1)")), jma(dernierDuMois()))
        << poste->etat().toStdString();

    QString texte;
    ASSERT_NO_FATAL_FAILURE(
        balanceEnPdf(*poste, m_temp->filePath(QStringLiteral("Balance mois en cours.pdf")), texte));
    verifieBalanceDuMois(texte);
    ASSERT_TRUE(poste->attends(kBalance));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kBalance)) << poste->etat().toStdString();

    // Kept with the company: the pop-up of a new balance window offers it.
    ASSERT_NO_FATAL_FAILURE(ouvreBalance(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvrePopupPeriodes(*poste));
    EXPECT_EQ(poste->texte(QStringLiteral("FrmPeriode"), QStringLiteral("lstParam")),
        QStringLiteral("Calendrier\nMois en cours"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPeriode"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kBalance));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kBalance)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// The way through a company's first minutes: the company opens with no menu dropped; F4 on the
// first date opens the period pop-up, where a named period is defined; chosen with Enter, it sets
// the dates, the pop-up goes and the focus is back in the date field; the balance is previewed and
// the wheel over its page scrolls it down.
TEST_F(Parcours, LaSuiteDuDossierALaPeriodeNommeeEtALApercuQueLaMoletteDefile)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    EXPECT_EQ(menuOuvert(*poste), QString()) << "the company opens with no menu dropped\n"
                                             << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreBalance(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvrePopupPeriodes(*poste));

    const QString param = QStringLiteral("FrmPeriodeParam");
    ASSERT_NO_FATAL_FAILURE(decritMoisEnCours(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(param)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(QStringLiteral("FrmPeriode"), QStringLiteral("lstParam")),
        QStringLiteral("Calendrier\nMois en cours"));

    // Enter applies the period selected: the pop-up goes, the dates are set, the field has the focus.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPeriode"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(0)")), jma(premierDuMois()));
    EXPECT_EQ(poste->texte(kBalance, QStringLiteral("Saisie(1)")), jma(dernierDuMois()));
    EXPECT_EQ(focus(*poste), kBalance + QStringLiteral("\tSaisie(0)")) << poste->etat().toStdString();

    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kBalance));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    ASSERT_TRUE(poste->attends(kVisu)) << poste->etat().toStdString();
    ASSERT_EQ(poste->texte(kVisu, QStringLiteral("VScroll")), QStringLiteral("0"));
    ASSERT_TRUE(poste->molette(kVisu, QStringLiteral("PicVisu"), -1));
    EXPECT_TRUE(poste->attendsTexte(kVisu, QStringLiteral("VScroll"), QStringLiteral("20")))
        << poste->etat().toStdString();
    photographie(*poste, kVisu, QStringLiteral("apercu-molette"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kVisu)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kBalance));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kBalance)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
