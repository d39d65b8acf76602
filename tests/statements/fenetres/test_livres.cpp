// The criteria windows of the ledger, the journals, the centralising journals and the free
// editions, opened by name as the menu opens them and driven through the forms test driver: their
// variants, their checks, a run printed on a recording device, the archive's hidden run.

#include "editions/fenetres/criteresfenetre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/format.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "statements/fenetres/enregistrement.h"
#include "statements/fenetres/frmlivres.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/print/impression_support.h"
#include "tests/statements/donnees_editions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Expected amounts are compared as printed text, so they go through a format with two decimals and
// grouped thousands. Zero takes the first section and gives a written zero, not an empty string,
// which is why a nil debit or credit is expected as montant(0).
QString montant(double m)
{
    return vb::Format(vb::Variant(m), QStringLiteral("#,0.00;-#,0.00"));
}

// Each case gets a new fixture with a filled company, a fresh print engine and a recording
// factory. The cases open a window through ouvre, fill its indexed fields, click its buttons, then
// read the result from two places: the message boxes kept by the driver and the events drawn on
// the recording device.
class Livres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        // Year N is 2007 and the following one 2008, with the overall range spanning both. The
        // periods typed in the cases, such as March 2008, therefore fall in the second year and
        // inside the open range.
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        core::programme().RepDonnees = donneesWin();
        donnees_editions::remplit(donnees());
        // OuvreFenetreParNom finds a window by its registered name, so this has to run before a
        // case calls ouvre.
        statements::enregistreFenetres();
        // The engine is given the address of a member of this fixture. TearDown calls etatNeuf for
        // that reason, before the fixture and its factory are destroyed.
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        // Windows go first, while the recordsets and the parameter database closed further down
        // are still open.
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        print::etatNeuf();
        // Withdraws the window names one by one, including the two balance windows, which no case
        // here opens.
        for (const char* nom : { "FrmEditGdL", "frmEditjou", "frmEditjoce", "FrmEditLibre", "frmEditBal", "frmEditBal2" })
            session::RetireOuvreur(QString::fromLatin1(nom));
        // The recordsets are closed before DbParam, the database behind them. A case that never
        // opened it leaves DbParam at Nothing, hence the test before Close.
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
    // The cast yields null both when no window of that name is open and when it has another type.
    // EXPECT_TRUE does not stop the case, so the throw does, and callers can use the reference
    // without a check. The arguments reach the window by position: { 5 } asks for the bank book.
    template <class T> T& ouvre(const QString& nom, const QVariantList& arguments = {})
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(nom, arguments));
        forms::DoEvents();
        auto* f = dynamic_cast<T*>(forms::Pilote::fenetre(nom));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    // Gives each recorded box as "title|text", in order. Comparing the whole list with a single
    // string thus also proves that no other box appeared.
    QStringList boites() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : pilote->messages().boites())
            t << b.titre + u'|' + b.texte;
        return t;
    }
    // Returns the n texts drawn right after the last occurrence of a label, by default the debit
    // and the credit of a total. A label never printed gives an empty list, so the comparison
    // fails cleanly instead of reading out of range.
    QStringList apres(const QString& libelle, int n = 2) const
    {
        const QStringList t = fabrique.journal.textes();
        const qsizetype i = t.lastIndexOf(libelle);
        return i < 0 ? QStringList() : t.mid(i + 1, n);
    }
    // The field numbers are passed in because the windows differ: the ledger has its dates in
    // fields 0 and 3, the journals in 0 and 1.
    void periode(statements::FenetreCriteresEdition& f, int du, int au, const QString& a, const QString& b)
    {
        f.Saisie(du).Text(a);
        f.Saisie(au).Text(b);
    }

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(Livres, LesVariantesDuGrandLivreDonnentLeurTitreEtLeursCases)
{
    struct Cas
    {
        int type;
        const char* caption;
        const char* lettrees;
    };
    for (const Cas& x : { Cas { 0, "Edition du Grand-Livre Clients", "Lettrées :" }, Cas { 5, "Edition du Livre de Banque", "Pointées :" },
             Cas { 6, "Edition du Grand Livre historique", "Lettrées :" } }) {
        auto& f = ouvre<statements::FrmEditGdL>(QStringLiteral("FrmEditGdL"), { x.type });
        // The captions are held as UTF-8 bytes; read as Latin-1, the "é" of "Lettrées" would
        // become two characters and the comparison would fail.
        EXPECT_EQ(f.Caption(), QString::fromUtf8(x.caption));
        EXPECT_EQ(f.Texte1(4).Caption(), QString::fromUtf8(x.lettrees));
        EXPECT_FALSE(f.Coche(2).Visible()) << "no simulated vouchers";
        EXPECT_FALSE(f.Saisie(5).Visible());
        if (x.type == 0) image(f, QStringLiteral("FrmEditGdL.png"));
        // The window must be gone before the next turn, which opens the same name with another
        // type.
        pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonQuitter));
        forms::DoEvents();
    }
}

