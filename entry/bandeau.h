#pragma once
// The band of the entry window: the journal's vouchers of the period, as header rows and line rows
// by the band's display mode (header and lines, lines only, headers with their totals). Bandeau
// walks the vouchers the band may show, keeps the rows and moves them by the band's codes; the
// window draws each row it is told to (AffichageBandeau) and opens the current one. A voucher
// deleted meanwhile on another workstation is found out by its row's bookmark: its rows go and the
// band is filled again.
//
//     entry::Bandeau b(&affichage);
//     b.Configure("VE", debutPeriode, finPeriode, options.modeBandeau);
//     b.LignesVisibles(6);
//     b.Deplace(entry::deplacement::Fin);      // the last vouchers, the cursor on the last row
//     if (b.PositionneRangee(b.courante())) ... b.rangee(b.courante()).piece ...

#include "entry/ecritures.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace entry {

// The band's moves.
namespace deplacement {
    inline constexpr int Precedente = -1; // the row above (Up)
    inline constexpr int Suivante = -2; // the row below (Down)
    inline constexpr int PagePrecedente = -3; // PgUp
    inline constexpr int PageSuivante = -4; // PgDn
    inline constexpr int PremiereRangee = -5; // the first row shown (Ctrl+PgUp)
    inline constexpr int DerniereRangee = -6; // the last row shown (Ctrl+PgDn)
    inline constexpr int Redessine = -7; // filled again from its first row
    inline constexpr int Debut = -8; // the first voucher (Home)
    inline constexpr int Fin = -9; // the last vouchers (End; a new journal or month)
    inline constexpr int AllerA = -10; // a voucher by its number
} // namespace deplacement

// Row kinds.
inline constexpr QChar RangeeEntete = u'P';
inline constexpr QChar RangeeLigne = u'D';

// One row of the band, with the records it shows.
struct RangeeBandeau
{
    QChar genre = u' '; // RangeeEntete, RangeeLigne, or blank
    long piece = 0;
    QByteArray signetEntete, signetLigne;
    EntetePiece entete;
    LigneEcriture ligne;
    bool vide() const { return genre != RangeeEntete && genre != RangeeLigne; }
};

// A voucher's sort key in the band: its date "YYYYMMDD" and its number on 8 digits.
QString CleTri(const EntetePiece& e);

// What the band asks of its screen; nothing by default.
class AffichageBandeau
{
public:
    virtual ~AffichageBandeau() = default;
    virtual void DessineLigneBandeau(int rangee);
    // The band's rows changed as a whole (rows moved, emptied, filled).
    virtual void MontreBandeau();
    // PgDn on the last row of a band with room left: the grid takes the focus.
    virtual void FocusGrille();
};

class Bandeau
{
public:
    explicit Bandeau(AffichageBandeau* affichage = nullptr);
    ~Bandeau();
    Bandeau(const Bandeau&) = delete;
    Bandeau& operator=(const Bandeau&) = delete;

    // The journal, the period and the display mode (entry::bandeau::Normal, Simple, Etendu); the
    // band is emptied.
    void Configure(const QString& journal, const vb::Variant& debut, const vb::Variant& fin, int mode);
    // Criteria ANDed to the band's own (Jet SQL, values already quoted); "" shows every voucher.
    // The band is emptied.
    void Filtre(const QString& criteres);
    const QString& filtre() const { return m_filtre; }
    // The criterion the filtered set is walked with.
    QString Critere() const;
    void LignesVisibles(int nombre);
    int lignesVisibles() const { return static_cast<int>(m_rangees.size()); }
    int mode() const { return m_mode; }
    const QString& journal() const { return m_journal; }

    // DeplaceBandeau: one of the codes of `deplacement`, with the voucher number for AllerA.
    // False when the move found nothing to show (AllerA has said so).
    bool Deplace(int code, long piece = 0);

    // After a voucher was left (QuittePiece mode `modeSortie`): the band brought up to date around
    // it. True when the band was shown again because one of its rows has the voucher's date.
    bool ApresSortie(int modeSortie, const EntetePiece& piece, bool supprimee, bool ecrituresEcrites);

    // Whether the header set's current row belongs to the band: -1 yes, 1 pass it (a carry-forward
    // voucher with `sauter`), 0 stop.
    int EnteteSelectionnable(bool sauter = false);
    // The header set on the next (previous) voucher the band shows.
    bool EnteteSuivante();
    bool EntetePrecedente();
    // The sets on the records of row `rangee`; false for no row, a blank one or a voucher deleted
    // meanwhile (its rows then go and the band is filled again).
    bool PositionneRangee(int rangee);
    // No row.
    void Vide();
    // The sets closed; they open again at the next move.
    void Ferme();

