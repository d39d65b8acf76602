// The links of an entry line: lettering, analytic distribution and due dates opened on request or
// by themselves as the account allows, the financial module's say before a linked line changes,
// and the payment reference question of a treasury line.

#include "accounts/pieces.h"
#include "company/preferences.h"
#include "entry/liens.h"
#include "server/clscompte.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

// The boxes show "@" as line breaks: the texts are compared as the program writes them.
QString avecArobases(QString texte)
{
    // The pairs are replaced first; otherwise the second replacement would leave a stray carriage
    // return before each "@".
    return texte.replace(QLatin1String("\r\n"), QLatin1String("@")).replace(u'\n', u'@');
}

// Stands in for the windows: each opening becomes a line of text with its arguments, so a test
// compares which windows were asked for, in which order, and whether by the user (0) or
// automatically (1).
class HoteLiensTest : public entry::HoteLiens
{
public:
    void OuvreLettrage(long numero, bool automatique) override
    {
        ouvertures << QStringLiteral("Lettrage %1 %2").arg(numero).arg(automatique);
    }
    void OuvreAnalytique(long numero, accounts::ClsPiece* modele, int ligneModele, int mode) override
    {
        // The model is noted as present or absent and is not read, so a test can pass an empty
        // one.
        ouvertures << QStringLiteral("Analytique %1 %2 %3 %4").arg(numero).arg(modele ? "modele" : "-").arg(ligneModele).arg(mode);
    }
    void OuvreEcheancier(long numero, bool automatique, const QString& reference, const QString& argument) override
    {
        // An empty argument leaves a space at the end of the text, which the expected strings have
        // to keep.
        ouvertures << QStringLiteral("Echeancier %1 %2 %3 %4").arg(numero).arg(automatique).arg(reference, argument);
    }
    QStringList ouvertures;
};

class Liens : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("M"));
        // The flags go in pairs for lettering, due dates and analytic distribution: one says that
        // the account has the function, the other that it opens by itself. This account has both
        // of each pair.
        compte(QStringLiteral("411AUTO"), QStringLiteral("FLCLET, flSlet, FlCech, FlSEch, FLCana, FlSAna"),
            QStringLiteral("True, True, True, True, True, True"));
        // The functions without the automatic flags: the windows open on request, and automatic
        // calls do nothing.
        compte(QStringLiteral("411DEM"), QStringLiteral("FLCLET, FlCech, FLCana"), QStringLiteral("True, True, True"));
    }
    // Builds a line that passes the checks by default: number 12, a reference and a sales journal.
    // A test changes just the value it is about, and the 12 comes back in the recorded openings.
    entry::LigneLiee ligne(const QString& compte, const QString& typeJournal = QStringLiteral("V"),
        const QString& reference = QStringLiteral("FA1"))
    {
        entry::LigneLiee l;
        l.compte = compte;
        l.numero = 12;
        l.reference = reference;
        l.typeJournal = typeJournal;
        return l;
    }
    // Title and text of each box shown so far, joined by a bar, so one comparison covers the
    // wording, the number and the order of the boxes.
    QStringList textes() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << b.titre + u'|' + avecArobases(b.texte);
        return t;
    }

    HoteLiensTest hote;
    server::ClsCompte c;
};

TEST_F(Liens, LeLettrageSOuvreSurDemandeOuSeulEnTresorerieQuandLeCompteLeVeut)
{
    // A request needs just the lettering flag; the journal type does not matter to it.
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("411DEM")));
    // Each of the next two calls lacks one condition: this account has no automatic flag, and the
    // following line is not in a treasury journal. The last call meets both.
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("411DEM"), QStringLiteral("T")), true);
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("411AUTO"), QStringLiteral("V")), true);
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("411AUTO"), QStringLiteral("T")), true);
    // Two openings for four calls; the two calls that lacked a condition left no box either.
    EXPECT_EQ(hote.ouvertures, (QStringList { QStringLiteral("Lettrage 12 0"), QStringLiteral("Lettrage 12 1") }));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Liens, UneDemandeSurUnCompteSansLaFonctionDitPourquoi)
{
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("706000")));
    entry::AnalytiqueLigne(hote, c, ligne(QStringLiteral("706000")));
    // The result is true although nothing opened: the refusal concerns the account and does not
    // count as a failure of the entry.
    EXPECT_TRUE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("706000"))));
    // Automatic calls stay silent.
    entry::LettrageLigne(hote, c, ligne(QStringLiteral("706000")), true);
    entry::AnalytiqueLigne(hote, c, ligne(QStringLiteral("706000")), true);
    entry::EcheancierLigne(hote, c, ligne(QStringLiteral("706000")), true);
    EXPECT_EQ(textes(),
        (QStringList { QStringLiteral("Lettrage|Le compte 706000 n'est pas lettrable."),
            QStringLiteral("Analytique|Le compte 706000 n'est pas un compte analytique."),
            QStringLiteral("Echéancier|Le compte 706000 n'est pas avec un échéancier.") }));
    EXPECT_TRUE(hote.ouvertures.isEmpty());
}

