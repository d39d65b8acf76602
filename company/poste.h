#pragma once
// The workstation: its computer identifier (first line of VUREZO.dat in the system folder, else
// the "/UT:" switch), its two-digit number from section "Réseau" of VUREZO.ini, its letter in
// the task registry and its 20-byte record in LOGUTIL.DAT, by which the others say who holds a
// task.
//
// At start: InitTache (letter), ConnectePoste(false) (number), then ConnectePoste() (login).
// At the end: EffaceLogUtil, then LiberePoste.

#include <QString>

namespace company {

// What the login needs of the windows and of the shell. The defaults open the identification
// window and do nothing for the icon bar and the background picture.
class ServicesPoste
{
public:
    virtual ~ServicesPoste() = default;
    // The identification window; true when an identifier was validated.
    virtual bool InitUtil();
    // The main window's icon bar, loaded again for this workstation.
    virtual void ChargeBarreIcones() { }
    // The background picture of a new workstation number.
    virtual void InitImageFond(const QString& numero) { (void)numero; }
};
ServicesPoste& servicesPoste();
// nullptr goes back to the defaults; the caller keeps ownership.
void installeServicesPoste(ServicesPoste* services);

bool LitIdentifiant(QString& identifiant);
void EcritIdentifiant(const QString& identifiant);
QString IdentifiantOrdinateur();

QString NumeroPosteIdentifiant(const QString& identifiant);
QString PremierNumeroLibre();

bool InitTache(int n = 60);
// The letter taken as the main window loads, before the number and the login: false when the
// program must not start (every slot is held, told here; or the task file cannot be used,
// told by the registry).
bool PrendLettrePoste();
bool EnregistrePoste(const QString& identifiant);
bool ConnectePoste(bool connecte = true);

QString LitLogUtil(const QString& lettre);
bool IdentifiantConnecte(const QString& identifiant);
void EffaceLogUtil();
void LiberePoste();

// This workstation's letter ("" before InitTache).
QString LettrePoste();

// The message of a second running workstation with the same identifier.
QString MessageIdentifiantUtilise(const QString& identifiant);

// A name the automation server registers a client's connection under (a five-character prefix
// ending in "_": "COMP_" and the computer identifier for this program), not a computer's.
bool NomDeConnexion(const QString& nom);

} // namespace company
