#pragma once
// The screen the business logic asks (core/servicesecran.h), on the forms run time: boxes go
// through the forms message presenter (the message window in the program, the test driver's
// script in the tests of windows), the pointer is the run time's, and the windows the logic
// opens are the ones registered here by name, opened through the window chain. The program
// installs it at start (installeEcranFenetres), before anything may show a box; each windows
// library registers the windows the logic opens (e.g. dialogs::enregistreFenetres).

#include "core/servicesecran.h"

#include <functional>

namespace core {

class EcranFenetres : public ServicesEcran
{
public:
    int MontreMessage(const BoiteMessage& boite) override;
    void MessageDeSecours(const QString& titre, const QString& texte) override;
    int PointeurSouris() override;
    void PointeurSouris(int pointeur) override;
    void Bip() override;
    void DoEvents() override;
    void RafraichitFenetreActive() override;
    bool OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode) override;
    void AttendFermeture(const QString& nomFenetre) override;
    void DechargeFenetre(const QString& nomFenetre) override;
    QStringList LegendesFenetres() override;
    QString LegendePrincipale() override;
    void LegendePrincipale(const QString& legende) override;
    void IconeProgramme(const QString& dossierProgramme, const QString& nomProgramme) override;
    void FichierAide(const QString& fichier) override;
    bool OuvreFichierBureau(const QString& fichierLocal) override;
    bool OuvreAdresse(const QString& adresse) override;
    QString ChoixDossier(const QString& titre) override;
};

// Installs the windows' screen for the whole process (and points the control library's drive
// numbers at the program's drives, and the help at the book beside the program); calling it
// again changes nothing.
void installeEcranFenetres();

// Opens the window that shows `logique` (the logic's object, of the class registered for that
// name) and binds it; the same contract as ServicesEcran::OuvreFenetre.
using OuvreurFenetre = std::function<bool(LogiqueFenetre& logique, ModeOuverture mode)>;
// Registers (or replaces) the opener of a window name, compared without regard to case, in the
// one registry of windows (core/registrefenetres.h), beside its opener by arguments if it has one.
void enregistreFenetre(const QString& nom, OuvreurFenetre ouvreur);

} // namespace core