TEST_F(Liens, LaRepartitionAnalytiqueAutomatiquePartDeLaLigneDuModele)
{
    // The line keeps a pointer to the model, so the model has to live as long as the calls that
    // use it.
    accounts::ClsPiece modele;
    entry::LigneLiee l = ligne(QStringLiteral("411AUTO"));
    l.modele = &modele;
    l.ligneModele = 2;
    entry::AnalytiqueLigne(hote, c, l, true);
    // ligneModele still holds 2, but without a model it has no meaning, and the window receives 0.
    l.modele = nullptr;
    entry::AnalytiqueLigne(hote, c, l, true);
    // On request the mode is 0 instead of 1.
    entry::AnalytiqueLigne(hote, c, l);
    // The account is analytic but not automatic, so this fourth call adds no opening.
    entry::AnalytiqueLigne(hote, c, ligne(QStringLiteral("411DEM")), true);
    EXPECT_EQ(hote.ouvertures,
        (QStringList { QStringLiteral("Analytique 12 modele 2 1"), QStringLiteral("Analytique 12 - 0 1"),
            QStringLiteral("Analytique 12 - 0 0") }));
}

TEST_F(Liens, LEcheancierDemandeUneReferenceEtResteFermeEnTresorerie)
{
    // The account allows due dates; it is the empty reference that makes the result false, and a
    // box says so.
    EXPECT_FALSE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("411DEM"), QStringLiteral("V"), QString())));
    EXPECT_EQ(textes(),
        QStringList { QStringLiteral("Option échéancier|Vous ne pouvez pas lancer l'échéancier@ avec une écriture sans "
                                     "référence.") });
    EXPECT_TRUE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("411DEM")), false, QStringLiteral("x")));
    // Nothing opens, as the account has no automatic flag, yet the result stays true: having
    // nothing to do is not a refusal.
    EXPECT_TRUE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("411DEM")), true));
    // The account would open by itself, but a treasury journal keeps the due dates closed for
    // automatic calls.
    EXPECT_TRUE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("411AUTO"), QStringLiteral("T")), true));
    EXPECT_TRUE(entry::EcheancierLigne(hote, c, ligne(QStringLiteral("411AUTO")), true));
    EXPECT_EQ(hote.ouvertures,
        (QStringList { QStringLiteral("Echeancier 12 0 FA1 x"), QStringLiteral("Echeancier 12 1 FA1 ") }));
}

TEST_F(Liens, ApresUneEcritureSeulLEcheancierSeRouvreEtLesLiensAttendentLesBoutons)
{
    struct Cas
    {
        const char* nom;
        // In order: whether the line is written for the first time, whether the focus goes to a
        // button, and the due date flag already stored, 0 for none and -1 for set.
        entry::EcritureFaite ecriture;
        QStringList ouvertures;
    };
    // A sales journal: the lettering opens by itself only in a treasury journal.
    const QStringList tous { QStringLiteral("Echeancier 12 1 FA1 "), QStringLiteral("Analytique 12 - 0 1") };
    // The analytic window opens only on a first write that keeps the cursor in the grid. The due
    // dates also open for a line already stored without any, even when a button takes the focus;
    // once they are stored, nothing opens.
    const QList<Cas> cas {
        { "premiere ecriture, le curseur reste dans la grille", { true, false, 0 }, tous },
        { "premiere ecriture, le focus va a un bouton", { true, true, 0 }, {} },
        { "ligne deja stockee sans echeances", { false, false, 0 },
            { QStringLiteral("Echeancier 12 1 FA1 ") } },
        { "ligne deja stockee, Valider", { false, true, 0 }, { QStringLiteral("Echeancier 12 1 FA1 ") } },
        { "ligne deja stockee avec ses echeances", { false, false, -1 }, {} },
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // The host is shared by the cases, so the openings of the previous one are cleared first.
        hote.ouvertures.clear();
        entry::LiensApresEcriture(hote, c, ligne(QStringLiteral("411AUTO")), k.ecriture);
        EXPECT_EQ(hote.ouvertures, k.ouvertures);
    }
}

