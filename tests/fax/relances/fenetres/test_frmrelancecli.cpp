// The reminder window, its selection window and the results of a fax run, driven as a user
// drives them: the type of state and the automatic level, the accounts and levels chosen, the
// letters printed with their levels, the count of the rows selected by the keyboard, the results
// of a faxed run and the re-edition of the rejected ones on paper.

#include "company/poste.h"
#include "core/fenetres/chainefenetre.h"
#include "fax/fax.h"
#include "fax/fenetres/frmlisterelance.h"
#include "fax/fenetres/frmrelancecli.h"
#include "fax/fenetres/frmsyntheserelance.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "print/moteurscript.h"
#include "session/commandes.h"
#include "session/sortieedition.h"
#include "company/preferences.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/statements/modeles_installes.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The engine as the windows see it: each job kept, the letter's level asked and every line of
// its account stored at that level, as the letter model does.
class MoteurNote : public print::MoteurImpression
{
public:
    // Plays a letter job through the verbs in a fixed order: the level first, then the query, then
    // one "RELANCE" per row, so that the job's owner learns which lines took which level. Other
    // job types are recorded and succeed at once. The answer is true even for a letter without
    // lines.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        // Recorded before the type is looked at, so travaux counts jobs of every type while
        // niveaux grows for letters alone.
        travaux << travail;
        QList<vb::Variant> aucun;
        if (travail.TypeEdition != fax::EditionLettresRelance) return true;
        const int niveau = static_cast<int>(vb::CLng(travail.Proprietaire->Proprietaire(QStringLiteral("NIVEAU"), aucun)));
        niveaux << niveau;
        dao::Recordset rs = print::OuvreRequeteParametree(core::base().DbDossier,
            vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("MYSQLRELANCE"), aucun)), travail.Parametres,
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Cleared on a row and not before the loop: a query that gives no row leaves the flag
            // as it was.
            print::etat().EditionVide = false;
            QList<vb::Variant> args { rs(QStringLiteral("Numero")).Value(), vb::Variant(niveau) };
            travail.Proprietaire->Proprietaire(QStringLiteral("RELANCE"), args);
        }
        rs.Close();
        // The send's results as the fax manager writes them: the numbers listed busy fail.
        if (travail.ModeSortie == QLatin1String("T"))
            fax::etatFax().BaseFax.Execute(QStringLiteral("INSERT INTO ResultatMailing (Utilisateur, IdTiers, NomTiers, TitreFax, "
                                                          "Resultat) VALUES ('POSTE-A', %1, %2, %3, %4)")
                    .arg(jetsql::sqlTexte(travail.IdTiers), jetsql::sqlTexte(travail.NomTiers), jetsql::sqlTexte(travail.Titre),
                        jetsql::sqlTexte(occupes.contains(travail.IdTiers) ? QStringLiteral("Le numéro de fax est occupé")
                                                                           : QStringLiteral("Emission du document réalisée"))));
        return true;
    }
    // Account codes, compared with the job's IdTiers, whose fax is to be reported busy. It is read
    // while a job runs, so a test fills it before the timer's tick; left empty, every fax
    // succeeds.
    QStringList occupes;
    QString ModeSortieCourant() override { return QStringLiteral("I"); }
    QList<print::TravailImpression> travaux;
    // One level per letter, in printing order.
    QList<int> niveaux;
};

