// The columns of the voucher entry grid: the description of each column, the properties that
// follow the options and the header, the extra fields, the default layouts and the totals strip.

#include "entry/colonnes.h"
#include "core/formats.h"
#include "grid/colonne.h"
#include "platform/dao/constantes.h"
#include "societe_grille.h"

using entry::ContexteColonnes;

namespace {

// The header of a journal entered by date, in a company kept in euros with one currency.
ContexteColonnes contexte()
{
    // Each call builds a new context, so a test can change options, currency or extra fields
    // without touching the next one.
    ContexteColonnes ctx;
    // With lues true and no option set, the columns take the styles of a company whose options are
    // all off. Leaving it false is a different case: DATE and DEVISE then become display-only.
    ctx.options.lues = true;
    ctx.numerotation = u'M';
    // The second value becomes the column's entry type, the third its format and the last its
    // width. The title is the label without its colon, so "Date:" gives "Date" with type 2 and
    // width 60.
    ctx.date = { QStringLiteral("Date:"), 2, QStringLiteral("JMA;R"), QString(), 60 };
    ctx.devise = { QStringLiteral("Monnaie:"), 3, QStringLiteral("&Euro;&Franc;#F"), QString(), 50 };
    ctx.deviseEntete = QStringLiteral("E");
    // Text is measured by a fixed rule instead of a real font, so widths do not depend on the
    // fonts of the machine running the tests.
    ctx.largeurTexte = [](int n, QChar c) { return n * (c == u'0' ? 5 : 10); };
    return ctx;
}

// The context is passed by reference and not const because describing a column can also write into
// it, as the creator and modifier columns show below. A refusal is only recorded with EXPECT,
// since a function returning a value cannot use ASSERT; the caller then goes on with the column as
// it stands.
grid::Colonne decrite(const QString& id, ContexteColonnes& ctx)
{
    grid::Colonne c;
    EXPECT_TRUE(entry::DescriptionColonne(c, id, ctx)) << id.toStdString();
    return c;
}

class ColonnesTest : public SocieteGrille
{
protected:
    // Google Test builds a new fixture object for each test, so changes to ctx never carry over.
    // Values set through core::dossier() are not held in this member.
    ContexteColonnes ctx = contexte();
};

// The rows fill these members by position, so a member added in the middle shifts the values after
// it in each row.
struct CasColonne
{
    // Also used as the name of the generated test, so it must be unique and hold only letters,
    // digits or underscores.
    const char* id;
    // The fixed columns take 1 to 25; the extra fields carry on at 26.
    int numero;
    const char* titreLong;
    const char* titreCourt;
    int largeur;
    int type;
    const char* format;
    // Compared as a whole value, not bit by bit: 66 for COMPTE and 260 for ANA must match exactly.
    // The value 4 is style::Affichage, which REF takes under numbering "A".
    int style;
    int localisation;
    int largeurCompl;
};

class DescriptionColonneTest : public ColonnesTest, public ::testing::WithParamInterface<CasColonne>
{
};

// Runs once per row. The checks are EXPECT, so one run reports all the properties of a column that
// differ.
TEST_P(DescriptionColonneTest, DecritLaColonne)
{
    const CasColonne& cas = GetParam();
    const grid::Colonne c = decrite(QString::fromUtf8(cas.id), ctx);
    EXPECT_EQ(c.Numero, cas.numero);
    EXPECT_EQ(c.TitreLong, QString::fromUtf8(cas.titreLong));
    EXPECT_EQ(c.TitreCourt, QString::fromUtf8(cas.titreCourt));
    EXPECT_EQ(c.Largeur, cas.largeur);
    EXPECT_EQ(c.TypeSaisie(), cas.type);
    EXPECT_EQ(c.Format, QString::fromUtf8(cas.format));
    EXPECT_EQ(c.Style, cas.style);
    EXPECT_EQ(c.Localisation, cas.localisation);
    EXPECT_EQ(c.LargeurDansCompl, cas.largeurCompl);
}

// Options read and all off, numbering "M"; "A" is 10 pixels wide and "0" 5.
INSTANTIATE_TEST_SUITE_P(Saisie, DescriptionColonneTest,
    ::testing::Values(CasColonne { "COMPTE", 1, "Compte", "Cmpt", 80, 4, "R;F", 66, 9, 90 },
        CasColonne { "REF", 2, "Référence", "Réf", 70, 0, "8;M;R;S", 2, 0, 80 },
        CasColonne { "DESCOMPTE", 3, "Désignation Compte", "Dés.", 90, 0, "78", 4, 0, 300 },
        CasColonne { "DATE", 4, "Date", "Date", 60, 2, "JMA;R", 2, 9, 50 },
        CasColonne { "DEVISE", 5, "Monnaie", "Monnaie", 50, 3, "&Euro;&Franc;#F", 2, 2, 50 },
        CasColonne { "LIBMANU", 6, "Libellé", "Lib.", 110, 0, "60;R;S", 2, 0, 600 },
        CasColonne { "DEBIT", 7, "Débit Euro", "D.", 70, 1, "13.2;>0;B", 2, 9, 75 },
        CasColonne { "CREDIT", 8, "Crédit Euro", "C.", 70, 1, "13.2;>0;B", 2, 9, 100 },
        CasColonne { "DEVDEB", 9, "Débit Monnaie", "Débit M.", 70, 1, "13.2;>0;B", 4, 0, 75 },
        CasColonne { "DEVCRE", 10, "Crédit Monnaie", "Crédit M.", 70, 1, "13.2;>0;B", 4, 0, 75 },
        CasColonne { "QTE", 11, "Quantité", "Qté", 70, 1, "13.2", 4, 0, 100 },
        CasColonne { "UNI", 12, "Unité", "U.", 80, 0, "3", 4, 0, 30 },
        CasColonne { "TXTVA", 13, "Taux Tva", "TVA", 30, 1, "2.2;>0", 4, 0, 50 },
        CasColonne { "LETT", 14, "Lettrage", "L.", 30, 0, "3", 4, 0, 40 },
        CasColonne { "RAPP", 15, "Caractère Bancaire", "B.", 30, 0, "3", 4, 0, 40 },
        CasColonne { "ANA", 16, "Information", "Info", 60, 0, "", 260, 0, 0 },
        CasColonne { "LIGNE", 17, "Lig", "Ligne", 0, 0, "3", 4, 0, 30 },
        CasColonne { "NUMERO", 18, "Numéro", "N°", 30, 1, "8", 4, 0, 40 },
        CasColonne { "COM", 19, "Commentaire", "Comment", 100, 0, "50", 2, 4, 500 },
        CasColonne { "DATECREATION", 20, "Date Création", "Date Créa.", 100, 0, "", 4, 2, 500 },
        CasColonne { "DATEMODIF", 21, "Date dernières Modif.", "Date Modif.", 100, 0, "", 4, 2, 500 },
        CasColonne { "TYPELETT", 22, "Type Lettrage", "Type Lett", 100, 0, "1", 0, 4, 0 },
        CasColonne { "TYPERAPP", 23, "Type Rapp.", "Type Rap", 100, 0, "1", 0, 4, 0 },
        CasColonne { "DATERAPP", 24, "Date Rapp", "Date Rapp", 100, 0, "1", 0, 4, 0 },
        CasColonne { "DATELETT", 25, "Date Lettrage", "Date Lett", 100, 0, "1", 0, 4, 0 }),
    [](const ::testing::TestParamInfo<CasColonne>& info) { return std::string(info.param.id); });

// Styles that follow the options, the numbering and the several-currencies preference.
struct CasStyle
{
    const char* nom;
    // False stands for options not read yet, which is not the same as options read and all off.
    bool lues;
    // Options switched on for the case; those not listed stay off.
    QList<int> options;
    char numerotation;
    bool multiDevise;
    const char* id;
    int style;
};

class StyleColonneTest : public ColonnesTest, public ::testing::WithParamInterface<CasStyle>
{
};

// The options, the numbering and the company preference must all be in place before the column is
// described, because the style is worked out during that call.
TEST_P(StyleColonneTest, SuitLesOptions)
{
    const CasStyle& cas = GetParam();
    ctx.options.lues = cas.lues;
    // The list only adds options to the context built by the fixture, where none is on.
    for (int i : cas.options)
        ctx.options.fixe(i, true);
    ctx.numerotation = QChar::fromLatin1(cas.numerotation);
    core::dossier().MultiDevise = cas.multiDevise;
    EXPECT_EQ(decrite(QString::fromUtf8(cas.id), ctx).Style, cas.style);
}

// DATE shows how the options combine. Read and all off, it can be typed (2, in the table above);
// EENT alone makes it display-only (4); EENT with E35 gives 2 again; options not read give 4. UNI
// goes the other way, from 4 when read and off to 2 when not read.
INSTANTIATE_TEST_SUITE_P(Saisie, StyleColonneTest,
    ::testing::Values(CasStyle { "RefNumerotationAutomatique", true, {}, 'A', false, "REF", 4 },
        CasStyle { "RefSemiAutomatique", true, {}, 'S', false, "REF", 2 },
        CasStyle { "DateEnteteSansDateDeLigne", true, { option::EENT }, 'M', false, "DATE", 4 },
        CasStyle { "DateEnteteAvecDateDeLigne", true, { option::EENT, option::E35 }, 'M', false, "DATE", 2 },
        CasStyle { "DateOptionsNonLues", false, {}, 'M', false, "DATE", 4 },
        CasStyle { "DeviseEntete", true, { option::EENT }, 'M', false, "DEVISE", 4 },
        CasStyle { "DeviseOptionsNonLues", false, {}, 'M', false, "DEVISE", 4 },
        CasStyle { "QuantitesSuivies", true, { option::E91 }, 'M', false, "QTE", 2 },
        CasStyle { "UniteOptionsNonLues", false, {}, 'M', false, "UNI", 2 },
        CasStyle { "DebitDeviseMultiDevise", true, {}, 'M', true, "DEVDEB", 2 }),
    [](const ::testing::TestParamInfo<CasStyle>& info) { return std::string(info.param.nom); });

// The ">0" part of the format is what refuses negative amounts. It disappears under E90 and while
// the options are unread, so "13.2;>0;B" becomes "13.2;B".
TEST_F(ColonnesTest, LesMontantsSignesSousE90OuAvantLaLectureDesOptions)
{
    ctx.options.fixe(option::E90, true);
    EXPECT_EQ(decrite(colonne::Debit, ctx).Format, QStringLiteral("13.2;B"));
    // Replacing the whole object also drops lues, which is what brings about the unread state; it
    // is set again below before the decimals are checked.
    ctx.options = {};
    EXPECT_EQ(decrite(colonne::Credit, ctx).Format, QStringLiteral("13.2;B"));
    // The digit after the point in the format follows the company's decimals, for quantities as
    // well as amounts: 13.2 becomes 13.0.
    core::dossier().NbDecimalesDossier = 0;
    ctx.options.lues = true;
    EXPECT_EQ(decrite(colonne::DevDeb, ctx).Format, QStringLiteral("13.0;>0;B"));
    EXPECT_EQ(decrite(colonne::Qte, ctx).Format, QStringLiteral("13.0"));
    // Compared with the shared amount format and not a literal, so the check follows whatever that
    // format holds at this point.
    EXPECT_EQ(
        decrite(colonne::Debit, ctx).FormatAff, core::formatsMontant().FormatMontant + QStringLiteral(";;#"));
}

// The last argument of DescriptionColonne asks for a refresh of a column already in the grid.
// Width and short title are kept, while long title, format and style are computed again.
TEST_F(ColonnesTest, LeRafraichissementNeChangeQueCeQuiSuitLesOptions)
{
    grid::Colonne c = decrite(colonne::Debit, ctx);
    // Values that no description gives, so that a kept property can be told from a recomputed one.
    c.Largeur = 123;
    c.TitreCourt = QStringLiteral("X");
    c.TitreLong = QStringLiteral("Y");
    ctx.options.fixe(option::E90, true);
    ASSERT_TRUE(entry::DescriptionColonne(c, colonne::Debit, ctx, true));
    EXPECT_EQ(c.Largeur, 123);
    EXPECT_EQ(c.TitreCourt, QStringLiteral("X"));
    EXPECT_EQ(c.TitreLong, QStringLiteral("Débit Euro"));
    EXPECT_EQ(c.Format, QStringLiteral("13.2;B"));

    grid::Colonne ref = decrite(colonne::Ref, ctx);
    EXPECT_EQ(ref.Identifiant, colonne::Ref);
    ctx.numerotation = u'A';
    // Numbering "A" turns REF into a display column, and the refresh must carry this to a column
    // described earlier under "M".
    entry::DescriptionColonne(ref, colonne::Ref, ctx, true);
    EXPECT_EQ(ref.Style, entry::style::Affichage);
}

TEST_F(ColonnesTest, SaisieParMoisLaDateDeLigneEstUnJour)
{
    // February 2024 has 29 days, so the format accepts 1 to 29. A leap year shows that the upper
    // bound comes from the date and is not a fixed 28.
    ctx.date = { QStringLiteral("Jour:"), 1, entry::FormatJourSaisie(vb::Variant(vb::DateSerial(2024, 2, 1))), QString(), 35 };
    const grid::Colonne c = decrite(colonne::Date, ctx);
    EXPECT_EQ(c.Format, QStringLiteral("2.0;>1;<29;R"));
    // The type comes from the context, so the same column that was a date (2) is now a number (1).
    EXPECT_EQ(c.TypeSaisie(), 1);
    EXPECT_EQ(c.TitreLong, QStringLiteral("Jour"));
    EXPECT_EQ(c.Largeur, 35);
    EXPECT_EQ(c.LargeurDansCompl, 10);
}

// Two rules meet here: which currency name goes in the title, and whether the short title is
// abbreviated.
struct CasTitreDevise
{
    const char* nom;
    // When true, the short title is the long one in full, without the "M." or "D." abbreviation.
    bool pieceSeule;
    const char* deviseEntete;
    const char* libelle;
    bool multiDevise;
    const char* titreLong;
    const char* titreCourt;
};

class TitresDeviseTest : public ColonnesTest, public ::testing::WithParamInterface<CasTitreDevise>
{
};

// DEVCRE alone is described; the word after "Crédit" is what changes from one case to the next.
TEST_P(TitresDeviseTest, TitresDesMontantsEnDevise)
{
    const CasTitreDevise& cas = GetParam();
    ctx.pieceSeule = cas.pieceSeule;
    ctx.deviseEntete = QString::fromUtf8(cas.deviseEntete);
    ctx.devise.libelle = QString::fromUtf8(cas.libelle);
    core::dossier().MultiDevise = cas.multiDevise;
    const grid::Colonne c = decrite(colonne::DevCre, ctx);
    EXPECT_EQ(c.TitreLong, QString::fromUtf8(cas.titreLong));
    EXPECT_EQ(c.TitreCourt, QString::fromUtf8(cas.titreCourt));
}

// Normally the title takes the label without its colon and the short title its initial: "Devise:"
// gives "Crédit Devise" and "Crédit D.", even with USD in the header. The currency's own name,
// "Dollar US", appears only in the last row, where the voucher is alone and its header currency is
// not "E".
INSTANTIATE_TEST_SUITE_P(Saisie, TitresDeviseTest,
    ::testing::Values(CasTitreDevise { "Monnaie", false, "E", "Monnaie:", false, "Crédit Monnaie", "Crédit M." },
        CasTitreDevise { "Devise", false, "USD", "Devise:", true, "Crédit Devise", "Crédit D." },
        CasTitreDevise { "PieceSeuleMonnaieDuDossier", true, "E", "Monnaie:", false, "Crédit Monnaie", "Crédit Monnaie" },
        CasTitreDevise { "PieceSeuleMultiDevise", true, "E", "Devise:", true, "Crédit Devise", "Crédit Devise" },
        CasTitreDevise { "PieceSeuleAutreDevise", true, "USD", "Devise:", true, "Crédit Dollar US", "Crédit Dollar US" }),
    [](const ::testing::TestParamInfo<CasTitreDevise>& info) { return std::string(info.param.nom); });

// Extra fields: RUBSUP0 to RUBSUP4 for five fields.
class RubriquesTest : public ColonnesTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the extra fields are added to the context.
        ColonnesTest::SetUp();
        // The position in the list is the number in the identifier, so "Urgent" is RUBSUP4. The
        // two author fields are written in different case on purpose: both must be recognised by
        // their title.
        ctx.rubriques = { { QStringLiteral("Montant HT"), QStringLiteral("10.2"), dao::dbDouble, 8 },
            { QStringLiteral("Échéance"), QStringLiteral("JMA"), dao::dbDate, 8 },
            { QStringLiteral("CRÉE PAR"), QString(), dao::dbText, 20 },
            { QStringLiteral("modifiée par"), QString(), dao::dbText, 20 },
            { QStringLiteral("Urgent"), QStringLiteral("&Oui;&Non"), dao::dbText, 1 } };
    }
};

