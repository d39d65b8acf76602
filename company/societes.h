#pragma once
// What opening a company involves, as far as the company list needs it: the list's neighbours
// (closing, opening, creation, deletion, end of program) behind one interface, and the option
// checks of the registry that guard a company in use. Which folders are companies is the screen
// services' (core::EntreesDossiers).

#include <QString>
#include <QStringList>
#include <QVariant>

namespace company {

// The checks of an option in the task registry. `conflits`: "X " (default) an exclusive option
// runs in the company; "-1" the company is open elsewhere. False after telling the holder.
bool VerifAccesPoste(int option, const QString& conflits = QStringLiteral("X "));
// Ends this workstation's use of the option.
void LibereOption(int option);
// The question when a company cannot be opened (its databases, or the link with the server).
QString QuestionEchecOuverture();

// What the company list asks of the rest of the program. The defaults are what this subsystem
// can do alone; the shell and the company creation replace them as they come.
class ServicesSociete
{
public:
    virtual ~ServicesSociete() = default;
    // Closes the open company's databases (core::base()); its code stays. Nothing but the mouse
    // pointer while no company is open.
    virtual void FermeDossier();
    // Opens the company CodeDossier: its Vurezo.mdb becomes core::base().DbDossier and its
    // PrmEdt.mdb core::base().DbParam. Sets EtatDossier (0 opened, 1 failed, 2 failed and the
    // user chose to go on, the databases that could be opened staying open).
    virtual void OuvreSte(
        bool connexion = false, bool sansFiche = false, const QVariant& resultatConnexion = {});
    // Creates a folder under a provisional code and sets CodeDossier; false when it failed.
    virtual bool DossierNouveau() { return false; }
    // Deletes a company; true when it is gone.
    virtual bool DossierEffacer(const QString& code)
    {
        (void)code;
        return false;
    }
    virtual bool SuppressionDossierPermise(const QString& code)
    {
        (void)code;
        return true;
    }
    // Opens the general information window of the new company and waits until it closes.
    virtual void OuvreRensGen() { }
    virtual void VideDroits() { }
    virtual void QuitteApplication() { }
    // Upgrades and loads the company just opened.
    virtual void TraitementChargement() { }
    virtual void RafraichitCalendrier() { }
    virtual bool VerifAccesPoste(int option, const QString& conflits = QStringLiteral("X "))
    {
        return company::VerifAccesPoste(option, conflits);
    }
    virtual void LibereOption(int option) { company::LibereOption(option); }
};
ServicesSociete& servicesSociete();
// nullptr goes back to the defaults; the caller keeps ownership.
void installeServicesSociete(ServicesSociete* services);

} // namespace company
