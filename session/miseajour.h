#pragma once
// The company loading, run each time a company has just been opened: the company's database
// and edition settings are brought up to the installed program's level one dated step after
// the other, then what the main window needs of the company is loaded (fiscal years, menus,
// checks and offers).
//
// The levels are the lines "Version Soc Appli" (database contents) and "Version Prm Appli"
// (edition settings) of the company's Ste.Dat. Each step runs in its own transaction and, once
// committed, writes the level it brought the company to; a step that fails is rolled back, the
// user is told, and the company stays at the level of the last step that completed, closed to
// work (EtatDossier 1) until the next opening tries again.

#include <QString>
#include <functional>

namespace session {

inline const QString LibelleVersionSoc = QStringLiteral("Version Soc Appli");
inline const QString LibelleVersionPrm = QStringLiteral("Version Prm Appli");

// What the menus show after the loading.
struct MenusChargement
{
    bool tva = false; // Extra(3), "TVAV5" of VUREZO.ini
    bool arreteEuro = false; // Clot(1), a company keeping francs
    int edifact = 0; // 0 none, 1 "Export &EDIFICAS", 2 the two EDIFACT exports
};

// Process-wide values the loading sets.
struct EtatChargement
{
    bool EdifactV2 = false;
    int CbSeuil = 20;
};
EtatChargement& etatChargement();

// What the loading needs of the main window and of the subsystems not built here; the defaults
// do what the program can do without them.
class ServicesChargement
{
public:
    virtual ~ServicesChargement() = default;
    virtual void MenusReduits() { }
    virtual void AppliqueMenus(const MenusChargement& menus) { (void)menus; }
    // The closing menu's "&Arrêté intermédiaire (Euro)", offered while the books are not in euro.
    virtual void MontreArreteEuro(bool visible) { (void)visible; }
    // The menus and icon bar follow the rights.
    virtual void MajBarreIcones() { }
    // The reorganisation of the company's files (data maintenance); false when it cannot run.
    virtual bool Reorganisation();
    // The links of the company (record classes' recordsets, financial module, automation server)
    // released before the reorganisation, and made again after it.
    virtual void LibereLiens() { }
    virtual void RetablitLiens() { }
    // The VAT subsystem's opening service.
    virtual void ServiceOuvertureTVA() { }
    // The calendar's alarms of the day, the due subscription entries.
    virtual void AfficheAlarmes() { }
    virtual void AfficheAbonnements() { }
    // The tool-tip window switched off ("INFOB" = "N").
    virtual void DesactiveBulles() { }
    // The financial module's deletions a voucher deletion committed in the books still owed when
    // the program stopped, played before the company is worked on.
    virtual void RepriseFinancier() { }
};
ServicesChargement& servicesChargement();
void installeServicesChargement(ServicesChargement* services);

// The VAT subsystem's upkeep of the company's VAT tables, run where the loading calls
// ServiceOuvertureTVA, once the upgrade is done; the VAT subsystem registers it at start (none:
// nothing is brought up).
using OuvertureTVA = std::function<void()>;
void installeOuvertureTVA(OuvertureTVA ouverture);

// The reorganisation forced by the upgrade of a company whose structure is older than the
// program's, which the maintenance windows register at start (none: "not available"); true when
// it ended without interruption.
using ReorganisationForcee = std::function<bool()>;
void installeReorganisationForcee(ReorganisationForcee reorganisation);

// The chart's older VAT kinds recoded to the digits ('0' to '1', 'I' to '2', 'A' to '3', 'E' to
// '4', in that order, so an old '0' never meets a new code): the "60000" step runs it, and so
// does the VAT subsystem (vat/entretien.h). An error reaches the caller.
void ConvertitTypesTVA();

// The one-time check of the VAT-on-encashment register at loading, which the VAT subsystem
// registers at start (none: nothing is checked).
using VerificationRegistre = std::function<bool()>;
void installeVerificationRegistre(VerificationRegistre verification);

// The menus the company's settings show, applied again after a change of them (the company now
// kept in euros no longer offers the intermediate closing).
void AppliqueMenusDossier();

// A step of the upgrade, for the tests that make one fail.
using EchecEtape = std::function<void(const QString& etape)>;
void installeEchecEtape(EchecEtape echec);

// The whole loading of the company just opened (core::dossier().CodeDossier).
void TraitementChargement();

// The upgrade alone: true when every step due completed (or none was due).
bool MiseAJourSociete(bool structureAncienne);

// The header-date repair of the treasury vouchers: a header dated before its first line, or
// without a date, takes the date of its first line. The number of vouchers repaired.
int CorrigeDatesPieces();

} // namespace session
