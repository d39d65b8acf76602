#pragma once
// The program entry: Main opens the resource package, reads the identity and the switches,
// records the program folder, installs or aligns the automation server, applies the optional
// single-instance guard, shows the splash window and hands over to the main window.

#include "core/environnement.h"

#include <QString>
#include <cstdint>

namespace shell {

// Start-up values of the entry.
struct EtatDemarrage
{
    // The program works with the accounting automation server (the link routines do nothing
    // while it is false).
    bool LienComptableActif = false;
    bool ModeSilencieux = false; // "/SILENT"
    bool EnregistrementServeur = false; // "/REGSERVEROLE"
    bool DemarrageDerSoc = false; // "/DERSOC"
    std::uint32_t MessageInstance = 0;
    bool SansMutex = false;
    bool MutexTenu = false;
};
EtatDemarrage& demarrage();

// What the entry asks of the system for the single-instance guard.
class ServicesInstance
{
public:
    virtual ~ServicesInstance() = default;
    // The identifier of a window message registered under that name (the same in every
    // program that registers it).
    virtual std::uint32_t RegisterWindowMessage(const QString& nom) = 0;
    // Creates the named mutex, owned by this process until it ends; false when another
    // process holds it or it cannot be created.
    virtual bool CreeMutexInstance(const QString& nom) = 0;
    // Sends the message to every top-level window of this user's programs.
    virtual void Diffuse(std::uint32_t message) = 0;
};

// The system's named mutex and broadcast messages between the processes of this user.
class ServicesInstanceSysteme : public ServicesInstance
{
public:
    std::uint32_t RegisterWindowMessage(const QString& nom) override;
    bool CreeMutexInstance(const QString& nom) override;
    void Diffuse(std::uint32_t message) override;
};

// What the entry hands over to the subsystems built around it. The defaults behave as the program
// does while these are not there: nothing to install, no splash, the minimal main window.
class EtapesDemarrage
{
public:
    virtual ~EtapesDemarrage() = default;
    // Writes the program folder as the default value of the maker's key.
    virtual void EnregistreCheminProduit(const QString& editeur, const QString& gamme);
    // Installs the automation server when needed (always when forced); true when it did.
    virtual bool InstalleServeurOLE(const QString& baseServeur, const QString& aliasProduit, bool force);
    // Aligns the product alias of a server without running its registration.
    virtual void EnregistreServeurOLE(const QString& baseServeur, const QString& aliasProduit);
    virtual void ActiveSplash() { }
    virtual void AfficheMenu() = 0;
};

enum class IssueDemarrage {
    Continue, // the main window is shown: the program lives as long as it does
    Fin, // the program ends now
};

// The command line is core::programme().LigneCommande.
IssueDemarrage Main(EtapesDemarrage& etapes, ServicesInstance& instance);

// What runs killed on the way (on this workstation or another) left in the data folder, settled
// once the workstation is logged in and before any company opens or the company list shows:
// restores completed or rolled back (each told once), temporary archives, rewrites of the shared
// files, reorganisation copies and legal archives' staging removed. A run still working elsewhere is left
// alone.
void RepriseTravauxInterrompus();

// Returns the message identifier when this instance may run, 0 when it must end.
std::uint32_t ControleInstanceUnique(const QString& identifiant, ServicesInstance& instance);

// "COMPANY_NAME", "APPLICATION_GAMME" and "APPLICATION_NAME" joined by "_", each "\" made "_".
QString IdentifiantInstance(const QString& editeur, const QString& gamme, const QString& application);

} // namespace shell