// "Monnaie:" of the journals is locked for a single-currency company, open with several.
TEST_F(Livres, LaMonnaieDesJournauxNeSOuvreQuEnMultiDevise)
{
    for (const bool multi : { false, true }) {
        // Set before the window opens, and the window is unloaded at each turn, so both values are
        // tried on a newly opened one.
        core::dossier().MultiDevise = multi;
        auto& f = ouvre<statements::frmEditjou>(QStringLiteral("frmEditjou"), { 0 });
        EXPECT_EQ(f.Saisie(5).Enabled(), multi);
        forms::Unload(f);
    }
}

TEST_F(Livres, LeLivreDeBanqueDemandePointeesOuNonPointees)
{
    auto& f = ouvre<statements::FrmEditGdL>(QStringLiteral("FrmEditGdL"), { 5 });
    f.Coche(4).Valeur(0);
    f.Coche(5).Valeur(0);
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_EQ(boites(), QStringList { QStringLiteral(
                            "Validation|Sélectionnez au moins un état d'écriture comptable \npointée,non pointée ou les deux.") });
    // The refusal has to come before any drawing: not one page event may be recorded.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
}

// Up and Down leaving a check box move among the groups, not along the boxes' order.
TEST_F(Livres, LesFlechesQuittantUneCaseChangentDeGroupe)
{
    auto& f = ouvre<statements::FrmEditGdL>(QStringLiteral("FrmEditGdL"), { 1 });
    struct Cas
    {
        forms::Control* depart;
        int touche;
        forms::Control* arrivee;
        const char* nom;
    };
    // The first and last rows are the two directions of one move: Down from box 6 reaches box 0,
    // and Up from box 0 returns to box 6. The middle row leaves the boxes for an entry field.
    const Cas cas[] = {
        { &f.Coche(6), forms::vbKeyDown, &f.Coche(0), "Bas depuis Comptes cumulés" },
        { &f.Coche(3), forms::vbKeyDown, &f.Saisie(7), "Bas depuis Report à nouveau" },
        { &f.Coche(0), forms::vbKeyUp, &f.Coche(6), "Haut depuis Validées" },
    };
    for (const Cas& c : cas) {
        // The focus is placed anew for each row, so a wrong arrival in one does not shift the
        // start of the next.
        pilote->focus(*c.depart);
        pilote->touche(c.touche);
        forms::DoEvents();
        EXPECT_EQ(forms::Screen::ActiveControl(), c.arrivee) << c.nom;
    }
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
}

TEST_F(Livres, LeGrandLivreClientsSImprimeDepuisSaFenetre)
{
    auto& f = ouvre<statements::FrmEditGdL>(QStringLiteral("FrmEditGdL"), { 0 });
    periode(f, 0, 3, QStringLiteral("01/03/2008"), QStringLiteral("31/03/2008"));
    f.Coche(6).Valeur(1);
    f.Saisie(8).Text(QStringLiteral("I"));
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
    EXPECT_TRUE(fabrique.journal.textes().contains(QStringLiteral("Cumul 411000001 Mois : 03/2008")));
    // Debit 492 and credit 120 are also what the journals' summary gives for root 41 over the same
    // March period.
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montant(492), montant(120) }));
    // A typed account replaces the customers' range.
    fabrique.journal.evenements.clear();
    f.Saisie(4).Text(QStringLiteral("512*"));
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    // The recorder was emptied after the first run, so this total can only come from the second
    // one, made from the same window.
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montant(120), montant(0) }));
}

TEST_F(Livres, LeJournalRefuseSansEditeesNiNonEditeesEtImprimeSesRacines)
{
    auto& f = ouvre<statements::frmEditjou>(QStringLiteral("frmEditjou"), { false });
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des Journaux"));
    image(f, QStringLiteral("frmEditjou.png"));
    periode(f, 0, 1, QStringLiteral("01/03/2008"), QStringLiteral("31/03/2008"));
    f.Saisie(8).Text(QStringLiteral("I"));
    f.Coche(3).Valeur(0);
    f.Coche(4).Valeur(0);
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_EQ(boites(), QStringList { QStringLiteral(
                            "Validation|Sélectionnez au moins un état d'écriture comptable \néditée,non éditée ou les deux.") });
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
    // The refusal leaves the window open with its period and output, so ticking the two boxes
    // again is enough to print.
    f.Coche(3).Valeur(1);
    f.Coche(4).Valeur(1);
    f.Recap(2).Valeur(1);
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_TRUE(f.Recapitulatif());
    EXPECT_EQ(apres(QStringLiteral("Racine 40")), (QStringList { montant(0), montant(600) }));
    EXPECT_EQ(apres(QStringLiteral("Racine 41")), (QStringList { montant(492), montant(120) }));
    // The count has no date condition: a voucher marked outside March would raise it above 5.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE Edit <> 0"))), 5)
        << "printed on paper: the March vouchers count as printed";
}

