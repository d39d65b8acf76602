/*
 * Deletes the draft or simulation vouchers of one journal and period, or switches them between the
 * two states. LanceSimubrou asks the question, writes the user journal, then calls PurgePieces or
 * BasculePieces with the state given by the face. Both take their list from candidates, then
 * handle one voucher at a time: reserve it, act, release it. In a purge, decide reads the
 * voucher's lines between the reservation and the deletion, and can end the whole run. A voucher
 * that cannot be reserved is skipped, and the count returned covers only the vouchers really
 * changed.
 */
#include "deferred/purge.h"

#include "company/reservations.h"
#include "company/transaction.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/acces.h"
#include "session/societe.h"

#include <QList>

namespace deferred {

namespace {

    const QString kTransfert = QStringLiteral("Transfert comptable");

    // What the runs need of a voucher: the number is the key for reserving, reading and changing
    // it, while the date only serves the status text.
    struct Piece
    {
        long numero = 0;
        vb::Variant date;
    };

    // The candidate vouchers, in the order of the index JournalDatePiece; an empty VAT
    // declaration is Null or "" alike.
    QList<Piece> candidates(int etat, const SelectionPieces& s)
    {
        Requete r;
        vb::Variant du = core::DateSiecle(s.du), au = core::DateSiecle(s.au);
        // Bounds given in the wrong order are swapped, so 31/03 to 01/03 selects the same vouchers
        // as 01/03 to 31/03. With a single bound there is nothing to compare and the period stays
        // open on the other side.
        if (!core::EstVide(du) && !core::EstVide(au) && vb::CDbl(du) > vb::CDbl(au)) std::swap(du, au);
        QString corps = QStringLiteral("SELECT Piece, [Date] FROM EcrEnt WHERE Journal = ") + r.texte(s.journal.trimmed())
            + QStringLiteral(" AND Etat = ") + r.valeur(vb::Variant(etat));
        if (!core::EstVide(du)) corps += QStringLiteral(" AND [Date] >= ") + r.valeur(du);
        if (!core::EstVide(au)) corps += QStringLiteral(" AND [Date] <= ") + r.valeur(au);
        // In SQL a comparison with NULL is not true, so a voucher without an origin would be lost
        // if only the <> test were there; hence the IS NULL beside it. All transferred vouchers
        // are left out here, whereas the reimputations leave out only those with a legal number.
        corps += QStringLiteral(" AND (OrigineCreation IS NULL OR OrigineCreation <> ") + r.texte(kTransfert)
            + QStringLiteral(") AND (DeclarationTVA IS NULL OR DeclarationTVA = ") + r.texte(QString())
            + QStringLiteral(") ORDER BY Journal, [Date], Piece");
        QList<Piece> pieces;
        // The whole list is read and the recordset closed before the first voucher is touched, so
        // deleting or switching does not disturb the reading.
        dao::Recordset rs = r.ouvre(corps, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            pieces.append({ static_cast<long>(vb::CLng(rs(QStringLiteral("Piece")).Value())), rs(QStringLiteral("Date")).Value() });
            rs.MoveNext();
        }
        rs.Close();
        return pieces;
    }

    // Reserves the voucher against the other workstations; false (told) when another holds it.
    bool reserve(long piece, const QString& journal)
    {
        // An empty text means the voucher is reserved. The reservation is taken under the deletion
        // option and names the editing option as the conflicting one; surPieceReservee in the
        // reimputations does the reverse, so the two treatments exclude each other on a voucher.
        const QString refus = company::VerrouEnregistrement(
            entry::OptionPieceSupprimee, QString::number(piece), { QString::number(entry::OptionPieceEditee) });
        if (refus.isEmpty()) return true;
        core::MsgBoite(QStringLiteral("!#La pièce ") + QString::number(piece) + QStringLiteral(" (journal ") + journal
            + QStringLiteral(") est indisponible. Veuillez la libérer afin de terminer le traitement."));
        return false;
    }

    // Must use the same option and the same text of the number as reserve, or the reservation
    // would not be found again.
    void libere(long piece)
    {
        session::LibereOptionContexte(entry::OptionPieceSupprimee, QString::number(piece));
    }

    // Garder spares this voucher and the run goes on; Quitter spares it and ends the run.
    enum class Decision { Supprimer, Garder, Quitter };

