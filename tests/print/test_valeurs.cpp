// Element values: names split into source and field, fields of the script's sources, script
// variables, rubrics asked of the owner or preset, test-print samples, labels with references.

#include "impression_support.h"
#include "platform/vb/convention.h"
#include "print/formatage.h"
#include "print/modele.h"
#include "print/script.h"
#include "print/valeurs.h"
#include "tests/support/noms.h"

namespace print::test {
namespace {

    // A source of rows held in memory, walked by their index.
    template <class Ligne> class SourceEnMemoire : public script::Source
    {
    public:
        // A new source already stands on row 0, so its first row can be read without calling
        // LitPremier.
        explicit SourceEnMemoire(QList<Ligne> lignes)
            : m_lignes(std::move(lignes))
        {
        }
        void LitPremier() override { m_pos = 0; }
        // The position may run past either end. FinSource and DebutSource are worked out from it,
        // so one step back from the end is on the last row again.
        void LitSuivant() override { ++m_pos; }
        void LitPrecedent() override { --m_pos; }
        // On an empty list this gives -1, so the source then counts as before its start, not at
        // its end.
        void LitDernier() override { m_pos = int(m_lignes.size()) - 1; }
        bool FinSource() const override { return m_pos >= m_lignes.size(); }
        bool DebutSource() const override { return m_pos < 0; }
        int NbEnregistrements() const override { return int(m_lignes.size()); }

    protected:
        QList<Ligne> m_lignes;
        int m_pos = 0;
    };

    // Rows keyed by field name. The name asked is put in capitals before the lookup, so the keys
    // of the rows must be written in capitals to be found.
    class SourceLignes : public SourceEnMemoire<QHash<QString, vb::Variant>>
    {
    public:
        using SourceEnMemoire::SourceEnMemoire;
        bool Champ(const QString& nom, vb::Variant& valeur) const override
        {
            const QString cle = nom.toUpper();
            // Off any row, the first row tells whether the field exists: the answer is then true
            // with `valeur` left untouched. This separates a known field without a current record
            // from an unknown field, which answers false.
            if (m_pos < 0 || m_pos >= m_lignes.size()) return !m_lignes.isEmpty() && m_lignes[0].contains(cle);
            if (!m_lignes[m_pos].contains(cle)) return false;
            valeur = m_lignes[m_pos].value(cle);
            return true;
        }
    };

    // Rows of named columns whose fields are also read by their position.
    class SourceColonnes : public SourceEnMemoire<QList<vb::Variant>>
    {
    public:
        SourceColonnes(QStringList colonnes, QList<QList<vb::Variant>> lignes)
            : SourceEnMemoire(std::move(lignes))
            , m_colonnes(std::move(colonnes))
        {
        }
        bool Champ(const QString& nom, vb::Variant& valeur) const override
        {
            // An unknown name has position -1, which ChampA refuses, so reading by name and by
            // position follow the same rules.
            return ChampA(PositionChamp(nom), valeur);
        }
        int PositionChamp(const QString& nom) const override
        {
            // The column names given to the constructor must be in capitals, since only the name
            // asked is converted.
            return int(m_colonnes.indexOf(nom.toUpper()));
        }
        bool ChampA(int position, vb::Variant& valeur) const override
        {
            // Unlike SourceLignes, this source answers false for a known column when there is no
            // current row.
            if (position < 0 || position >= m_colonnes.size() || m_pos < 0 || m_pos >= m_lignes.size()) return false;
            // A row shorter than the column list gives an empty Variant here, not an error,
            // because QList::value is used.
            valeur = m_lignes[m_pos].value(position);
            return true;
        }

    private:
        QStringList m_colonnes;
    };

    // The owner answers each rubric with its number and how many times it was asked.
    class ProprietaireRubriques : public ProprietaireImpression
    {
    public:
        // Each call is noted in `appels`, but only ValeurRubrique gets an answer, and its first
        // argument must be the rubric's number. The first request for rubric 12 gives "R12-1" and
        // the next "R12-2", so a test reads from the text whether the owner was asked again.
        vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
        {
            appels << code;
            if (code == ValeurRubrique) {
                ++demandes;
                return vb::Variant(QStringLiteral("R%1-%2").arg(vb::CStr(args.at(0))).arg(demandes));
            }
            return {};
        }
        QList<int> appels;
        // One count for all the rubrics together; it rises only on requests for a rubric's value.
        int demandes = 0;
    };

    RubriqueEdition rubrique(int numero, const char* nom, char type, const char* largeur, const char* masques = "")
    {
        RubriqueEdition r;
        r.numero = numero;
        r.nom = nom;
        r.type = type;
        r.largeur = largeur;
        r.masques = masques;
        return r;
    }