// Three customers each owe one line: 411A 100 at level 2, 411C 30 at level 0, 411D 20 at level 3.
// The automatic levels are therefore 3, 1 and 3, the last held at the ceiling. Windows are reached
// through the program's own opener and driven by keys and clicks, while the recording engine
// stands where the printing one was.
class FenetresRelances : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        modeles_installes::installe(donnees(), moteur, fabrique);
        // The engine found here is kept for two uses: TearDown puts it back, and the PDF tests put
        // it back earlier to print real pages.
        avant = print::installeMoteurImpression(&note);
        // The order matters: the mode is written, then the settings are read, then InitFax works
        // from them. The assertion below stops the test if no fax base came out of it.
        fax::EcritParamFax(fax::SectionFax, QStringLiteral("FAXMODE"), QStringLiteral("1"));
        fax::LitReglagesFax();
        // The same name is written in the Utilisateur column of ResultatMailing; the results
        // window counts the rows bearing it and leaves out those of other computers.
        company::EcritIdentifiant(QStringLiteral("POSTE-A"));
        fax::InitFax();
        for (const char* p : { "EDIT01", "EDIT02", "EDIT04" }) company::PutPref(QString::fromLatin1(p), QStringLiteral("O"));
        session::etatSortiesEdition().FaxActif = true;
        ASSERT_FALSE(fax::etatFax().BaseFax.isNothing());
        // An account needs both rows: PlanCP gives the name shown in the lists, PlanTiers the fax
        // number that a faxed job carries.
        for (const char* c : { "411A", "411C", "411D" }) {
            const QString compte = QString::fromLatin1(c);
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Client %1')").arg(compte));
            execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Fax) VALUES ('%1', '0102030405')").arg(compte));
        }
        a = ligne(QStringLiteral("411A"), 100, 2);
        c = ligne(QStringLiteral("411C"), 30, 0);
        d = ligne(QStringLiteral("411D"), 20, 3);
        // Makes "frmRelanceCli" known to OuvreFenetreParNom, which ouvre() relies on; TearDown
        // withdraws it.
        fax::enregistreFenetresRelances();
    }
    void TearDown() override
    {
        // Windows go first, while the fax base and the company they work on are still open.
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        session::RetireOuvreur(QStringLiteral("frmRelanceCli"));
        core::FermeBase(fax::etatFax().BaseFax);
        // note is a member of the fixture and dies with it, so the program must not keep a pointer
        // to it after the test.
        print::installeMoteurImpression(avant);
        modeles_installes::libere();
        SocieteFenetres::TearDown();
    }
    // Adds an unlettered debit line dated 15 February 2008, before the window's date of 20/03/08,
    // so it counts in the account's balance. The result is its Numero, read back as the highest in
    // the table, which holds as long as the new line has the largest number.
    long ligne(const QString& compte, double montant, int niveau)
    {
        execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, LibManu, "
                               "CarLett, NivRelance) VALUES (1, '001', #02/15/2008#, 'VE', 'FA', '%1', %2, 1, 'Facture', '', %3)")
                    .arg(compte, jetsql::sqlNombre(montant))
                    .arg(niveau));
        return vb::CLng(valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures")));
    }
    // Reads the level from the table, so a level that was given to a line but not yet written does
    // not show.
    int niveau(long numero)
    {
        return static_cast<int>(
            vb::CLng(valeur(QStringLiteral("SELECT NivRelance FROM Ecritures WHERE Numero = ") + QString::number(numero))));
    }
    // Opens the window as a menu would, by its name, and lets the pending events run so that its
    // fields are filled before a test reads them.
    fax::frmRelanceCli& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmRelanceCli")));
        forms::DoEvents();
        return forms::Instance<fax::frmRelanceCli>();
    }
    // F2 on the reminder window, then the selection window as it comes up.
    fax::FrmListeRelance& selection(fax::frmRelanceCli& f)
    {
        // The focus has to be on the accounts field before F2 is pressed, as the key is meant for
        // that field.
        pilote->focus(f.Saisie(fax::frmRelanceCli::ChampComptes));
        pilote->touche(forms::vbKeyF2);
        forms::DoEvents();
        fax::FrmListeRelance& s = forms::Instance<fax::FrmListeRelance>();
        EXPECT_TRUE(s.Visible());
        return s;
    }
    // Adds one fax result by hand. For a reminder, nomTiers has fixed places: the account padded
    // to 10 characters, 8 characters of the name, then the level. "411D      Client 43" is thus
    // account 411D, "Client 4" and level 3.
    void resultat(const char* utilisateur, const char* nomTiers, const char* texte)
    {
        fax::etatFax().BaseFax.Execute(QStringLiteral("INSERT INTO ResultatMailing (Utilisateur, IdTiers, NomTiers, TitreFax, "
                                                      "Resultat) VALUES (%1, 'X', %2, 'Relance', %3)")
                .arg(jetsql::sqlTexte(QString::fromUtf8(utilisateur)), jetsql::sqlTexte(QString::fromUtf8(nomTiers)),
                    jetsql::sqlTexte(QString::fromUtf8(texte))));
    }

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    MoteurNote note;
    print::MoteurImpression* avant = nullptr;
    long a = 0, c = 0, d = 0;
};

