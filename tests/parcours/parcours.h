#pragma once
// The journeys' fixture: a fresh data folder and fresh computers, prepared by the program's own
// installation exactly as ./run prepares them, and workstations started as ./run starts the
// program. Stored data are read after the fact with the jetsql tool.
//
// What every journey starts from is prepared once per build of the program (and per day), then
// copied: the data folder as the installation leaves it, and the company of a first start
// ("POSTE1" named, "Boulangerie Martin" created from the standard data by the same keys as
// gestes.h's identifie and creeDossier). Both live in the build's temporary folder under a key
// of the program's files; the journeys running side by side under ctest make them once, under a
// lock, and each appears whole (renamed into place).

#include <QDir>
#include <QTemporaryDir>
#include <QDate>
#include <QPair>
#include <gtest/gtest.h>
#include <memory>

#include "tests/parcours/poste.h"

namespace parcours {

class Parcours : public ::testing::Test
{
protected:
    void SetUp() override;

    // The computer of that name (its own per-computer state), installed as ./run installs it.
    QStringList environnement(const QString& ordinateur) const;
    // The folder of the journey's print server (vztest::ServeurImpression), whose queues are the
    // printers every computer of the journey sees.
    QString dossierImpression() const;
    // That computer's own disks (its drive A: is the folder "A" there).
    QString racineOrdinateur(const QString& ordinateur) const;
    // That computer's user: their documents folder (the home folder lies on drive C: of the
    // computer, so that what the installation writes of it holds on every computer of a journey),
    // and the folder where their removable media mount (one folder per medium, named by its label;
    // "supports.ini" of the computer's root states a small medium's size, section = label, `Taille`).
    QString documents(const QString& ordinateur = QStringLiteral("poste1")) const;
    QString supports(const QString& ordinateur = QStringLiteral("poste1")) const;
    // The archives the installation's backup method wrote into "Sauvegardes Vurezo" of the user's
    // documents, one per backup, named by their moment: oldest first, full paths.
    QStringList sauvegardesDesDocuments(const QString& ordinateur = QStringLiteral("poste1")) const;
    bool installe(const QString& ordinateur);
    // The program started on that computer, as ./run starts it, with `environnementEnPlus`
    // ("NOM=valeur" entries) over the computer's and `argumentsEnPlus` ("/DEBUG") before the data
    // folder, as ./run puts the user's. The journey's first start on "poste1" is offered the
    // prepared company (gestes.h: dossierStandard).
    std::unique_ptr<Poste> demarre(const QString& ordinateur = QStringLiteral("poste1"),
        const QStringList& environnementEnPlus = {}, const QStringList& argumentsEnPlus = {});

    // Rows of a statement on a database of the data folder ("SOC01/Vurezo.mdb"), each row's cells
    // tab-separated, the column names left out.
    QStringList lignes(const QString& base, const QString& sql) const;
    // The company's current fiscal year as its record holds it (first and last day): journeys take
    // their periods inside it, so that they run the same whatever today's date.
    QPair<QDate, QDate> exerciceCourant(const QString& base = QStringLiteral("SOC01/Vurezo.mdb")) const;

    // The picture of a window, for the notes, in docs/images/parcours/ (a name may lead to a sibling
    // folder of it: "../declencheurs/console"), when VZ_IMAGES is set.
    void photographie(Poste& poste, const QString& fenetre, const QString& nom);

    std::unique_ptr<QTemporaryDir> m_temp, m_impression;
    QString m_programme, m_donnees;

private:
    // A computer whose own folder is `racine`, and its installation of `programme` and `donnees`.
    QStringList environnementDans(const QString& racine) const;
    bool installeDans(const QString& racine, const QString& programme, const QString& donnees);
    // The folder of what is prepared for this build of the program, today.
    QString dossierPrepare() const;
    // The data folder as the installation leaves it; empty on a failure.
    QString installationPreparee();
    // The company of a first start: its data folder "donnees" and the computer "poste1"; empty
    // on a failure (recorded).
    QString societePreparee();
    bool prepareSociete(const QString& dossier);
    // The prepared company put in place of the journey's data folder and first computer.
    bool prendSocietePreparee();

    bool m_demarre = false;
};

} // namespace parcours
