#pragma once
// The server module (ModPrincipalServeur): what the automation server Velnor has in place of the
// program's start-up and main window. The library's entry, the server's own company opening, the
// six shared table recordsets of the record objects, and the factory of record objects by kind.
//
// This state is the server's own: Velnor carries its own copy of the business code, so these
// globals, core::programme() and core::dossier() are not the client program's.

#include "platform/dao/dao.h"
#include "server/objetautomation.h"

#include <QString>
#include <functional>
#include <memory>

namespace server {

struct EtatServeur
{
    // The shared recordsets, each Nothing while closed.
    dao::Recordset PlanCp, PlanAna, PlanTiers, Journaux, JournauxEtebac, PosteAna;
    // The company's connection they were opened on.
    std::weak_ptr<dao::detail::BaseImpl> BaseTables;
    // This process already holds its workstation letter in the task registry.
    bool TachesInitialisees = false;
    // One-letter family of the client program; "C" is the accounting program itself.
    QString FamilleClient;
    // The company's edition-parameter database.
    QString BaseParametres;
    // Fiscal year and decimals of the open company.
    vb::Variant DateDebutN, DateFinN;
    qint16 NbDecimalesDossier = 2;
    // Project objects alive in this process.
    int projetsVivants = 0;
};
EtatServeur& etat();

// The caption of the boxes of the record objects while they save a record.
inline const QString kTitreMaj = QStringLiteral("Mise à jour");
void reinitialiseServeur();

// The library's entry: company codes of 8 characters, the code runs as the automation server.
void InitialiseBibliotheque();

// Message boxes may be shown while the server runs under automation.
bool AffichageServeur();
void AffichageServeur(bool afficher);

// The server's company opening, for core::dossier().CodeDossier in the data folder: the program's
// own opening, whose login checks the user and password given (the same hashes) instead of asking.
// Sets EtatDossier: 0 opened, 1 the opening failed or the user was refused, 2 failed and the user
// chose to go on.
void OuvreSte(bool connexion, const QString& utilisateur, const QString& motDePasse);

// Opens each shared recordset that is not open; a failure raises to the caller.
void OuvreTablesServeur();
// Closes the six shared recordsets, silently.
void FermeTablesGlobales();
// Closes the shared cursors when they were opened on a connection the company no longer uses.
void OublieTablesDUneAutreBase();
// Closes the company file the server's process has open: its databases, the shared recordsets and
// its code. The claims of the project objects stay theirs.
void FermeDossierServeur();

// The record objects by kind ("CLSCOMPTE", "CLSJOURNAL", "POSTEANA", case-sensitive); null for
// another kind, or while the kind's class is not installed.
using FabriqueObjet = std::function<std::shared_ptr<ObjetAutomation>()>;
void installeFabrique(const QString& type, FabriqueObjet fabrique);
std::shared_ptr<ObjetAutomation> ObjetServeurOLE(const QString& type);

} // namespace server
