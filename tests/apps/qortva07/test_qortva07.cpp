// The 2007 VAT return library as the program meets it: chosen for a 2007 period, loaded and
// called with the exchange files; its own checks (the year it is approved for) and its default
// result file on drive D:, which a machine without that drive cannot write. The version block each
// yearly library carries.

#include "tests/vatreturn/fenetres/retourtva.h"

#include "core/etat.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "vatreturn/appeltva.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AppelTVA2007, PeriodeDe2007ControlesDe2007EtResultatSurD)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    core::reinitialiseEtat();
    auto pilote = std::make_unique<forms::Pilote>();
    QDir(tmp.path()).mkpath(QStringLiteral("machine"));
    win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
    QDir(tmp.path()).mkpath(QStringLiteral("programme"));
    QDir(tmp.path()).mkpath(QStringLiteral("echange"));
    const QString programme = tmp.path() + QStringLiteral("/programme");
    core::programme().RepProgramme = win::cheminWindows(programme);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_QORTVA07), programme + QStringLiteral("/libqorTVA07.so")));
    QFile(programme + QStringLiteral("/libqorTVA08.so")).open(QIODevice::WriteOnly);
    const QString bibliotheque = vatreturn::ChercheDllTVA(QStringLiteral("01/06/07"));
    ASSERT_EQ(bibliotheque, QStringLiteral("libqorTVA07.so"));

    // A 2008 quarter in the 2007 library: the whole-document print finds the period past its year.
    const vztest::FichiersTVA f
        = vztest::ecritFichiers(QDir(tmp.path() + QStringLiteral("/echange")), vztest::RetourTVA {});
    pilote->pendantModal([&](forms::Form& fenetre) {
        pilote->messages().reponds(QStringLiteral("Annuler"));
        forms::Pilote::clique(forms::Pilote::controle(fenetre, QStringLiteral("BtEdtDoc")));
        // Leaving: the default result "D:\Resultat.xml" has no drive here, so the save fails
        // and the question lets the user leave without it.
        pilote->messages().reponds(QStringLiteral("OK")); // the report of the failed save
        pilote->messages().reponds(QStringLiteral("OK"));
        forms::Pilote::clique(forms::Pilote::controle(fenetre, QStringLiteral("BtQuitter")));
    });
    QString donnees = win::cheminWindows(f.donnees), rubriques = win::cheminWindows(f.rubriques), resultat;
    try {
        EXPECT_TRUE(vatreturn::AppelDeclarationTVA(bibliotheque, donnees, rubriques, resultat));
    } catch (const vb::Erreur& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    const auto& boites = pilote->messages().boites();
    ASSERT_EQ(boites.size(), 3);
    EXPECT_TRUE(boites.at(0).texte.contains(
        QStringLiteral("La période est postérieure à l'agrément du module de TVA (2007)")))
        << boites.at(0).texte.toStdString();
    EXPECT_TRUE(boites.at(1).texte.contains(QStringLiteral("D/Resultat.xml")))
        << boites.at(1).texte.toStdString();
    EXPECT_TRUE(boites.at(2).texte.startsWith(
        QStringLiteral("Une erreur s'est produite à la sauvegarde de la TVA.")));
    EXPECT_TRUE(forms::Forms().isEmpty());
    EXPECT_TRUE(pilote->erreurs().isEmpty());
    pilote.reset();
    win::definitRacineMachine(QString());
}

// The version block in the library file, as its properties give it: the edition's file version,
// the product's, French texts in Windows-1252.
TEST(BlocDeVersion, ChaqueBibliothequePorteLesVersionsDeSonEdition)
{
    const struct
    {
        const char* bibliotheque;
        const char* versionFichier;
    } cas[] = { { VZ_QORTVA07, "3.5.5.0" }, { VZ_QORTVA08, "4.1.1.0" } };
    for (const auto& c : cas) {
        QFile f(QString::fromLocal8Bit(c.bibliotheque));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.bibliotheque;
        const QByteArray octets = f.readAll();
        const QByteArray debut("VS_VERSION_INFO\n");
        const qsizetype i = octets.indexOf(debut);
        ASSERT_GE(i, 0) << c.bibliotheque;
        EXPECT_EQ(octets.indexOf(debut, i + 1), -1) << "un seul bloc";
        const QByteArray bloc(octets.constData() + i);
        EXPECT_EQ(bloc,
            QByteArray("VS_VERSION_INFO\nFileVersion=") + c.versionFichier
                + "\nProductVersion=3.5.0.0\nTranslation=040C 04E4\n")
            << c.bibliotheque;
    }
}

} // namespace
