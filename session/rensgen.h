#pragma once
// The general information of a company: the one row of DefSte (name and address, identifiers, the
// two open fiscal years, the currency of the books, the decimals, the journal of miscellaneous
// operations, the link to a file of the financial module) as the window "Renseignements
// généraux" edits it, and ChargeDefSte, which writes the first row of a new company and loads the
// row's settings into the program's state. What the window decides is RenseignementsGeneraux;
// the fiscal-year and currency rules it applies when a field is left are company/reglesexercices.h.
//
// The euro's rate is the legal one: the field "Cours de l'Euro" shows 6,55957 and the currency
// table is always written with it, whatever was typed, so that the stored rate is the one every
// conversion uses.

#include "platform/vb/variant.h"

#include <QDate>
#include <QString>
#include <optional>

namespace dao {
class Database;
}

namespace session {

// The row of DefSte, as the window shows it.
struct FicheSociete
{
    QString nom, adresse, suite, cpVille;
    QString telephone, fax, telMobile, internet, siteInternet;
    QString siret, ape, nii;
    QString regFiscal = QStringLiteral("N"); // "N" Réel Normal, "S" Réel Simplifié
    vb::Variant datDebN, datFinN, datDebN1, datFinN1; // Null when empty
    vb::Variant regulGestion; // date of the last computation of the result
    int exerEnCours = 0; // 0 year N, 1 year N+1, 2 both
    int nbreDec = 2;
    QString journalOD;
    QString monnaie = QStringLiteral("E");
    QString dossierF;
    bool financier = false;
    bool flEnc = false;
    QString note;
};

// The name of the journal of miscellaneous operations ChargeDefSte creates when missing.
inline const QString NomJournalOD = QStringLiteral("Opérations diverses");
// The OD journal when DefSte names none (a company made before the standard journals).
inline const QString JournalODParDefaut = QStringLiteral("90");
// The OD journal of the standard journals a new company starts with: the first row of DefSte
// names it when the company holds it.
inline const QString JournalODStandard = QStringLiteral("OD");

// What the general information needs of the journal record objects: whether a journal of a type
// exists, its creation, the latest closed month over the journals. The default goes through the
// automation server's journal object when the link is made, else through table Journaux.
class ServicesJournauxSociete
{
public:
    virtual ~ServicesJournauxSociete() = default;
    // `type` "" for any type.
    virtual bool JournalExiste(const QString& code, const QString& type = QString());
    virtual bool CreeJournal(const QString& code, const QString& nom, const QString& type);
    // A day of the latest month closed by a journal; nothing when none is closed.
    virtual std::optional<QDate> DernierMoisCloture();
};
ServicesJournauxSociete& servicesJournauxSociete();
void installeServicesJournauxSociete(ServicesJournauxSociete* services); // nullptr: the default

// The row of DefSte of the open company; nothing when the table holds none.
std::optional<FicheSociete> LitFicheSociete(dao::Database& db);

// Writes the first row of a company whose DefSte is empty, loads the row into the program's state
// (name, fiscal years, OD journal, currency, VAT on encashments, decimals and the amount masks
// of core/formats.h, financial file) and makes the OD journal exist.
void ChargeDefSte();

// What ChargeDefSte keeps beside core::dossier().
struct EtatSociete
{
    QString JournalOD;
    bool FlEnc = false;
};
EtatSociete& etatSociete();

// "mm/yy" of a date, "" for Null; and the first day of an "mm/yy" text (two-digit years windowed).
QString MoisAnnee(const vb::Variant& date);
vb::Variant PremierJourMois(const QString& moisAnnee);

// The tax regime's letter: "S" simplified, "N" normal (anything else).
QString LettreRegime(const QString& regime);
// A change of tax regime: the rubric sets "BILAN" and "RESCOMPT" in place are kept under the old
// regime's letter ("BILANN"...), and those kept under the new one's take their place.
void EchangeRubriquesRegime(const QString& ancien, const QString& nouveau);

// What the general-information window decides.
class RenseignementsGeneraux
{
public:
    // What the loading found beside the row.
    struct Chargement
    {
        FicheSociete fiche;
        bool reportsPresents = false; // carried-forward vouchers exist
        std::optional<QDate> dmin, dmax; // first and last voucher dates
        std::optional<QDate> dernierMoisCloture;
        QString debutN, debutN1; // the start months loaded ("mm/yy")
    };
    // Reads DefSte (ChargeDefSte first writes it when empty) and the vouchers' dates.
    Chargement charge();

    // What a validation asks before anything is written.
    enum class Copie { Aucune, Standard, AutreSociete };
    struct Verification
    {
        bool accepte = false;
        enum class Focus { Aucun, Nom, DossierFinancier } focus = Focus::Aucun;
        Copie copie = Copie::Aucune;
        bool controleLivres = false; // the totals are reorganised after the change of dates
    };
    // VerifieSaisieRensGen: `code` the company code (field 0), `debutN`/`debutN1` the start months
    // typed, `dossierFActif` the financial file field is enabled.
    Verification verifie(const FicheSociete& fiche, bool creation, const QString& code, const QString& debutN,
        const QString& debutN1, bool dossierFActif, const Chargement& charge) const;

    // Writes the row in the window's order, the euro and franc rows of the currency table at the
    // legal rate, the fiscal years in step, the new name where the company's name is kept, then
    // reloads the settings. `exerciceN`, `exerciceN1` are the period boxes.
    void enregistre(FicheSociete fiche, const QString& debutN, const QString& finN, const QString& debutN1,
        const QString& finN1, bool exerciceN, bool exerciceN1);

    // ExerEnCours of the period boxes: N alone or none 0, N+1 alone 1, both 2.
    static int ExerciceEnCours(bool exerciceN, bool exerciceN1);
};

// The messages of the general information.
namespace rensgen {
    inline const QString TitreFenetre = QStringLiteral("Renseignements généraux");
    inline const QString OptionJournal = QStringLiteral("Renseignement généraux ");
    inline const QString TexteCoursEuro = QStringLiteral("6,55957");
} // namespace rensgen

} // namespace session
