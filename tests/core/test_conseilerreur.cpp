/*
 * Checks the advice that ConseilPourErreur gives for an error number. A table of numbers goes
 * through one parameterised test, which compares the start of the text and the fatal flag. Two
 * plain tests cover what the table can't: an unlisted number without a description, and a message
 * set by the program that takes the place of the advice for error 9.
 */
#include "core/conseilerreur.h"
#include "core/etat.h"

#include "core/processus.h"
#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace core;

struct CasConseil
{
    int numero;
    const char* debut;
    bool fatal;
    friend void PrintTo(const CasConseil& c, std::ostream* os) { *os << c.numero; }
};

class Conseils : public ::testing::TestWithParam<CasConseil>
{
protected:
    // gtest builds a new fixture for each case, so each one runs with a Processus of its own.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_P(Conseils, ParNumeroDErreur)
{
    const CasConseil& cas = GetParam();
    const ConseilErreur conseil = ConseilPourErreur(cas.numero, QStringLiteral("Texte propre"));
    // Only the beginning is compared, so the rest of a long advice can change without touching the
    // table.
    EXPECT_TRUE(conseil.texte.startsWith(QString::fromUtf8(cas.debut)))
        << cas.numero << ": " << conseil.texte.toStdString();
    EXPECT_EQ(conseil.fatal, cas.fatal) << cas.numero;
}

// 1234 has no advice of its own: it gets the description passed in, "Texte propre", with a full
// stop added. Several numbers may share a text, such as 3046, 3186 and 3218, which are not fatal.
INSTANTIATE_TEST_SUITE_P(GereErreur, Conseils,
    ::testing::Values(CasConseil { 5, "Type incompatible.@@", true },
        CasConseil { 53, "Fichier non trouvé.", true }, CasConseil { 623, "Fichier non trouvé.", true },
        CasConseil { 3183, "Votre disque ou votre", true },
        CasConseil { 75, "Vérifiez le nombre de fichier", true },
        CasConseil { 3265, "La structure des fichiers", true }, CasConseil { 626, "Fin de fichier.", false },
        CasConseil { 3021, "Pas d'enregistrement courant.", false },
        CasConseil { 3046, "L'enregistrement a déjà été réservé.", false },
        CasConseil { 3186, "L'enregistrement a déjà été réservé.", false },
        CasConseil { 3218, "L'enregistrement a déjà été réservé.", false },
        CasConseil { 3034, "Opération non autorisée.", true },
        CasConseil { 9, "Cette erreur peut provenir", true }, CasConseil { 1234, "Texte propre.", true }),
    vztest::NomLisible());

TEST(Conseils, SansDescriptionHorsTableLeTexteEstProblemeDeFichiers)
{
    EXPECT_EQ(
        ConseilPourErreur(4242, QString()).texte, QStringLiteral("Problème de fichiers ou de matériel."));
}

TEST(Conseils, LeMessageDIndiceRemplaceLeConseilDeLErreur9)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    // With this message set, error 9 no longer gives the "Cette erreur peut provenir" of the table
    // above.
    messages().MessageErreurIndice = QStringLiteral("Colonne absente.");
    EXPECT_EQ(ConseilPourErreur(9, QString()).texte, QStringLiteral("Colonne absente."));
}
