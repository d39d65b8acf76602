/*
 * Works out which days of a journal may still be closed, checks a typed month and single vouchers
 * against the closing rules, and validates a journal's vouchers in one transaction. Both public
 * validations go through valide(), whose `legal` flag decides whether numbers, dates and the log
 * row are written. It first reserves the vouchers held elsewhere, then opens the transaction,
 * writes the vouchers, moves the closed month and commits. The validation does not look for
 * anomalies itself: the caller applies AnomaliePiece beforehand.
 */
#include "closing/cloture.h"

#include "company/reservations.h"
#include "company/transaction.h"
#include "core/divers.h"
#include "core/gereerreur.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/societe.h"

#include <QSet>
#include <cmath>

namespace closing {

namespace {

    // Drops the time of day, so that a date stored with an hour compares as its day alone.
    double jour(const vb::Variant& v)
    {
        return std::floor(vb::CDate(v).serie);
    }

    vb::DateVB finDeMois(const vb::Variant& v)
    {
        return vb::CDate(core::FinDeMois(v));
    }

    // MAX over no rows gives Null, read here as 0, which the numbering takes as "no number yet".
    long entierLong(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return 0;
        return static_cast<long>(vb::CLng(v));
    }

    long maximum(const QString& sql)
    {
        try {
            return entierLong(core::ValeurRequete(sql));
        } catch (const vb::Erreur&) {
            return 0; // a table or field an older company file lacks
        }
    }

    // The vouchers of the selection that another workstation holds open (edited or deleted).
    QList<long> piecesTenuesAilleurs(const QSet<long>& pieces)
    {
        QList<long> tenues;
        if (pieces.isEmpty()) return tenues;
        for (long piece : entry::PiecesTenuesAilleurs())
            if (pieces.contains(piece)) tenues << piece;
        return tenues;
    }

} // namespace

// The last closed date is first taken to its month end: 31/03 or 15/03 both give 01/04. A result
// before the start of year N is raised to that start.
vb::DateVB PremierJourCloturable(const vb::Variant& dernMoisClot)
{
    const vb::DateVB debutN = vb::CDate(core::dossier().DateDebutN);
    if (core::EstVide(dernMoisClot)) return debutN;
    const vb::DateVB apres(finDeMois(dernMoisClot).serie + 1);
    return apres < debutN ? debutN : apres;
}

// A text of five characters or fewer is taken as "mm/yy": "04/24" becomes 01/04/24, hence an end
// of 30/04/24. The two ends are not compared here, so a month already closed gives an end before
// the start.
Periode PeriodeCloturable(const vb::Variant& dernMoisClot, const vb::Variant& mois)
{
    vb::Variant m = mois;
    if (m.isString() && m.texteBrut().trimmed().size() <= 5)
        m = core::DateSiecle(QString(QStringLiteral("01/") + m.texteBrut().trimmed()));
    return { PremierJourCloturable(dernMoisClot), finDeMois(m) };
}

QString ControleMoisJournal(const vb::Variant& dernMoisClot, const QString& mois)
{
    if (mois.trimmed().isEmpty()) return {};
    const vb::Variant date = core::DateSiecle(QString(QStringLiteral("01/") + mois.trimmed()));
    const vb::DateVB premier = PremierJourCloturable(dernMoisClot);
    const vb::Variant finN = core::dossier().DateFinN;
    // The empty test comes first, so that finDeMois never sees a text that gave no date. With a
    // journal closed to 31/03 and a year ending 31/12, "03" is refused (31/03 is before 01/04) and
    // "04" to "12" pass.
    const bool valide = !core::EstVide(date) && finDeMois(date) >= premier && finDeMois(date).serie <= jour(finN);
    if (valide) return {};
    return QStringLiteral("!#Vous devez saisir un mois appartenant à l'exercice N,@")
        + QStringLiteral("et postérieur au dernier mois clôturé du journal.@")
        + QStringLiteral("La date de clôture doit être comprise entre @le ")
        + vb::Format(vb::Variant(premier), QStringLiteral("mm/yy")) + QStringLiteral(" et le ")
        + vb::Format(finN, QStringLiteral("mm/yy")) + QLatin1Char('.');
}

bool MarqueConversion(const QString& note)
{
    return note.contains(QStringLiteral("CONVERSION "), Qt::CaseInsensitive);
}

Anomalie AnomaliePiece(
    int etat, double debit, double credit, const QString& note, bool exclureSimulation, int decimales)
{
    // Tested before the balance, so the conversion marker excuses a difference but never an
    // excluded simulation.
    if (etat == 0 && exclureSimulation) return AnomalieSimulation;
    // The difference is rounded, not each amount, which absorbs floating-point residue: at 2
    // decimals a gap of 0.000001 passes and one of 0.01 is an anomaly.
    if (core::Arrondi(debit - credit, decimales) != 0 && !MarqueConversion(note)) return AnomalieDesequilibre;
    return AucuneAnomalie;
}

// With 120 in DefSte, 118 in EcrEnt and 95 in HEcrEnt the result is 120, so the next voucher draws
// 121.
long DernierIdentDGI()
{
    return std::max({ maximum(QStringLiteral("SELECT MAX(DernIdentDGI) FROM DefSte")),
        maximum(QStringLiteral("SELECT MAX(IdentDGI) FROM EcrEnt")),
        maximum(QStringLiteral("SELECT MAX(IdentDGI) FROM HEcrEnt")) });
}

// The order matters to the legal validation, which draws numbers row by row: they follow the
// dates, then the voucher numbers. `colonnes` goes into the SQL as it stands, while the code and
// dates are quoted.
QString SelectionPieces(
    const QString& code, const vb::DateVB& debut, const vb::DateVB& fin, const QString& colonnes)
{
    return QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM EcrEnt WHERE EcrEnt.Journal = ")
        + jetsql::sqlTexte(code) + QStringLiteral(" AND EcrEnt.[Date] Between ") + jetsql::sqlDate(debut)
        + QStringLiteral(" AND ") + jetsql::sqlDate(fin)
        + QStringLiteral(" ORDER BY EcrEnt.[Date], EcrEnt.Piece");
}

namespace {

