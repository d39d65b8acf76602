#pragma once
// The reasons for changing a voucher that another program of the range transferred into the
// books, and the legal trail of such changes: the previous state of the voucher's header and of
// each changed or removed line is copied into EcrEntModif and EcrituresModif, with the reason the
// user gave, the date, the workstation and user, and the trail session.
//
// The history of reasons is kept in the company's Ste.ini, section "RAISONSMODIFECR", keys
// "RaisonsModifEcr0" (the most recent) to "RaisonsModifEcr9".

#include "core/servicesecran.h"
#include "entry/ecritures.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace entry {

class CellulesLigne;

inline const QString SectionRaisons = QStringLiteral("RAISONSMODIFECR");
inline const QString OrigineTransfert = QStringLiteral("Transfert comptable");
// The tags that head a trail reason.
inline const QString ActionModifLigne = QStringLiteral("[MODIF_LIGNE]");
inline const QString ActionSupprLigne = QStringLiteral("[SUPPR_LIGNE]");
inline const QString ActionSupprEntete = QStringLiteral("[SUPPR_ENTETE]");
inline const QString ActionModifEntete = QStringLiteral("[MODIF_ENTETE]");
constexpr int MaxRaisons = 10;

// The reasons of the history, most recent first.
QStringList RaisonsModifEcr(const QString& section = SectionRaisons);
// The history as the reason dialog's list shows it: "A;B;Autre raison", or "Pas de raison".
QString GetRaisonsModifEcr(const QString& section = SectionRaisons);
// Puts the reason at the head of the history: a reason already there is moved, not repeated;
// a new one pushes the tenth out. An empty reason changes nothing.
void SetRaisonsModifEcrFichiers(const QString& section, const QString& raison);

// Equal in Piece, Ligne, Date, Reference, Compte, Montant, devMontant, Sens, LibManu, Qte and
// Unite: a line whose currency amount alone changed is a changed line.
bool LignesIdentiques(const LigneEcriture& a, const LigneEcriture& b);

// The reason dialog "EcrRaisonModif", as the trail asks it; `raison` is what the user typed.
class DemandeRaison : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("EcrRaisonModif"); }
    QString raison;
};

// The entry window's trail copies and what it records with them. One per entry window.
class TraceModifications
{
public:
    EntetePiece entete; // the voucher as it was when the line was entered
    LigneEcriture ligne; // the line as it was when it was entered
    QString session; // the trail session (the entry session)
    QString raison; // the reason given in this session, headed by its tag
    QList<LigneEcriture> lignesPiece; // the stored lines of a voucher about to be deleted

    // The cursor enters a grid line whose account is not empty: the header copied, the stored
    // line read (a line not stored keeps the copy it had), then the grid's values taken.
    void PrendCopies(const EntetePiece& enteteFenetre, const CellulesLigne& cellules);
    // A new voucher: the copy's origin forgotten, the trail session that of the entry.
    void NouvellePiece(const QString& sessionSaisie);
    // The voucher's date moved for all its lines.
    void ChangeDate(const vb::Variant& date);
    // Before a voucher is deleted: its header and its stored lines become the copies.
    void PrendPiece(const EntetePiece& e);

    // After a line of a transferred voucher was written ("[MODIF_LIGNE]") or removed
    // ("[SUPPR_LIGNE]"): its previous state is recorded, the reason asked once per session.
    // False when an error stopped it (reported under "SRML").
    bool TraceModifLigne(const LigneEcriture& l, const QString& action);
    // After a transferred voucher was deleted ("[SUPPR_ENTETE]"): its header and the lines taken
    // by PrendPiece are recorded. False on error (reported under "SRMP").
    bool TraceModifPiece(const QString& action);
    // Before the header of a stored voucher is written: when the voucher is transferred and its
    // date, label, currency or note change, its stored header is recorded ("[MODIF_ENTETE]").
    bool TraceModifEntete(const EntetePiece& nouvelle);

    // One trail row per voucher (or voucher and line) and session, written by the session's first
    // change and kept as it is afterwards: it holds the state before that change.
    bool CopieEnteteModif(const EntetePiece& e);
    bool CopieLigneModif(const LigneEcriture& l);

private:
    struct Reprise;
    bool transferee(const EntetePiece& e) const;
    // Asks the reason unless the session already has a trail row for the voucher.
    void raisonSession(long piece, const QString& action);
};

} // namespace entry