// The number is 26 plus the position, so RUBSUP0 gives 26 and RUBSUP4 gives 30. A double is
// entered as a number (1) and a date as a date (2), while a text whose format lists choices,
// "&Oui;&Non", becomes a list (3).
TEST_F(RubriquesTest, ChaqueRubriqueSelonSonType)
{
    const grid::Colonne montant = decrite(colonne::RubSup(0), ctx);
    EXPECT_EQ(montant.Numero, 26);
    EXPECT_EQ(montant.TitreLong, QStringLiteral("Montant HT"));
    EXPECT_EQ(montant.Format, QStringLiteral("10.2"));
    EXPECT_EQ(montant.TypeSaisie(), 1);
    EXPECT_EQ(montant.Largeur, 80);
    EXPECT_EQ(montant.LargeurDansCompl, 150);
    EXPECT_EQ(montant.Style, entry::style::Saisie);
    const grid::Colonne echeance = decrite(colonne::RubSup(1), ctx);
    EXPECT_EQ(echeance.TypeSaisie(), 2);
    EXPECT_EQ(echeance.Largeur, 56);
    EXPECT_EQ(echeance.LargeurDansCompl, 100);
    const grid::Colonne urgent = decrite(colonne::RubSup(4), ctx);
    EXPECT_EQ(urgent.Numero, 30);
    EXPECT_EQ(urgent.TypeSaisie(), 3);
    EXPECT_EQ(urgent.Largeur, 100);
    EXPECT_EQ(urgent.LargeurDansCompl, 200);
}