    int courante() const { return m_courante; }
    void setCourante(int rangee);
    int derniere() const { return m_derniere; }
    const RangeeBandeau& rangee(int p) const;
    // The row clicked (-1 none) and the open request (Enter, or a press on a row).
    int cliquee = -1;
    bool demandeOuverture = false;

    dao::Recordset& entetes() { return m_entetes; }
    dao::Recordset& lignes() { return m_lignes; }

private:
    bool ouvre();
    bool enteteVoisine(bool suivante);
    void efface();
    bool premiereEntete();
    bool derniereEntete();
    bool premiereLigne(long piece);
    bool derniereLigne(long piece);
    RangeeBandeau lit(QChar genre);
    bool place(const RangeeBandeau& r);
    bool suivante(const RangeeBandeau& de, RangeeBandeau& r);
    bool precedente(const RangeeBandeau& de, RangeeBandeau& r);
    bool premiereDeLaPiece(RangeeBandeau& r);
    bool derniereDeLaPiece(RangeeBandeau& r);
    void remplit(const RangeeBandeau& depart);
    void remplitDepuisLaFin();
    void monte(const RangeeBandeau& r);
    void descend(const RangeeBandeau& r);
    void retire(long piece);
    void termine();
    bool allerA(long piece, bool message = true);
    void recule();
    void avance();
    void pageSuivante();
    void pagePrecedente();

    AffichageBandeau* m_affichage;
    AffichageBandeau m_sansAffichage;
    QString m_journal, m_filtre;
    vb::Variant m_debut, m_fin;
    int m_mode = 0;
    dao::Recordset m_entetes, m_lignes;
    QList<RangeeBandeau> m_rangees;
    int m_courante = 0;
    int m_derniere = -1;
};

// ---------------------------------------------------------------------------------------------
// The text of a band row's field

struct ContexteTexteBandeau
{
    int mode = 0;
    bool dateComplete = true; // dates as "dd/mm/yy", else the day only
    QString formatMontants; // the company's amount display format
    std::function<QString(const QString& compte)> libelleCompte;
};
// Alignment of a text: 0 left, 1 right.
QString TexteChamp(const QString& identifiant, const RangeeBandeau& r, const ContexteTexteBandeau& ctx, int& alignement);

// ---------------------------------------------------------------------------------------------
// The totals panels

namespace totaux {
    inline constexpr QChar Compte = u'C';
    inline constexpr QChar Piece = u'P';
    inline constexpr QChar Mois = u'M';
    inline constexpr QChar Journal = u'J';
} // namespace totaux

// The kind of totals the window opens on for a journal (preference "ESPAS").
QChar GenreTotaux(const QString& journal);
// The next kind ("&Totaux"): J, C, P, then M when a month is set, J; stored for the company and
// for `journal`, whose own value the window reads first.
QChar GenreTotauxSuivant(QChar genre, bool moisSaisi, const QString& journal = QString());

struct ContexteTotaux
{
    QString journal, nomJournal;
    QString mois; // "mm/yy", "" when the window works by date
    vb::Variant debut, fin; // the period
    QString compte, nomCompte; // the account of the line, "" without
    EntetePiece entete; // the voucher
    bool numeroPiece = false; // E33: the voucher's number in its title
};
struct TotauxAffiches
{
    QString titre;
    bool montants = true; // false: the amount panels stay empty
    vb::Currency debit, credit;
    vb::Currency solde() const { return vb::Currency::fromRaw(debit.raw() - credit.raw()); }
};
TotauxAffiches CalculeTotaux(QChar genre, const ContexteTotaux& ctx);
// An account's debit and credit over a period, from its lines.
void TotauxCompte(const QString& compte, const vb::Variant& debut, const vb::Variant& fin, vb::Currency& debit,
    vb::Currency& credit);
// The title cut to fit `largeurMaxi` (as `largeur` measures), ending with " ..." when cut.
QString TitreTotaux(const QString& titre, double largeurMaxi, const std::function<double(const QString&)>& largeur);

// ---------------------------------------------------------------------------------------------
// Opening a voucher of the band

struct RefusOuverture
{
    QString texte, titre;
    bool refuse() const { return !texte.isEmpty(); }
};
// The journal in bank reconciliation on another workstation (keys 50 and 51).
RefusOuverture RefusRapprochement(const QString& journal);
// A voucher in a VAT declaration.
RefusOuverture RefusDeclaration(const EntetePiece& entete);

// Reserves `piece` for this workstation under key 25: "" when it is now held (the voucher held
// before, `tenue`, is then released and `tenue` becomes `piece`), else the other workstation's
// message and nothing changed.
QString ReservePiece(long piece, long& tenue);

inline const QString TitreAllerA = QStringLiteral("Aller à");

} // namespace entry