    // The text goes to the member that matches the type: label, field name or formula. A field
    // control reads from "Clients", and a rubric control ignores the text and uses the number.
    ControleModele controle(int type, const char* texteOuChamp, int numeroRubrique = 0)
    {
        ControleModele c;
        c.type = type;
        // Emptied so that a value prints unshaped unless a test gives the control a format.
        c.format.clear();
        if (type == ControleLibelle) c.libelle = texteOuChamp;
        if (type == ControleChamp) {
            c.source = "Clients";
            c.champ = texteOuChamp;
        }
        if (type == ControleFormule) c.source = texteOuChamp;
        c.rubrique = numeroRubrique;
        return c;
    }

    class ValeursTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            script::InitScript();
            // One row, with its keys in capitals as SourceLignes needs. "TOTAL. HT" holds a dot,
            // to check that a dot inside a field name doesn't cut it.
            script::AffecteSource(QStringLiteral("Clients"),
                std::make_shared<SourceLignes>(QList<QHash<QString, vb::Variant>> {
                    { { QStringLiteral("NOM"), vb::Variant(QStringLiteral("Dupont")) },
                        { QStringLiteral("TOTAL. HT"), vb::Variant(12.5) } } }));
            script::AffecteVariable(QStringLiteral("Page"), vb::Variant(3));
            script::AffecteVariable(QStringLiteral("NbPages"), vb::Variant(7));
            ModeleEdition m;
            // The tests call these controls by index: 0 a label with two variables, 1 the field
            // Nom, 2 and 3 the same rubric 12, 4 a label mixing a field and an unknown name, 5 a
            // formula. Inserting one in the middle would shift the others.
            m.controles = { controle(ControleLibelle, "Page [Page] sur [NbPages]"), controle(ControleChamp, "Nom"),
                controle(ControleRubrique, "", 12), controle(ControleRubrique, "", 12),
                controle(ControleLibelle, "[Clients.Nom] : [Inconnu]"), controle(ControleFormule, "2 + 3") };
            // Controls 2 and 3 differ by this sub-index alone, which lets a value be forced on one
            // and not on the other.
            m.controles[3].parametre = 1;
            etat().Modele.rubriques = { rubrique(12, "Montant", 'N', "5.2", "#,0.00"), rubrique(13, "Code", 'T', "8"),
                rubrique(14, "Logo", 'I', ""), rubrique(15, "Le", 'D', "8") };
            ChargeModeleEdition(m);
            // The state is given the address of a fixture member, which lives until the test is
            // over.
            etat().Travail.Proprietaire = &owner;
        }
        // Asks ValeurElement for a value by name and drops what it reports about the kind of
        // element, its control and its format. With `formater` true the value is asked for in its
        // printed shape.
        vb::Variant element(const QString& nom, bool formater = false)
        {
            vb::Variant v;
            int genre = ElementAucun;
            int ctl = -1;
            QString format;
            ValeurElement(nom, v, genre, ctl, formater, format);
            return v;
        }
        ProprietaireRubriques owner;
    };

    TEST(NomElement, SeDecoupeEnSourceEtChamp)
    {
        struct Cas
        {
            const char* nom;
            const char* source;
            const char* champ;
        };
        // The dot cuts "Clients.Nom", but not "Total. HT", where a blank follows it, nor "Fin.",
        // where nothing does: both stay whole as a field with an empty source. Brackets and the
        // leading blank are removed.
        for (const Cas& c : { Cas { "[Clients].[Nom]", "Clients", "Nom" }, Cas { "Clients.Nom", "Clients", "Nom" },
                 Cas { "Total. HT", "", "Total. HT" }, Cas { "[Champ]", "", "Champ" }, Cas { "Fin.", "", "Fin." },
                 Cas { " [Clients].Nom", "Clients", "Nom" } }) {
            QString s, f;
            DecoupeNomElement(QString::fromLatin1(c.nom), s, f);
            EXPECT_EQ(s, QLatin1String(c.source)) << c.nom;
            EXPECT_EQ(f, QLatin1String(c.champ)) << c.nom;
        }
    }

    // The same call serves three kinds of name: a field of a source, a script variable, and a name
    // that matches nothing, which comes back as its own text with no box and no interruption.
    TEST_F(ValeursTest, UnChampUneVariableOuUnNomSansRienDerriere)
    {
        EXPECT_EQ(vb::CStr(element(QStringLiteral("[Clients].[Nom]"))), QStringLiteral("Dupont"));
        EXPECT_EQ(vb::CStr(element(QStringLiteral("Clients.Nom"))), QStringLiteral("Dupont"));
        EXPECT_EQ(vb::CStr(element(QStringLiteral("Page"))), QStringLiteral("3"));
        EXPECT_EQ(vb::CStr(element(QStringLiteral("Personne"))), QStringLiteral("Personne"));
        EXPECT_EQ(vb::CStr(element(QStringLiteral("Ailleurs.Nom"))), QStringLiteral("Ailleurs.Nom"))
            << "no such source: the whole name is the text";
        EXPECT_TRUE(ecran.boites().isEmpty());
        EXPECT_FALSE(etat().InterruptionImpression);
    }

    // Here the source exists and the field doesn't. Unlike an unknown source, whose name is
    // printed as text, this shows a box and raises InterruptionImpression.
    TEST_F(ValeursTest, UnChampInconnuDUneSourceArreteLEditionAvecSonMessage)
    {
        element(QStringLiteral("Clients.Adresse"));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Analyse d'une valeur d'un élément"));
        EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("\"Adresse\"")));
        EXPECT_TRUE(etat().InterruptionImpression);
    }

    TEST_F(ValeursTest, UnChampSansEnregistrementCourantDonneTroisPointsDInterrogation)
    {
        script::Valeur v;
        // A source is found under its name among the script variables, which is why giving that
        // name another value later in these tests takes the source away.
        ASSERT_TRUE(script::ChercheVariable(QStringLiteral("Clients"), v));
        // The single row is left behind: the position becomes 1, and Champ still answers true
        // because row 0 has the column NOM. The control can then print the mark for a missing
        // record without stopping the job.
        v.source->LitSuivant();
        EXPECT_EQ(vb::CStr(ValeurControle(1)), ValeurSansEnregistrement);
    }

    TEST_F(ValeursTest, UnLibelleResoutChaqueReferenceUneFois)
    {
        EXPECT_EQ(vb::CStr(ValeurControle(0)), QStringLiteral("Page 3 sur 7"));
        // An unknown reference inside a label loses its brackets and prints its name.
        EXPECT_EQ(vb::CStr(ValeurControle(4)), QStringLiteral("Dupont : Inconnu"));
        // A value that itself holds a bracketed name is printed as it is.
        script::AffecteVariable(QStringLiteral("Page"), vb::Variant(QStringLiteral("[NbPages]")));
        // The label is read in one pass: the text put in for [Page] isn't searched again, while
        // the [NbPages] written in the label itself still becomes 7.
        EXPECT_EQ(vb::CStr(ValeurControle(0)), QStringLiteral("Page [NbPages] sur 7"));
        EXPECT_EQ(vb::CStr(ValeurControle(5)), QStringLiteral("5"));
    }

    // A control finds its field once, by position: a variable given another source, whose columns
    // stand in another order, is read anew.
    TEST_F(ValeursTest, UnChampSuitLaSourceQueSaVariableDesigne)
    {
        using Lignes = QList<QList<vb::Variant>>;
        // Builds a row in the order NOM, VILLE. The source with the columns swapped writes its row
        // by hand for that reason.
        const auto ligne = [](const char* nom, const char* ville) {
            return QList<vb::Variant> { vb::Variant(QString::fromLatin1(nom)), vb::Variant(QString::fromLatin1(ville)) };
        };
        script::AffecteSource(QStringLiteral("Clients"),
            std::make_shared<SourceColonnes>(QStringList { "NOM", "VILLE" }, Lignes { ligne("Dupont", "Lyon") }));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Dupont"));
        // NOM moves from position 0 to position 1. A position kept from the former source would
        // print "Metz".
        script::AffecteSource(QStringLiteral("Clients"),
            std::make_shared<SourceColonnes>(QStringList { "VILLE", "NOM" }, Lignes { { vb::Variant(QStringLiteral("Metz")), vb::Variant(QStringLiteral("Martin")) } }));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Martin"));
        // The name now holds a number, so the control has nothing to read and prints an empty
        // text; the next assignment gives it a source again.
        script::AffecteVariable(QStringLiteral("Clients"), vb::Variant(1));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QString()) << "no source any more";
        script::AffecteSource(QStringLiteral("Clients"),
            std::make_shared<SourceColonnes>(QStringList { "NOM" }, Lignes { ligne("Durand", "") }));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Durand"));
    }

    // The texts of a control are decoded once: a control changed or another model loaded is seen.
    TEST_F(ValeursTest, UnControleModifieDonneSaNouvelleValeur)
    {
        script::AffecteSource(QStringLiteral("Autres"),
            std::make_shared<SourceLignes>(QList<QHash<QString, vb::Variant>> {
                { { QStringLiteral("NOM"), vb::Variant(QStringLiteral("Martin")) } } }));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Dupont"));
        // This refers into the loaded model, so it must not be used once ChargeModeleEdition has
        // put another in place further down.
        ControleModele& c = etat().Modele.controles[1];
        // The source's name is matched without regard to case or to the blanks around it.
        c.source = " autres ";
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Martin"));
        c.source = "Clients";
        c.champ = "Total. HT";
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(vb::Variant(12.5)));
        c.format = "0.00";
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(FormateValeur(vb::Variant(12.5), QStringLiteral("0.00"))));
        // The length stays the same and one character differs, so comparing lengths would not be
        // enough to notice the change.
        c.format[1] = ';'; // changed in place
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(FormateValeur(vb::Variant(12.5), QStringLiteral("0;00"))));
        etat().Modele.controles[0].libelle = "Page [Page]";
        EXPECT_EQ(vb::CStr(ValeurControle(0)), QStringLiteral("Page 3"));

        ModeleEdition autre;
        // The indexes are the same as before with other contents: control 0 must follow the new
        // label, and control 1 must still find its field.
        autre.controles = { controle(ControleLibelle, "Feuille [Page]"), controle(ControleChamp, "Nom") };
        ChargeModeleEdition(autre);
        EXPECT_EQ(vb::CStr(ValeurControle(0)), QStringLiteral("Feuille 3"));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("Dupont"));
    }

    // A plain field is read and shaped at once while its control stays plain: a conversion, a
    // braced code, a marker character or a statistic given to it once printed take their route.
    TEST_F(ValeursTest, UnChampDejaImprimeSuitCeQuiDecideDeSaValeur)
    {
        etat().Marqueurs = { QStringLiteral("#C#") };
        // With a rate of 2, the amount 12.5 is converted to 25.
        etat().Travail.Cours = 2;
        ControleModele& c = etat().Modele.controles[1];
        c.champ = "Total. HT";
        c.format = "0.00";
        const QString montant = vb::CStr(FormateValeur(vb::Variant(12.5), QStringLiteral("0.00")));
        EXPECT_EQ(vb::CStr(ValeurControle(1)), montant);
        // From here each change is made to a control that has already printed by the plain route,
        // and the last check goes back to that route.
        c.conversionEuro = 1;
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(FormateValeur(vb::Variant(25.0), QStringLiteral("0.00"))));
        c.conversionEuro = 0;
        c.format = "{LETTRES}";
        EXPECT_EQ(vb::CStr(ValeurControle(1)), MontantEnLettres(vb::Variant(12.5)));
        // Six bytes: the mask "0.00", a zero byte, then "5". The literal is in two parts so that
        // the 5 isn't read as part of the escape, and the length is given because the zero byte
        // would otherwise end the text. What follows that byte prints before the amount as the
        // marker and the character 5.
        c.format = QByteArray("0.00\0" "5", 6);
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("#C#") + QChar(5) + montant);
        c.format = "0.00";
        c.options = StatistiqueCumul;
        // Starts a copy with nothing counted, so the cumulative statistic prints 0 although the
        // current row holds 12.5.
        DebutExemplaire();
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(FormateValeur(vb::Variant(0.0), QStringLiteral("0.00"))))
            << "the statistic, nothing counted yet";
        c.options = 0;
        EXPECT_EQ(vb::CStr(ValeurControle(1)), montant);
    }

    // Without a rate of the job, a field marked for conversion is handed to the owner with the value
    // read, and prints what the owner answers (the value itself when it answers nothing).
    TEST_F(ValeursTest, UnChampAConvertirSansCoursDonneSaValeurAuProprietaire)
    {
        struct Convertisseur : ProprietaireImpression
        {
            vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
            {
                if (code != ValeurDeControle) return {};
                recus = args;
                // The value read is the third argument. Answering ten times that value shows that
                // the owner's answer is printed: 12.5 becomes 125.
                return args.size() > 2 ? vb::Variant(vb::CDbl(args.at(2)) * 10) : vb::Variant();
            }
            QList<vb::Variant> recus;
        } convertisseur;
        etat().Travail.Proprietaire = &convertisseur;
        // A rate of 0 stands for no rate, which sends the conversion to the owner.
        etat().Travail.Cours = 0;
        ControleModele& c = etat().Modele.controles[1];
        c.champ = "Total. HT";
        c.conversionEuro = 1;
        EXPECT_EQ(vb::CStr(ValeurControle(1)), vb::CStr(vb::Variant(125.0)));
        ASSERT_EQ(convertisseur.recus.size(), 3);
        EXPECT_EQ(vb::CStr(convertisseur.recus.at(1)), QStringLiteral("Total. HT"));
        EXPECT_EQ(vb::CDbl(convertisseur.recus.at(2)), 12.5);
    }

    // A field's amounts written through a mask of digits are written again as the convention's
    // separators say when they change, and each as its own.
    TEST_F(ValeursTest, UnMontantMasqueSuitLesSeparateursDeLaConvention)
    {
        ControleModele& c = etat().Modele.controles[1];
        c.champ = "Total. HT";
        c.format = "#,0.00";
        // Gives "Clients" a new one-row source holding just this amount, so the next reading of
        // control 1 finds it.
        const auto source = [](double montant) {
            script::AffecteSource(QStringLiteral("Clients"),
                std::make_shared<SourceLignes>(QList<QHash<QString, vb::Variant>> {
                    { { QStringLiteral("TOTAL. HT"), vb::Variant(montant) } } }));
        };
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("12,50"));
        source(1234.5);
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("1 234,50"));
        vb::convention().decimal = u'.';
        vb::convention().milliers = u',';
        // The amount is still 1234.5 and only the separators changed: a text kept from the
        // previous call would show here.
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("1,234.50"));
        source(12.5);
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("12.50"));
        // Puts the default separators back. The amount is still 12.5, so the text must change from
        // "12.50" to "12,50".
        vb::reinitialiseConvention();
        EXPECT_EQ(vb::CStr(ValeurControle(1)), QStringLiteral("12,50"));
    }

    TEST_F(ValeursTest, UneRubriqueEstDemandeeAChaqueFoisSaufValeurForcee)
    {
        EXPECT_EQ(vb::CStr(ValeurControle(2)), QStringLiteral("R12-1"));
        EXPECT_EQ(vb::CStr(ValeurControle(2)), QStringLiteral("R12-2")) << "asked again: its cache flag is 1";
        // The forced value is tied to rubric 12 with sub-index 1, that is to control 3. It is
        // printed without asking the owner, so the count stays at 2 until control 2 asks again.
        ForceValeurRubrique(12, vb::Variant(QStringLiteral("fixe")), 1);
        EXPECT_EQ(vb::CStr(ValeurControle(3)), QStringLiteral("fixe"));
        EXPECT_EQ(vb::CStr(ValeurControle(2)), QStringLiteral("R12-3")) << "the other sub-index is asked";
        EXPECT_EQ(owner.demandes, 3);
        // The rubric is declared as "Montant", so its name is found whatever the case.
        EXPECT_EQ(vb::CStr(element(QStringLiteral("montant"))), QStringLiteral("R12-4")) << "a rubric by its name";
        etat().Travail.Proprietaire = nullptr;
        // Emptied after the owner is removed, so that no value obtained from it earlier can answer
        // instead.
        VideCacheValeurs();
        EXPECT_EQ(vb::CStr(ValeurControle(2)), QString()) << "without an owner a rubric stays empty";
    }

    struct CasEchantillon
    {
        const char* nom;
        const char* attendu;
    };
    // GoogleTest calls this to name the case in its messages; without it a failure would print the
    // bytes of the structure.
    void PrintTo(const CasEchantillon& c, std::ostream* os) { *os << c.nom; }

    class Echantillon : public ValeursTest, public ::testing::WithParamInterface<CasEchantillon>
    {
    };

    TEST_P(Echantillon, UnEssaiMontreLaFormeDeLaRubrique)
    {
        // In a test print the sample is built from the rubric's type, width and mask, so the
        // owner's count must stay at 0.
        etat().Travail.Essai = true;
        EXPECT_EQ(vb::CStr(element(QString::fromLatin1(GetParam().nom), true)), QString::fromUtf8(GetParam().attendu));
        EXPECT_EQ(owner.demandes, 0) << "a test print asks the owner nothing";
    }

    // Width "5.2" with the mask "#,0.00" gives five nines, grouped, and two decimals. Type T with
    // width 8 gives eight X, and the image needs no width.
    INSTANTIATE_TEST_SUITE_P(Rubriques, Echantillon,
        ::testing::Values(CasEchantillon { "Montant", "99 999,99" }, CasEchantillon { "Code", "XXXXXXXX" },
            CasEchantillon { "Logo", "< IMAGE >" }),
        vztest::NomLisible());

} // namespace
} // namespace print::test
