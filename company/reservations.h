#pragma once
// Claims between workstations on top of the task registry: record reservations ("14=401000":
// option 14 edits account 401000), exclusive options ("X 4": a company is being created) and
// waits for a task that must not run twice at once. Each is registered in the same step as its
// check and released by the window that took it.

#include <QList>
#include <QString>
#include <QStringList>

namespace company {

// What the descriptions need of the databases: the name of a task by option code. The default
// reads field "Libelle" of table "SysGroupe" (field "Code") of the data folder's master database
// VUREZO.mdb; "" when the file, the table or the code is missing.
class ServicesReservations
{
public:
    virtual ~ServicesReservations() = default;
    virtual QString NomTache(const QString& codeOption);
};
ServicesReservations& servicesReservations();
// nullptr goes back to the default; the caller keeps ownership.
void installeServicesReservations(ServicesReservations* services);

// While set, the option checks and the reservations let everything through.
struct ControleDroits
{
    bool SansControleDroits = false;
};
ControleDroits& controleDroits();

// The holder of a conflicting entry, in the message-box language ("@" breaks lines). With
// `parPoste`, the text of a refused reservation ("Travail en cours (...)@par le poste '...'").
QString DescriptionTache(const QString& entree, bool parPoste = false);

// "" when the record is now reserved by this workstation, else the warning to show.
// `relatives`: further options whose reservation of the same record conflicts ("{83": any record
// of option 83). With `sansCle`, only those count.
QString VerrouEnregistrement(
    int option, const QString& valeur, const QStringList& relatives = {}, bool sansCle = false);
// Reserves the record, waiting in the wait window while another holds it; false when the user
// gave up.
bool VerrouEnregistrementAttente(
    int option, const QString& valeur, const QString& legende, const QStringList& relatives = {});
// Several records of one option reserved in one pass over the registry; each that another holds
// is then waited for as above, under its own legend, until the user gives one up (those after it
// are then not waited for). For each record, whether it is now reserved.
QList<bool> VerrouEnregistrementsAttente(
    int option, const QStringList& valeurs, const QStringList& legendes, const QStringList& relatives = {});
// Takes "X " and the option when nobody uses the company; otherwise says who does. With
// `autresPostes`, only other workstations count (this one may have the company open).
bool VerifSocieteLibre(int option, bool autresPostes = false);
// The same without a word: "" when taken, else the registry entry of who uses the company.
QString ReserveSocieteLibre(int option, bool autresPostes = false);
void LibereOptionExclusive(int option);
// Registers the task, waiting in the wait window while a conflicting entry exists; false when
// the user gave up or `delaiMaxi` seconds (0: no limit) passed. A window to repaint after the
// wait is the caller's.
bool AttendFinTache(const QString& tache, const QString& conflits, const QString& legende, double delaiMaxi = 0);

} // namespace company