TEST_F(RubriquesTest, LesColonnesDuCreateurEtDuModificateurSeulementAffichees)
{
    EXPECT_EQ(decrite(colonne::RubSup(2), ctx).Style, entry::style::Affichage);
    EXPECT_EQ(decrite(colonne::RubSup(3), ctx).Style, entry::style::Affichage);
    // These identifiers are filled in while the columns are described, so they can only be read
    // after the two calls above.
    EXPECT_EQ(ctx.colonneCreateur, QStringLiteral("RUBSUP2"));
    EXPECT_EQ(ctx.colonneModificateur, QStringLiteral("RUBSUP3"));
}

// Five fields allow 0 to 4, so RUBSUP5 is the first number out of range. A suffix that is not a
// number, a negative one, an unknown name and an empty identifier are refused too.
TEST_F(RubriquesTest, IdentifiantsRefuses)
{
    grid::Colonne c;
    for (const char* id : { "RUBSUP5", "RUBSUP100", "RUBSUPA", "RUBSUP-1", "INCONNUE", "" })
        EXPECT_FALSE(entry::DescriptionColonne(c, QString::fromUtf8(id), ctx)) << id;
    // On a refresh the same out-of-range identifier is accepted, unlike in the loop above.
    EXPECT_TRUE(entry::DescriptionColonne(c, QStringLiteral("RUBSUP100"), ctx, true));
    // With no extra field left, even RUBSUP0 is refused.
    ctx.rubriques.clear();
    EXPECT_FALSE(entry::DescriptionColonne(c, colonne::RubSup(0), ctx));
}

