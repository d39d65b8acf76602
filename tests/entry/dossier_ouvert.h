#pragma once
// The company SOC1 of a data folder as the program has it open for the entry's tests and their
// helper programs: fiscal years 2007 (N) and 2008 (N+1), books in euro, its database connected.

#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/win/machine.h"

#include <QString>

namespace vztest {

// `donneesWindows`: the data folder in Windows form, with its "\"; `base`: the company database.
inline void ouvreDossierExercices(const QString& donneesWindows, const QString& base)
{
    core::DossierOuvert& d = core::dossier();
    d.RepDossier = donneesWindows + QStringLiteral("SOC1\\");
    d.FichierIniSte = d.RepDossier + QStringLiteral("Ste.ini");
    d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
    d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
    d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
    d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
    d.DateDebutExercices = d.DateDebutN;
    d.DateFinExercices = d.DateFinN1;
    d.MonnaieDossier = QStringLiteral("E");
    core::base().DbDossier = dao::DBEngine().OpenDatabase(base);
}

// A helper program's workstation: the test's machine root and data folder (Windows form, with its
// "\\"), company SOC1 open as above.
inline void ouvrePosteAide(const QString& racine, const QString& donneesWindows)
{
    win::definitRacineMachine(racine);
    core::programme().RepDonnees = donneesWindows;
    core::programme().FichierIni = donneesWindows + QStringLiteral("VUREZO.ini");
    core::programme().LgCodeDossier = 8;
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    ouvreDossierExercices(donneesWindows, donneesWindows + QStringLiteral("SOC1\\Vurezo.mdb"));
}

} // namespace vztest