TEST_F(Liens, LeModuleFinancierRefuseUnEcheancierPayeOuUnAvoirRegle)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    // Entry 12 is the one the module refuses to let change; the calls below differ by this number,
    // the account and the split.
    module.nonModifiables.insert(12);
    // Without a due-date split nothing is asked.
    EXPECT_TRUE(entry::ControleFinancier(QStringLiteral("L"), QStringLiteral("le montant"), QStringLiteral("411000"),
        QStringLiteral("FA1"), 12, 1200, 0));
    // The same call as above with the split E instead of L: now the module is asked, and its
    // refusal blocks the change.
    EXPECT_FALSE(entry::ControleFinancier(QStringLiteral("E"), QStringLiteral("le montant"), QStringLiteral("411000"),
        QStringLiteral("FA1"), 12, 1200, 0));
    // A supplier on the debit side is a credit note: its payment is asked.
    EXPECT_FALSE(entry::ControleFinancier(QStringLiteral("E"), QStringLiteral("la date"), QStringLiteral("401000"),
        QStringLiteral("AV1"), 12, 300, 0));
    // The same credit note under number 13, which the module does not hold back, passes without a
    // box.
    EXPECT_TRUE(entry::ControleFinancier(QStringLiteral("E"), QStringLiteral("la date"), QStringLiteral("401000"),
        QStringLiteral("AV1"), 13, 300, 0));
    EXPECT_EQ(textes(),
        (QStringList { QStringLiteral("Financier|L'échéancier du compte 411000 lié à l'écriture référence FA1 ne peut "
                                      "pas être modifié.@En conséquence vous ne pouvez pas modifier le montant."),
            QStringLiteral("Financier|L'avoir sur le compte 401000 lié à l'écriture référence AV1 ne peut pas être "
                           "modifié.@En conséquence vous ne pouvez pas modifier la date.") }));
}

TEST_F(Liens, SansModuleFinancierToutChangementEstPermis)
{
    // The split would lead to a question, but with no module installed nobody can object, even to
    // a change of account.
    EXPECT_TRUE(entry::ControleFinancier(QStringLiteral("E"), QStringLiteral("le compte"), QStringLiteral("411000"),
        QStringLiteral("FA1"), 12, 0, 0));
}

TEST_F(Liens, UnReglementSansFactureOuverteDemandeConfirmation)
{
    facture(vb::DateSerial(2007, 5, 3)); // FA1 on 411000, not lettered
    entry::OptionsSaisie o;
    o.lues = true;
    // The two tests that expect the question both set E29; the end of this one shows that E30
    // silences it even so.
    o.fixe(entry::option::E29, true);
    entry::PaiementReference p;
    p.compte = QStringLiteral("411000");
    p.reference = QStringLiteral("FA1");
    p.typeJournal = QStringLiteral("T");
    p.attribut = server::ClsCompte::BitClient;
    // An open invoice with the reference FA1 exists on the account, so the payment matches and
    // nothing is asked.
    EXPECT_TRUE(entry::ControleReferenceLettrage(o, p));
    EXPECT_TRUE(ecran->boites().isEmpty());

    // No entry carries FA9, so the user decides: No gives false and the entry is refused, Yes
    // gives true.
    p.reference = QStringLiteral("FA9");
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(entry::ControleReferenceLettrage(o, p));
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(entry::ControleReferenceLettrage(o, p));
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(textes().at(0),
        QStringLiteral("Contrôle de cohérence|Aucune écriture non lettrée de référence FA9  pour le compte "
                       "411000@n'a été trouvée sur les autres pièces comptables.@Confirmez-vous votre saisie ?"));

    // Outside a treasury journal, with E30, or on an account that is no third party: no question.
    p.typeJournal = QStringLiteral("V");
    EXPECT_TRUE(entry::ControleReferenceLettrage(o, p));
    // Each condition is put back before the next one is changed, so each silence has a single
    // cause.
    p.typeJournal = QStringLiteral("T");
    p.attribut = 0;
    EXPECT_TRUE(entry::ControleReferenceLettrage(o, p));
    p.attribut = server::ClsCompte::BitClient;
    o.fixe(entry::option::E30, true);
    EXPECT_TRUE(entry::ControleReferenceLettrage(o, p));
    // The count has not moved since the two questions above, so the last three calls asked
    // nothing.
    EXPECT_EQ(ecran->boites().size(), 2);
}

TEST_F(Liens, UneFactureDeLaMemePieceNeComptePas)
{
    // The header returned gives the number of the voucher that holds the invoice; the payment
    // below is placed in that same voucher.
    const entry::EntetePiece e = facture(vb::DateSerial(2007, 5, 3));
    entry::OptionsSaisie o;
    o.lues = true;
    o.fixe(entry::option::E29, true);
    // The last value is the payment's own voucher. The invoice FA1 is open, but its voucher is
    // left out of the search, so the question comes up although the same reference passed without
    // one in the previous test.
    entry::PaiementReference p { QStringLiteral("411000"), QStringLiteral("FA1"), QString(), QStringLiteral("T"),
        server::ClsCompte::BitClient, e.Piece };
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(entry::ControleReferenceLettrage(o, p));
}

} // namespace