// Each entry ends with "//", the last one included, and "@" introduces a width. Together the three
// lists hold each of the 25 fixed columns exactly once, so a new column must go into one of them.
TEST(ListesColonnes, LesTroisListesParDefaut)
{
    EXPECT_EQ(entry::ListeColOrigine(),
        QStringLiteral("REF@70//COMPTE@85//DATE@75//DEVISE@50//LIBMANU@250//DEBIT@100//CREDIT@100//ANA@60//"));
    EXPECT_EQ(entry::ListeComplOrigine(), QStringLiteral("DESCOMPTE//DEVDEB//DEVCRE//QTE//UNI//DATECREATION//DATEMODIF//"));
    EXPECT_EQ(entry::ListeColNonGereOrigine(0),
        QStringLiteral("TXTVA//LETT//RAPP//LIGNE//NUMERO//COM//TYPELETT//TYPERAPP//DATERAPP//DATELETT//"));
    // The argument is the number of extra fields, which are added at the end: 2 gives RUBSUP0 and
    // RUBSUP1.
    EXPECT_TRUE(entry::ListeColNonGereOrigine(2).endsWith(QStringLiteral("DATELETT//RUBSUP0//RUBSUP1//")));
}

// A value out of range is not brought to the nearest limit: 50000 falls back to 1000 just as 999
// or text does. Spaces around a valid number are ignored.
TEST(ListesColonnes, NombreDeLignesMaximum)
{
    const QList<QPair<const char*, int>> cas = { { "50000", 1000 }, { "999", 1000 }, { "abc", 1000 }, { "", 1000 },
        { "32000", 32000 }, { "1000", 1000 }, { " 5000 ", 5000 } };
    for (const auto& [ini, attendu] : cas)
        EXPECT_EQ(entry::MaxLigneEcritures(QString::fromUtf8(ini)), attendu) << ini;
}