    // Declared ahead because the two public entry points come before its definition.
    ResultatValidation valide(
        const QString& code, const vb::DateVB& debut, const vb::DateVB& fin, SuiviValidation* suivi, bool legal);

} // namespace

ResultatValidation ValideJournal(
    const QString& code, const vb::DateVB& debut, const vb::DateVB& fin, SuiviValidation* suivi)
{
    return valide(code, debut, fin, suivi, true);
}

ResultatValidation ValideJournalArrete(const QString& code, const vb::DateVB& debut, const vb::DateVB& fin)
{
    return valide(code, debut, fin, nullptr, false);
}

namespace {

    // The vouchers reserved while a journal is validated, freed however the validation ends.
    class PiecesTenues
    {
    public:
        PiecesTenues() = default;
        // Not copyable: each copy would free the same reservations on its destruction.
        PiecesTenues(const PiecesTenues&) = delete;
        PiecesTenues& operator=(const PiecesTenues&) = delete;
        ~PiecesTenues() { libere(); }

        void ajoute(long piece) { m_pieces << piece; }
        // Empties the list too, so the destructor does nothing after an explicit call.
        void libere()
        {
            for (long piece : std::as_const(m_pieces))
                session::LibereOptionContexte(entry::OptionPieceEditee, QString::number(piece));
            m_pieces.clear();
        }

