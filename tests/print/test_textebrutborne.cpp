// The text-printer conversion of a damaged model: refused or converted, within bounded time and
// memory, whatever coordinates its controls and blocks hold.

#include "print/etat.h"
#include "print/modele.h"
#include "print/textebrut.h"
#include "tests/print/impression_support.h"

#include <limits>

namespace print::test {
namespace {

    class TexteBrutBorneTest : public ImpressionTest
    {
    protected:
        // Converts the model for a printer of 6 lines and 10 columns to the inch; whether it was.
        bool convertit(const ModeleEdition& m)
        {
            moteur.Sequences = {};
            moteur.Sequences.Lpi = 6;
            moteur.Sequences.Cpi2 = 10;
            moteur.Modele = {};
            moteur.Modele.controles = m.controles;
            moteur.Modele.blocs = m.blocs;
            moteur.Modele.largeurBloc = m.largeurPage;
            return PrepareModeTexte();
        }
    };

    ModeleEdition modele(int type, qint32 gauche, qint32 haut, qint32 droite, qint32 bas)
    {
        ModeleEdition m;
        ControleModele c;
        c.type = type;
        c.gauche = gauche;
        c.haut = haut;
        c.droite = droite;
        c.bas = bas;
        m.controles << c;
        BlocModele b;
        b.hauteur = 48;
        b.controles << 0;
        m.blocs << b;
        m.largeurPage = 600;
        return m;
    }

    TEST_F(TexteBrutBorneTest, UnModeleDemesureEstRefuseSansConstruireSaGrille)
    {
        constexpr qint32 Min = std::numeric_limits<qint32>::min();
        constexpr qint32 Max = std::numeric_limits<qint32>::max();
        struct Cas {
            const char* nom;
            ModeleEdition m;
        };
        const Cas cas[] = {
            // A frame of 3,700 columns by 16,000 lines: 60 million cells.
            { "cadre immense", modele(ControleRectangle, 0, 47360, 35584, 262144) },
            { "bas au plus bas", modele(ControleLibelle, 10, 10, 100, Min) },
            { "droite au plus bas", modele(ControleLigne, 10, 10, Min, 10) },
            { "haut au plus haut", modele(ControleChamp, 10, Max, 100, 20) },
            { "gauche au plus bas", modele(ControleRectangle, Min, 10, 100, 40) },
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            EXPECT_FALSE(convertit(c.m));
            EXPECT_LE(moteur.Texte.lignes.size(), 2000);
        }
        // A frame of a page still converts: 60 columns by 20 lines.
        EXPECT_TRUE(convertit(modele(ControleRectangle, 0, 0, 576, 320)));
        EXPECT_EQ(moteur.Texte.lignes.size(), 21);
    }

} // namespace
} // namespace print::test