    // Whether the voucher's lines let it go: a lettered, pointed, scheduled or analytic line needs
    // its option, and is asked about when confirming.
    Decision decide(long piece, const OptionsPurge& o)
    {
        Requete r;
        dao::Recordset rs = r.ouvre(QStringLiteral("SELECT Numero, Reference, [Date], CarLett, CarRap, FlEch, FlAna, "
                                                   "(SELECT Count(*) FROM EcrAna WHERE EcrAna.NumEcr = Ecritures.Numero) "
                                                   "AS NbAna FROM Ecritures WHERE Piece = ")
                + r.valeur(vb::Variant(static_cast<int>(piece))) + QStringLiteral(" ORDER BY Ligne"),
            dao::dbOpenSnapshot);
        // Deletion is the starting answer, so a voucher without lines, or with bare lines only,
        // goes without a question. The loop stops at the first line that decides otherwise.
        Decision d = Decision::Supprimer;
        bool demande = o.confirmer;
        while (d == Decision::Supprimer && !rs.Eof()) {
            const bool lettree = !TexteRogne(rs(QStringLiteral("CarLett")).Value()).isEmpty();
            const bool pointee = !TexteRogne(rs(QStringLiteral("CarRap")).Value()).isEmpty();
            const bool echeance = core::ValNum(rs(QStringLiteral("FlEch")).Value()) != 0;
            // A line counts as analytic by its flag or by the EcrAna rows that point to it, so
            // rows left under an unset flag still protect the voucher.
            const bool ana = core::ValNum(rs(QStringLiteral("FlAna")).Value()) != 0
                || core::ValNum(rs(QStringLiteral("NbAna")).Value()) != 0;
            // The options are tested before any question and on every line reached, even after the
            // user has agreed. With lettrees set and pointees not, a lettered first line may be
            // confirmed, yet a pointed second line still keeps the whole voucher.
            if ((lettree && !o.lettrees) || (pointee && !o.pointees) || (echeance && !o.echeancier)
                || (ana && !o.analytique)) {
                d = Decision::Garder;
            } else if (demande && (lettree || pointee || echeance || ana)) {
                // Only the consequences that apply to this line are listed in the question.
                QString suites;
                if (lettree) suites += QStringLiteral("de son lettrage,@");
                if (echeance) suites += QStringLiteral("de son échéancier,@");
                if (ana) suites += QStringLiteral("de son analytique,@");
                if (pointee) suites += QStringLiteral(" de son pointage bancaire,@");
                const int r2 = core::MsgBoite(QStringLiteral("?#L'annulation de l'écriture ")
                        + TexteRogne(rs(QStringLiteral("Reference")).Value()) + QStringLiteral(" du ")
                        + vb::Format(rs(QStringLiteral("Date")).Value(), QStringLiteral("dd/mm/yy"))
                        + QStringLiteral("@entraîne la suppression ") + suites
                        + QStringLiteral("@Confirmez-vous la suppression ?"),
                    QStringLiteral("Suppression"),
                    QStringLiteral("&Supprimer pièce;+-&Pièce suivante;&Quitter"));
                // Button 1 silences the question for the remaining lines of this voucher, 2 keeps
                // the voucher, 3 ends the purge.
                if (r2 == 1)
                    demande = false; // the whole voucher goes
                else
                    d = r2 == 3 ? Decision::Quitter : Decision::Garder;
            }
            rs.MoveNext();
        }
        rs.Close();
        return d;
    }