    private:
        QList<long> m_pieces;
    };

ResultatValidation valide(
    const QString& code, const vb::DateVB& debut, const vb::DateVB& fin, SuiviValidation* suivi, bool legal)
{
    ResultatValidation resultat;
    dao::Database& db = core::base().DbDossier;

    // The vouchers not validated yet, and those another workstation holds open: they are waited
    // for and kept reserved until the journal is committed.
    QSet<long> aValider;
    {
        // In the legal case a voucher already at Etat 2 but without a number still counts as to be
        // validated; Nz makes a Null number equal to 0.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Piece FROM EcrEnt WHERE Journal = ")
                + jetsql::sqlTexte(code) + QStringLiteral(" AND [Date] Between ") + jetsql::sqlDate(debut)
                + QStringLiteral(" AND ") + jetsql::sqlDate(fin)
                + (legal ? QStringLiteral(" AND (Etat <> %1 OR Nz(IdentDGI, 0) = 0)") : QStringLiteral(" AND Etat <> %1"))
                      .arg(entry::EtatValide),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            aValider.insert(entierLong(rs(QStringLiteral("Piece")).Value()));
            rs.MoveNext();
        }
        rs.Close();
    }
    // Declared outside the try block, so it outlives the transaction: on a normal end or an early
    // return the vouchers are freed only after the commit or rollback.
    PiecesTenues reservees;
    // The waiting is done before the transaction opens, so none is held while a user is asked to
    // free a voucher.
    for (long piece : piecesTenuesAilleurs(aValider)) {
        const QString n = QString::number(piece);
        const QString legende = QStringLiteral("La pièce ") + n + QStringLiteral(" (Journal ") + code
            + QStringLiteral(") est indisponible. Il faut la libérer afin que le traitement continue.");
        if (!company::VerrouEnregistrementAttente(
                entry::OptionPieceEditee, n, legende, { QString::number(entry::OptionPieceSupprimee) })) {
            // The vouchers reserved by earlier turns of the loop are freed by the destructor of
            // `reservees`.
            resultat.issue = IssueValidation::PieceTenue;
            resultat.pieceTenue = piece;
            return resultat;
        }
        reservees.ajoute(piece);
    }