TEST_F(Livres, LeCentralisateurImprimeTousLesJournauxEtIgnoreLeDoubleClic)
{
    auto& f = ouvre<statements::frmEditjoce>(QStringLiteral("frmEditjoce"), { false });
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des Journaux centralisateurs"));
    image(f, QStringLiteral("frmEditjoce.png"));
    EXPECT_EQ(f.Saisie(3).Text(), QStringLiteral("Tout"));
    periode(f, 0, 1, QStringLiteral("03/08"), QStringLiteral("01/08"));
    f.Saisie(8).Text(QStringLiteral("I"));
    // With an empty list the double click would have no row to act on and the check after it would
    // prove nothing.
    ASSERT_GE(f.lstParam.ListCount(), 1);
    pilote->doubleClique(f.lstParam);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0) << "a double click does nothing";
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montant(1512), montant(1512) }));
}

TEST_F(Livres, LesEditionsLibresSonnentSurF6EtRefusentSansParametrage)
{
    auto& f = ouvre<statements::FrmEditLibre>(QStringLiteral("FrmEditLibre"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Editions Libres"));
    image(f, QStringLiteral("FrmEditLibre.png"));
    // Counted before the key, so that a window opened by F6 would show as a difference.
    const int fenetres = int(forms::Forms().size());
    pilote->touche(0x75); // F6
    forms::DoEvents();
    EXPECT_EQ(int(forms::Forms().size()), fenetres) << "no filter window";
    EXPECT_TRUE(boites().isEmpty());
    f.Saisie(0).Text(QStringLiteral("I"));
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    EXPECT_TRUE(fabrique.journal.textes().contains(QStringLiteral("Edition libre")));
    f.lstParam.Clear();
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    ASSERT_FALSE(boites().isEmpty());
    // The refusal puts the focus on the list of sets: the output written in its field ("I", not
    // one of its captions) is then refused in turn, and keeps the focus.
    QStringList textes;
    // Drops the title and keeps everything after the first bar, even if the text itself holds one.
    for (const QString& b : boites())
        textes << b.section(u'|', 1);
    EXPECT_TRUE(textes.contains(QStringLiteral(
        "Veuillez créer un paramétrage pour cette édition,\n(Option utilitaire/paramètrage).")))
        << textes.join(u'\n').toStdString();
}

// F7 and F8 open the saved-criteria dialogs once each, whether the button's caption carries its
// key or not.
TEST_F(Livres, F7EtF8OuvrentChacunLeurDialogueUneSeuleFois)
{
    // SetUp registers only the statements' windows; the dialogs behind F7 and F8 come from this
    // module.
    editions::enregistreFenetres();
    auto& f = ouvre<statements::FrmEditGdL>(QStringLiteral("FrmEditGdL"), { 1 });
    int ouvertures[2] = { 0, 0 };
    const std::pair<int, const char*> cas[2] = { { 0x76, "FrmSauvDonnees" }, { 0x77, "frmParaMasque" } }; // F7, F8
    for (int k = 0; k < 2; ++k) {
        // A second opening is answered too, so that a fault shows as a count, not as a wait.
        for (int fois = 0; fois < 2; ++fois)
            pilote->quandAffichee(QString::fromLatin1(cas[k].second), [this, &ouvertures, k](forms::Form& d) {
                // Counts the opening, then quits the dialog so that control returns to the ledger
                // window.
                ++ouvertures[k];
                pilote->clique(pilote->controle(d, QStringLiteral("Bouton"), 0)); // "Quitter"
            });
        pilote->focus(f.Saisie(4));
        pilote->touche(cas[k].first);
        // Several rounds of events leave time for a late second opening to be counted before the
        // check.
        for (int i = 0; i < 5; ++i)
            forms::DoEvents();
        EXPECT_EQ(ouvertures[k], 1) << cas[k].second;
    }
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
}

TEST_F(Livres, LArchiveImprimeLeJournalCacheDansSonFichier)
{
    QTemporaryDir dossier;
    session::DemandeEditionArchive d;
    d.edition.fenetre = QStringLiteral("frmEditjou");
    d.edition.TypeEdition = vb::Variant(false);
    // Index of the field holding the end date, 1 as in the journal case above.
    d.edition.saisieFin = 1;
    d.debut = vb::Variant(vb::DateSerial(2008, 3, 1));
    d.fin = vb::Variant(vb::DateSerial(2008, 3, 31));
    d.FichierPDF = dossier.filePath(QStringLiteral("EdJourn.pdf"));
    session::CriteresEditionArchive demande(d);
    // No button is clicked here: the request carries the dates and the file, and the checks below
    // read the finished run as soon as this modal opening returns.
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    EXPECT_TRUE(fabrique.journal.evenements.contains(QStringLiteral("fichier ") + d.FichierPDF));
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montant(1212), montant(1212) }));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEditjou")), nullptr) << "unloaded after the run";
}

} // namespace