struct CasTotaux
{
    const char* nom;
    // Left edge and width of the debit and credit columns, then the width of the strip and that of
    // the balance panel.
    int d, dw, c, cw, bande, solde;
    int gaucheSolde, reference;
};

class PlaceTotauxTest : public ::testing::TestWithParam<CasTotaux>
{
};

// Each total is 4 pixels wider than its column, and the balance is placed from these widened
// panels.
TEST_P(PlaceTotauxTest, PlaceLeSolde)
{
    const CasTotaux& cas = GetParam();
    const entry::PlacementTotaux p = entry::PlaceTotaux(cas.d, cas.dw, cas.c, cas.cw, cas.bande, cas.solde);
    EXPECT_EQ(p.gaucheDebit, cas.d);
    EXPECT_EQ(p.largeurDebit, cas.dw + 4);
    EXPECT_EQ(p.largeurCredit, cas.cw + 4);
    EXPECT_EQ(p.gaucheSolde, cas.gaucheSolde);
    EXPECT_EQ(p.panneauReference, cas.reference);
}

// The balance goes after the rightmost total if it fits. In the first row 604 + 100 + 4 = 708, and
// 708 + 150 = 858 stays within 1000. In the second the debit is the rightmost and gives the same
// 708. In the third 858 exceeds 800, so the balance goes left of the debit at 500 - 150 = 350, and
// the reference panel changes from 1 to 3.
INSTANTIATE_TEST_SUITE_P(Saisie, PlaceTotauxTest,
    ::testing::Values(CasTotaux { "ADroiteDuCredit", 500, 100, 604, 100, 1000, 150, 708, 1 },
        CasTotaux { "CreditAGaucheDuDebit", 604, 100, 500, 100, 1000, 150, 708, 1 },
        CasTotaux { "TropEtroitAGaucheDuDebit", 500, 100, 604, 100, 800, 150, 350, 3 }),
    [](const ::testing::TestParamInfo<CasTotaux>& info) { return std::string(info.param.nom); });

} // namespace