// Type and Auto drive each other. The window opens on "R" with Auto ticked and the parameter list
// disabled; choosing "L" unticks Auto, frees the list and adds the screen to the outputs; ticking
// Auto again brings back "R".
TEST_F(FenetresRelances, LeTypeDEtatEtLaRelanceAutomatiqueSeSuivent)
{
    fax::frmRelanceCli& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Relance Client"));
    EXPECT_EQ(f.Saisie(fax::frmRelanceCli::ChampDate).Text(), QStringLiteral("20/03/08"));
    EXPECT_EQ(vb::CStr(f.Saisie(fax::frmRelanceCli::ChampType).Valeur()), QStringLiteral("R"));
    EXPECT_FALSE(f.Bouton(2).Visible());
    EXPECT_FALSE(f.Bouton(3).Visible());
    EXPECT_EQ(f.Auto.Value(), 1);
    EXPECT_FALSE(f.lstParam.Enabled());
    EXPECT_FALSE(f.Saisie(fax::frmRelanceCli::ChampSortie).Format().contains(QStringLiteral("&Ecran")));
    f.Saisie(fax::frmRelanceCli::ChampType).Text(QStringLiteral("L"));
    forms::DoEvents();
    EXPECT_EQ(f.Auto.Value(), 0);
    EXPECT_TRUE(f.lstParam.Enabled());
    EXPECT_TRUE(f.Saisie(fax::frmRelanceCli::ChampSortie).Format().contains(QStringLiteral("&Ecran"))) << "the screen";
    pilote->clique(f.Auto);
    forms::DoEvents();
    EXPECT_EQ(f.Auto.Value(), 1);
    EXPECT_EQ(vb::CStr(f.Saisie(fax::frmRelanceCli::ChampType).Valeur()), QStringLiteral("R"));
}

