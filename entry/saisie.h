#pragma once
// What the voucher entry window (frmEcri) decides about its header: whether a given voucher may
// be opened, the journal it loads, the month it is set on and the period that month gives, the
// voucher it prepares and the reference it proposes. The window binds its fields to this class
// and shows the refusals it returns; the record objects show their own messages.
//
//     entry::SaisieEcritures s;
//     const QString refus = s.ControleJournal(code);   // "" or the text for MsgErreurSaisie
//     if (refus.isEmpty() && s.ChargeJournal(code)) ... s.etat().reference ...

#include "entry/ecritures.h"
#include "entry/options.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace server {
class ClsJournal;
}

namespace entry {

// Numbering modes of a journal (first letter of its vNumauto).
inline const QString NumerotationManuelle = QStringLiteral("M");

// The state of one entry window: what it keeps between its events.
struct EtatSaisie
{
    // The voucher being entered (Piece 0 while it has no number) and the header-changed mark.
    EntetePiece entete;
    bool enteteModifiee = false;

    // The loaded journal and what it gives.
    QString journal;
    QString nomJournal;
    QString typeJournal;
    QString numerotation; // "A", "S" or "M"
    QString derniereReference;
    QString reference; // proposed for the current voucher
    vb::Variant premiereDate; // first enterable date
    bool journalCloture = false; // the journal has a closed month
    QString compteTresorerie;
    QString compteAttente;
    QString racines;
    QStringList comptesRaccourcis; // the journal's vCmpt 1 to 9 that are set, packed: Ctrl+n takes the n-th
    QString legende = QStringLiteral("Saisie des écritures");
    QStringList moisSaisissables; // "Tous", then "mmmm yyyy"

    // The period.
    QString moisMemorise;
    vb::Variant debutPeriode, finPeriode;

    // The journal's entry options.
    OptionsSaisie options;
    bool enteteEtendue() const { return options.active(option::EENT); }
    bool releveBancaire() const { return typeJournal == QLatin1String("T") && options.active(option::E35); }

    bool libelleModifie = false;
    bool pieceUnique = false; // opened on one given voucher
    long numeroUnique = 0; // the entry to position on in that mode
    QString session; // entry session, renewed at each new voucher
    QString codeModele;
    QString appelant; // name of the caller form
    bool fermetureDemandee = false;
    bool ecrituresEcrites = false;
    bool enteteAEcrire = false; // the header waits for the first line

    void reinitialise()
    {
        *this = EtatSaisie();
        InitEntetePiece(entete);
    }
    // Texts of the header record.
    QString journalPiece() const;
    QString devisePiece() const;
    QString libPiece() const;
};

class SaisieEcritures
{
public:
    SaisieEcritures();
    ~SaisieEcritures();
    SaisieEcritures(const SaisieEcritures&) = delete;
    SaisieEcritures& operator=(const SaisieEcritures&) = delete;

    EtatSaisie& etat() { return m_etat; }
    const EtatSaisie& etat() const { return m_etat; }

    // Why voucher `piece` cannot be opened for change ("" when it can, or when it does not exist):
    // validated, carry-forward, or declared for VAT. Shown under TitreEcriture.
    static QString RefusPiece(long piece);
    // Reads voucher `piece` into the current header and enters single-voucher mode; false when
    // it does not exist.
    bool OuvrePiece(long piece, long numero);
    // Reads voucher `piece` into the current header; false when it does not exist.
    bool LitEntete(long piece);

    // The header's first values when no voucher is given: today within the open fiscal years,
    // the company's currency, no journal.
    void InitialiseEntete();
    static vb::Variant DateInitiale();

    // The journal field left: "" when the code may be loaded, else the refusal.
    static QString ControleJournal(const QString& code);
    // Loads the journal (its own messages when refused); false leaves the state as it was.
    bool ChargeJournal(QString code);
    // The journal already loaded checked again, its shortcut accounts rebuilt.
    bool VerifieJournal(QString code);

    // The month field left ("mm/yy" or ""): "" when accepted, else the refusal.
    QString ControleMois(const QString& mois) const;
    // Whether the month differs from the one the period was set up for.
    bool MoisChange(const QString& mois) const { return mois != m_etat.moisMemorise; }
    // Sets up the period of a month ("" the whole open period) and remembers it.
    void BornesDates(const QString& mois);
    // What the day or date field shows: the day in a month, else the date "dd/mm/yy".
    QString TexteDate() const;
    // The day or date field left: the voucher's new date (a day of the month set up, or a full
    // date), "" when accepted, else the refusal (shown under TitreDate).
    QString ControleDate(const QString& texte, vb::Variant& date) const;
    // "Tous", then each month of the open fiscal years from the first enterable one.
    QStringList MoisSaisissables() const;
    // The month of a list row as "mm/yy" ("" for "Tous").
    static QString MoisDeLigne(const QString& ligne);

    // Prepares a new voucher: the reference proposed from the journal's last one (modes "A" and
    // "S"), the header reset keeping its date, currency and state, a new entry session.
    void NouvellePiece();

    // What the journal field gives for the caption of a treasury journal.
    QString LegendeTresorerie(const QString& compte, const QString& nom, double solde) const;

private:
    bool lisJournal(server::ClsJournal& j);
    void creeCompteManquant(const QString& compte, const QString& nom);

    EtatSaisie m_etat;
};

inline const QString TitreEcriture = QStringLiteral("Ecriture");
inline const QString TitreDate = QStringLiteral("Date");

} // namespace entry