    // The plural text is glued to the number, so it must bring its own leading space.
    QString compte(int n, const QString& une, const QString& plusieurs)
    {
        if (n == 0) return QStringLiteral("Aucune écriture correspondant à la période sélectionnée n'a été trouvée.");
        if (n == 1) return une;
        return QString::number(n) + plusieurs;
    }

} // namespace

QString FaceSimubrou::legende() const
{
    if (purge()) return brouillard() ? QStringLiteral("Purge des écritures en brouillard") : QStringLiteral("Purge des écritures de simulation");
    return brouillard() ? QStringLiteral("Bascule des écritures en brouillard en simulation")
                        : QStringLiteral("Validation des écritures de simulation en brouillard");
}

int FaceSimubrou::aide() const
{
    if (purge()) return brouillard() ? 40 : 38;
    return brouillard() ? 37 : 36;
}

QString FaceSimubrou::question() const
{
    if (purge())
        return QStringLiteral("?#Confirmez-vous la procédure de suppression ")
            + (brouillard() ? QStringLiteral("@des écritures en brouillard") : QStringLiteral("@des écritures de simulation"))
            + QStringLiteral(" ?");
    return QStringLiteral("?#Confirmez-vous le passage des écritures ")
        + (brouillard() ? QStringLiteral("@de brouillard en écritures de simulation.")
                        : QStringLiteral("@de simulation en écritures de brouillard."));
}

QString ResultatPurge(int n)
{
    return compte(n, QStringLiteral("Une pièce supprimée."), QStringLiteral(" pièces supprimées."));
}

QString ResultatBascule(int n)
{
    return compte(n, QStringLiteral("Une pièce modifiée."), QStringLiteral(" pièces modifiées."));
}

// Returns the number of vouchers deleted. A database error is reported and ends the loop, but the
// vouchers deleted before it stay counted.
int PurgePieces(int etat, const SelectionPieces& s, const OptionsPurge& o)
{
    int n = 0;
    try {
        for (const Piece& p : candidates(etat, s)) {
            core::AfficheStatut(QStringLiteral("Suppression en cours - Journal ") + s.journal.trimmed()
                + QStringLiteral(" - Pièce ") + QString::number(p.numero) + QStringLiteral(" du ")
                + vb::Format(p.date, QStringLiteral("dd/mm/yy")));
            if (!reserve(p.numero, s.journal.trimmed())) continue;
            // The lines are read once the voucher is reserved, so that the decision rests on what
            // will be deleted.
            const Decision d = decide(p.numero, o);
            bool supprimee = false;
            if (d == Decision::Supprimer) supprimee = entry::SupprimePiecesSansQuestion({ p.numero });
            // Released whatever the decision was, and before the break below, so quitting does not
            // leave the last voucher reserved.
            libere(p.numero);
            if (supprimee) ++n;
            if (d == Decision::Quitter) break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Purge (BC)"));
    }
    core::AfficheStatut(QString());
    return n;
}

int BasculePieces(int etat, const SelectionPieces& s)
{
    int n = 0;
    // State 1 becomes 0 and state 0 becomes 1, matching etat() of the face.
    const int autre = etat == 1 ? 0 : 1;
    try {
        for (const Piece& p : candidates(etat, s)) {
            if (!reserve(p.numero, s.journal.trimmed())) continue;
            bool fait = false;
            {
                // The inner block ends the transaction's life before libere, so other workstations
                // get the voucher only once its fate is settled.
                company::TransactionPoste transaction;
                if (transaction.debutee()) {
                    Requete r;
                    // The old state is tested again in the update: a voucher switched or validated
                    // since the list was read matches no row, touchees is 0, and it is neither
                    // committed nor counted.
                    const long touchees = r.execute(QStringLiteral("UPDATE EcrEnt SET Etat = ") + r.valeur(vb::Variant(autre))
                        + QStringLiteral(" WHERE Piece = ") + r.valeur(vb::Variant(static_cast<int>(p.numero)))
                        + QStringLiteral(" AND Etat = ") + r.valeur(vb::Variant(etat)));
                    fait = touchees == 1 && transaction.valide();
                }
            }
            libere(p.numero);
            if (fait) {
                ++n;
                entry::PieceCourante(static_cast<int>(p.numero));
            }
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Bascule (BC)"));
    }
    return n;
}

int LanceSimubrou(const FaceSimubrou& face, const SelectionPieces& s, const OptionsPurge& o)
{
    // Only the first button starts the run. A refusal gives -1, which the caller can tell from 0,
    // a run that changed nothing.
    if (core::MsgBoite(face.question(), QStringLiteral("Validation"), QStringLiteral("&Oui;+-&Non")) != 1) return -1;
    if (face.purge()) {
        // Journalled before the run, so the action leaves its trace even when no voucher is
        // deleted.
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Suppression des écritures en brouillard/simulation"));
        const int n = PurgePieces(face.etat(), s, o);
        core::MsgBoite(QStringLiteral("i#") + ResultatPurge(n), QStringLiteral("Résultat de la suppression"));
        return n;
    }
    session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Modification des écritures en brouillard/simulation"));
    const int n = BasculePieces(face.etat(), s);
    core::MsgBoite(QStringLiteral("i#") + ResultatBascule(n), QStringLiteral("Résultat de la modification"));
    return n;
}

} // namespace deferred