    try {
        company::TransactionPoste transaction;
        // The issue is Echec from the start and changes only after the commit, so this return and
        // those below report a failure without setting it.
        if (!transaction.debutee()) return resultat;
        session::JournalUtilisateur(QStringLiteral("Clôture"), QStringLiteral("Clôture du journal ") + code);
        // Read once, inside the transaction, then counted up in memory; DefSte is brought up to
        // date after the loop.
        long numero = legal ? DernierIdentDGI() : 0;
        // One moment for the whole journal: all vouchers written by this run share the same
        // DateValid.
        const vb::Variant maintenant(vb::Now());
        // Only the fields read, and each voucher written by one prepared statement: the vouchers
        // that another workstation held are reserved above, so no row changes under the loop.
        dao::Recordset rs = db.OpenRecordset(
            SelectionPieces(code, debut, fin, QStringLiteral("EcrEnt.Piece, EcrEnt.Etat, EcrEnt.IdentDGI")),
            dao::dbOpenSnapshot);
        // pEtat and pDate are set once, before the loop; pIdent and pPiece change with each
        // voucher. The intermediate statement declares neither pIdent nor pDate, so they may be
        // set only when `legal`.
        dao::QueryDef ecrit = db.CreateQueryDef(QString(),
            legal ? QStringLiteral("PARAMETERS pEtat Short, pIdent Long, pDate DateTime, pPiece Long; "
                                   "UPDATE EcrEnt SET Etat = pEtat, IdentDGI = pIdent, DateValid = pDate, "
                                   "Edit = 0 WHERE Piece = pPiece")
                  : QStringLiteral("PARAMETERS pEtat Short, pPiece Long; UPDATE EcrEnt SET Etat = pEtat, "
                                   "Edit = 0 WHERE Piece = pPiece"));
        ecrit.setParameter(QStringLiteral("pEtat"), vb::Variant(static_cast<short>(entry::EtatValide)));
        if (legal) ecrit.setParameter(QStringLiteral("pDate"), maintenant);
        while (!rs.Eof()) {
            const int etat = static_cast<int>(entierLong(rs(QStringLiteral("Etat")).Value()));
            const long ident = entierLong(rs(QStringLiteral("IdentDGI")).Value());
            const long piece = entierLong(rs(QStringLiteral("Piece")).Value());
            // The intermediate closing validates again the vouchers of earlier closings (their
            // Edit flag cleared again); the legal validation leaves them as they are.
            if (!legal) {
                ecrit.setParameter(QStringLiteral("pPiece"), vb::Variant(static_cast<int>(piece)));
                ecrit.Execute(dao::dbFailOnError);
                ++resultat.pieces;
            } else if (legal && (etat != entry::EtatValide || ident == 0)) {
                // With 120 as last number, vouchers carrying 0, 57 and 0 end with 121, 57 and 122.
                // Only drawn numbers enter premierNumero and dernierNumero, here 121 and 122.
                long donne = ident;
                if (donne == 0) {
                    donne = ++numero;
                    if (resultat.premierNumero == 0) resultat.premierNumero = donne;
                    resultat.dernierNumero = donne;
                }
                ecrit.setParameter(QStringLiteral("pIdent"), vb::Variant(static_cast<int>(donne)));
                ecrit.setParameter(QStringLiteral("pPiece"), vb::Variant(static_cast<int>(piece)));
                ecrit.Execute(dao::dbFailOnError);
                ++resultat.pieces;
                // Called before the commit, so it shows progress only: a later refusal still
                // undoes the voucher.
                if (suivi) suivi->pieceValidee(piece, donne);
            }
            rs.MoveNext();
        }
        rs.Close();
        ecrit.Close();
        // Skipped when no number was drawn, as it would otherwise put the stored last number back
        // to 0.
        if (resultat.dernierNumero != 0)
            db.Execute(QStringLiteral("UPDATE DefSte SET DernIdentDGI = ") + QString::number(resultat.dernierNumero),
                dao::dbFailOnError);

        // The journal's last closed month, only forward.
        server::ClsJournal journal;
        // A journal that cannot be read cancels the vouchers already written above. The counts in
        // the result then describe undone work: they mean something only with the issue Validee.
        if (!journal.Init(code, server::ModeLecture)) {
            transaction.annule();
            return resultat;
        }
        const vb::Variant avant = journal.vMoisClot();
        // A journal closed to 30/06 and validated again to 31/03 keeps 30/06, and no update is
        // asked of the journal object.
        if (core::EstVide(avant) || jour(avant) < fin.serie) {
            journal.setMoisClot(vb::Variant(fin));
            if (journal.Maj() == server::MajRefusee) {
                transaction.annule();
                return resultat;
            }
        }
        // Written in the same transaction as the vouchers, so a log row exists only for a
        // committed closing.
        if (legal)
            db.Execute(QStringLiteral("INSERT INTO Clotures (Journal, DateDebut, DateFin, DateCloture, "
                                  "PostePhysiqCloture, UtilDroitCloture) VALUES (")
                + jetsql::sqlTexte(code) + QStringLiteral(", ") + jetsql::sqlDate(debut) + QStringLiteral(", ")
                + jetsql::sqlDate(fin) + QStringLiteral(", ") + jetsql::sqlDate(vb::Date()) + QStringLiteral(", ")
                + jetsql::sqlTexte(core::programme().NumPoste.left(2)) + QStringLiteral(", ")
                + jetsql::sqlTexte(session::session().UtilisateurCourant.left(8)) + QStringLiteral(")"),
            dao::dbFailOnError);
        // A failed commit undoes everything, so the counts and numbers gathered are cleared as
        // well.
        if (!transaction.valide()) {
            resultat = {};
            return resultat;
        }
        resultat.issue = IssueValidation::Validee;
    } catch (const vb::Erreur&) {
        // The bracket rolled back on leaving the scope: the journal is as it was. The vouchers are
        // freed before the message, not once it is answered.
        reservees.libere();
        core::GereErreur(QStringLiteral("Clôture mensuelle (Validation)"));
        // A fresh result, since `resultat` may already hold counts and numbers from before the
        // error.
        return {};
    }
    return resultat;
}

} // namespace

} // namespace closing
