#pragma once
// The journeys' fixture: a fresh data folder and fresh computers, prepared by the program's own
// installation exactly as ./run prepares them, and workstations started as ./run starts the
// program. Stored data are read after the fact with the jetsql tool.

#include <QDir>
#include <QTemporaryDir>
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
    bool installe(const QString& ordinateur);
    // The program started on that computer, as ./run starts it.
    std::unique_ptr<Poste> demarre(const QString& ordinateur = QStringLiteral("poste1"));

    // Rows of a statement on a database of the data folder ("SOC01/Vurezo.mdb"), each row's cells
    // tab-separated, the column names left out.
    QStringList lignes(const QString& base, const QString& sql) const;

    // The picture of a window, for the notes, in docs/images/parcours/, when VZ_IMAGES is set.
    void photographie(Poste& poste, const QString& fenetre, const QString& nom);

    std::unique_ptr<QTemporaryDir> m_temp, m_impression;
    QString m_programme, m_donnees;
};

} // namespace parcours