// Follows a selection from the keys to the database: the accounts chosen in the list become jobs,
// and the lines of those accounts alone take the level shown on their row.
TEST_F(FenetresRelances, LesComptesChoisisSImprimentAvecLeurNiveau)
{
    fax::frmRelanceCli& f = ouvre();
    fax::FrmListeRelance& s = selection(f);
    ASSERT_EQ(s.List.ListCount(), 3);
    EXPECT_EQ(s.Caption(), QStringLiteral("0 Sélection"));
    // The level is the last character of a row. Row 0 is 411A, which reached 2 and is offered 3;
    // row 1 is 411C, never reminded, offered 1.
    EXPECT_TRUE(s.List.List(0).endsWith(u'3'));
    EXPECT_TRUE(s.List.List(1).endsWith(u'1'));
    pilote->touche(forms::vbKeyF9);
    EXPECT_EQ(s.Caption(), QStringLiteral("3 Sélections"));
    EXPECT_EQ(s.Bouton(3).Caption(), QStringLiteral("&Désélection;F9"));
    pilote->touche(forms::vbKeyF9);
    EXPECT_EQ(s.Caption(), QStringLiteral("0 Sélection"));
    // Rows selected with the keyboard count as any other.
    pilote->focus(s.List);
    // The current row is set to 0 first, so Down lands on row 1 and selects it, and Shift with
    // Down extends the selection to row 2. That leaves 411C and 411D chosen and 411A out.
    s.List.ListIndex(0);
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(s.Caption(), QStringLiteral("1 Sélection"));
    pilote->touche(forms::vbKeyDown, forms::vbShiftMask);
    forms::DoEvents();
    EXPECT_EQ(s.Caption(), QStringLiteral("2 Sélections"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(s.Visible());
    ASSERT_EQ(note.travaux.size(), 2) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(note.niveaux, QList<int>({ 1, 3 }));
    EXPECT_EQ(note.travaux.at(0).ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(niveau(a), 2) << "not chosen";
    // 411C goes from 0 to 1, which shows that the level was written; 411D was already at the
    // ceiling of 3 and keeps it.
    EXPECT_EQ(niveau(c), 1);
    EXPECT_EQ(niveau(d), 3);
    EXPECT_EQ(f.ListeRel(), 0);
}

// Without Auto the level comes from the parameter set and can be typed over on the current row; F2
// with no row selected then starts no job.
TEST_F(FenetresRelances, SansAutoLeNiveauSeTapeEtSansSelectionRienNeSImprime)
{
    fax::frmRelanceCli& f = ouvre();
    pilote->clique(f.Auto);
    forms::DoEvents();
    ASSERT_EQ(f.Auto.Value(), 0);
    fax::FrmListeRelance& s = selection(f);
    ASSERT_EQ(s.List.ListCount(), 3);
    // With Auto this row would end in 3, since 411D has already reached 3. The 1 shows that the
    // level reached plays no part here.
    EXPECT_TRUE(s.List.List(2).endsWith(u'1')) << "the parameter set's number";
    pilote->focus(s.List);
    s.List.ListIndex(2);
    pilote->tape(QStringLiteral("2"));
    forms::DoEvents();
    EXPECT_TRUE(s.List.List(2).endsWith(u'2')) << s.List.List(2).toStdString();
    // Moving to the row may have selected it, so it is deselected to make sure that F2 meets an
    // empty selection.
    s.List.Selected(2, false);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(note.travaux.isEmpty());
    EXPECT_EQ(f.ListeRel(), 0);
}

// Three results belong to this computer and one to another, so the shares are taken over 3. The
// rejected letter is then sent again through the reminder window, which is why that window is
// opened first.
TEST_F(FenetresRelances, LaSyntheseCompteEtReeditLesRejetsSurPapierSansNiveau)
{
    fax::frmRelanceCli& f = ouvre();
    resultat("POSTE-A", "411A      Client 43", "Emission du document réalisée");
    resultat("POSTE-A", "411D      Client 43", "Le numéro de fax est occupé");
    resultat("POSTE-A", "411C      Client 41", "Emission du document réalisée");
    resultat("POSTE-B", "411C      Client 41", "Le numéro de fax est occupé");
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    // 0 stands for reminders and 1 for mailings; it is set before ActiveForm, which reads the
    // results and shows the window.
    r.TypeMail(0);
    r.ActiveForm();
    forms::DoEvents();
    ASSERT_TRUE(r.Visible());
    EXPECT_EQ(r.Caption(), QStringLiteral("Résultat des relances par fax"));
    // 2 of 3, cut after five decimals and not rounded, which would give 66,66667.
    EXPECT_EQ(r.TextEnvoi.Caption(), QStringLiteral("2 soit 66,66666 %"));
    EXPECT_EQ(r.TextRejet.Caption(), QStringLiteral("1 soit 33,33333 %"));
    ASSERT_EQ(r.List.ListCount(), 1);
    EXPECT_TRUE(r.Bouton(1).Enabled());
    r.List.Selected(0, true);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(note.travaux.size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(note.travaux.at(0).ModeSortie, QStringLiteral("I"));
    // The level is the digit that ends the rejected name, not one more than the level reached.
    EXPECT_EQ(note.niveaux, QList<int>({ 3 }));
    EXPECT_EQ(f.reedit.Value(), 1);
    EXPECT_EQ(niveau(d), 3) << "a re-edition writes no level";
    EXPECT_EQ(f.ListeRel(), 0);
}

// The whole faxed path: F2 leaves a run pending, the timer's tick prints it, the results window
// comes up by itself, and the busy number is printed again on paper.
TEST_F(FenetresRelances, LesRelancesFaxeesPartentAuTopPuisLeRejetSeReeditSurPapier)
{
    note.occupes = QStringList { QStringLiteral("411D") };
    fax::frmRelanceCli& f = ouvre();
    image(f, QStringLiteral("relance-client.png"));
    f.Saisie(fax::frmRelanceCli::ChampSortie).Text(QStringLiteral("T"));
    fax::FrmListeRelance& s = selection(f);
    pilote->touche(forms::vbKeyF9);
    image(s, QStringLiteral("selection.png"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(note.travaux.isEmpty()) << "the fax waits for the timer";
    // Called directly in place of waiting for the clock; the jobs run inside this call.
    f.Timer1_Timer();
    forms::DoEvents();
    ASSERT_EQ(note.travaux.size(), 3);
    EXPECT_EQ(note.travaux.at(2).NumeroFax, QStringLiteral("0102030405"));
    EXPECT_EQ(note.travaux.at(2).NomTiers, QStringLiteral("411D      Client 43"));
    EXPECT_EQ(niveau(d), 3);
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    // No test code shows this window: the run does, from the rows that the engine wrote during its
    // jobs.
    ASSERT_TRUE(r.Visible());
    image(r, QStringLiteral("resultat-relances-fax.png"));
    EXPECT_EQ(r.TextEnvoi.Caption(), QStringLiteral("2 soit 66,66666 %"));
    ASSERT_EQ(r.List.ListCount(), 1);
    pilote->touche(forms::vbKeyF9);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(note.travaux.size(), 4);
    EXPECT_EQ(note.travaux.at(3).ModeSortie, QStringLiteral("I"));
    // The paper copy carries no fax number, although the same account had one in the faxed job.
    EXPECT_EQ(note.travaux.at(3).NumeroFax, QString());
    EXPECT_EQ(note.niveaux.last(), 3);
    f.Timer1_Timer();
    EXPECT_EQ(note.travaux.size(), 4) << "nothing pending";
}

// Escape in the results closes two windows, the results and the reminder window behind them.
TEST_F(FenetresRelances, EchapDansLaSyntheseFermeAussiLaRelance)
{
    fax::frmRelanceCli& f = ouvre();
    resultat("POSTE-A", "411D      Client 43", "Le numéro de fax est occupé");
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    r.TypeMail(0);
    r.ActiveForm();
    forms::DoEvents();
    ASSERT_TRUE(r.Visible());
    pilote->touche(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_FALSE(r.Loaded());
    EXPECT_FALSE(f.Loaded());
}

// For a mailing the counts are shown as for reminders, but the buttons numbered 1 and 3 are
// disabled, as there is no letter level to print again.
TEST_F(FenetresRelances, UnMailingNOffrePasLaReedition)
{
    resultat("POSTE-A", "Dupont", "Le numéro de fax est occupé");
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    r.TypeMail(1);
    r.ActiveForm();
    forms::DoEvents();
    ASSERT_TRUE(r.Visible());
    EXPECT_EQ(r.Caption(), QStringLiteral("Résultat des mailings par fax"));
    EXPECT_FALSE(r.Bouton(1).Enabled());
    EXPECT_FALSE(r.Bouton(3).Enabled());
    EXPECT_EQ(r.TextRejet.Caption(), QStringLiteral("1 soit 100 %"));
}

// The only row belongs to another computer, so ActiveForm finds nothing to count and the window
// does not stay loaded.
TEST_F(FenetresRelances, SansResultatDeCePosteLaSyntheseNeSAffichePas)
{
    resultat("POSTE-B", "411D      Client 43", "Le numéro de fax est occupé");
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    r.ActiveForm();
    EXPECT_FALSE(r.Loaded());
}

// A letter of each level printed to PDF by the real engine, its first page as a picture for the
// notes (docs/images/relances/lettre-niveau<level>.png): only when VZ_IMAGES asks.
TEST_F(FenetresRelances, UneLettreDeChaqueNiveauSEnregistreEnImage)
{
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    if (images.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pictures only when VZ_IMAGES asks";
    print::installeMoteurImpression(avant);
    print::FabriquePeripheriquesQt fabriqueQt;
    // The factory is local to the test, so the fixture's own is put back at the end, before this
    // one is destroyed.
    moteur.Fabrique = &fabriqueQt;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QDir().mkpath(QDir(images).filePath(QStringLiteral("relances")));
    fax::RelancesClients relances;
    relances.criteres.date = vb::Variant(QStringLiteral("31/03/08"));
    for (int niveau = 1; niveau <= 3; ++niveau) {
        const QString pdf = temp.filePath(QStringLiteral("lettre%1.pdf").arg(niveau));
        moteur.DernierFichierPDF = pdf;
        // An element of the result string is 10 characters: the account padded to 9, then the
        // level. "411A" takes five spaces before its digit.
        ASSERT_TRUE(relances.Imprime(QStringLiteral("411A     ") + QString::number(niveau), QStringLiteral("P")))
            << textesBoites().join(u'|').toStdString();
        QProcess p;
        // One page at 60 dots per inch; with -singlefile no page number is added, so the picture
        // has exactly the name given.
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                QDir(images).filePath(QStringLiteral("relances/lettre-niveau%1").arg(niveau)) });
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }
    moteur.Fabrique = &fabrique;
}

// Letters for three accounts printed to PDF by the real engine: the one file named holds every
// letter, in the order of the selection, each account on its own page, and every letter's lines
// took its level.
TEST_F(FenetresRelances, LesLettresDeTroisComptesEnPdfSontToutesDansLeFichier)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    print::installeMoteurImpression(avant);
    print::FabriquePeripheriquesQt fabriqueQt;
    moteur.Fabrique = &fabriqueQt;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString pdf = temp.filePath(QStringLiteral("relances.pdf"));
    moteur.DernierFichierPDF = pdf;
    fax::RelancesClients relances;
    relances.criteres.date = vb::Variant(QStringLiteral("31/03/08"));
    // The accounts are deliberately out of alphabetical order, D, A, C, so that the order of the
    // pages can only come from this string.
    const bool imprime = relances.Imprime(QStringLiteral("411D     3411A     3411C     1"), QStringLiteral("P"));
    // Put back before the first assertion on the result, which may leave the test while the local
    // factory is about to be destroyed.
    moteur.Fabrique = &fabrique;
    ASSERT_TRUE(imprime) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_FALSE(moteur.DocumentSerie) << "the run's end closed its document";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    // pdftotext ends each page with a form feed; the empty piece after the last one is dropped.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QStringList comptes;
    // Each page adds every account it names, so two letters on one page or an account spread over
    // two pages would change the list.
    for (const QString& page : pages)
        for (const char* c : { "411A", "411C", "411D" })
            if (page.contains(QLatin1String(c))) comptes << QString::fromLatin1(c);
    EXPECT_EQ(comptes, (QStringList { "411D", "411A", "411C" })) << pages.join(u'|').toStdString();
    EXPECT_EQ(niveau(a), 3);
    EXPECT_EQ(niveau(c), 1);
    EXPECT_EQ(niveau(d), 3);
}

} // namespace
