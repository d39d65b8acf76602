/*
 * Selects the vouchers whose header debit and credit differ, then counts, lists, prints or deletes
 * them. The numbers left aside are held as a list that every selection turns into SQL, so they
 * have to be given before the other calls. Deletion passes through the user's right, a question
 * and the reservation of the company before it reads the list of vouchers, and takes the protected
 * ones out of it. Printing first checks that the statement gives a row, then hands the same
 * statement to the print engine.
 */
#include "entry/piecesdesequilibrees.h"

#include "company/postepropre.h"
#include "company/taches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/impression.h"
#include "session/acces.h"

namespace entry {

namespace {

    // The reservation is taken and released under this one text; if the two differed, the release
    // would not match what was reserved.
    const QString kSupprimeTout = QStringLiteral("X ") + QString::number(OptionPieceSupprimee);

    // Takes the first column of each row as a voucher number, in the order of the statement; no
    // row gives an empty list. The snapshot is read to its end and closed before the caller acts
    // on the numbers.
    QList<long> piecesDe(const QString& sql)
    {
        QList<long> pieces;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) pieces << vb::CLng(rs(0).Value());
        rs.Close();
        return pieces;
    }

    // Takes the company for this workstation alone (no other workstation has an entry in it).
    bool societeSeule()
    {
        // The guard has to stay alive during the reservation below, so it is a named local and not
        // a temporary.
        const company::PostePropreIgnore postePropre;
        // An empty answer counts as success; any text means that the company could not be taken.
        return company::registre().ReserveTache(kSupprimeTout, QStringLiteral("{")).isEmpty();
    }

} // namespace

// Replaces the previous list and does not add to it. "12, x,,15" keeps 12 and 15: blanks are
// trimmed, empty parts skipped, and text that does not convert is dropped.
void PiecesDesequilibrees::LstEcrituresAEcarter(const QString& liste)
{
    m_ecartees.clear();
    for (const QString& element : liste.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long n = element.trimmed().toLong(&ok);
        if (ok) m_ecartees << n;
    }
}

QString PiecesDesequilibrees::listeEcartees() const
{
    // With nothing left aside the clause disappears, because "NOT IN ()" is not valid SQL.
    if (m_ecartees.isEmpty()) return QString();
    QStringList l;
    for (long n : m_ecartees) l << QString::number(n);
    return QStringLiteral(" AND Ecrent.Piece NOT IN (") + l.join(u',') + u')';
}

QString PiecesDesequilibrees::Condition() const
{
    return QStringLiteral(" EcrEnt.Debit <> EcrEnt.Credit") + listeEcartees();
}

// Both tables have a Piece column, so the header's is also given under the name PieceEntete. The
// inner join leaves out a voucher without lines, though Recompte and Pieces, which read the
// headers alone, still include it.
QString PiecesDesequilibrees::CreeRequete() const
{
    // The condition names no table beyond the two joined, so the edition's FROM part stays as is.
    const QString from = QStringLiteral("Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece ");
    return QStringLiteral("SELECT Ecrent.Piece as PieceEntete, EcrEnt.*, Ecritures.*, ")
        + core::SqlDebitSigne(QStringLiteral("Ecritures")) + QStringLiteral(" as Débit, ")
        + core::SqlCreditSigne(QStringLiteral("Ecritures")) + QStringLiteral(" as Crédit ") + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE ") + Condition() + QStringLiteral(" ORDER BY EcrEnt.Piece;");
}

// The grouping gives one row for each voucher, each with its own count, so the rows are counted
// and their values ignored. Three vouchers give three rows and the result 3, where the first field
// alone would say 1.
long PiecesDesequilibrees::Recompte() const
{
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT COUNT(0) FROM EcrEnt WHERE EcrEnt.Debit <> EcrEnt.Credit") + listeEcartees()
            + QStringLiteral(" GROUP BY EcrEnt.Piece;"),
        dao::dbOpenSnapshot);
    long n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    rs.Close();
    return n;
}

QList<long> PiecesDesequilibrees::Pieces() const
{
    return piecesDe(QStringLiteral("SELECT DISTINCT Ecrent.Piece as PieceEntete FROM EcrEnt WHERE EcrEnt.Debit <> "
                                   "EcrEnt.Credit")
        + listeEcartees() + QStringLiteral(" ORDER BY EcrEnt.Piece;"));
}

bool PiecesDesequilibrees::Supprime()
{
    const QString& titre = TitrePiecesDesequilibrees;
    if (!session::OptionDisponible(OptionPieceSupprimee)) {
        core::MsgBoite(QStringLiteral("!#Vous n'avez pas les droits nécessaires@ pour supprimer les pièces."), titre);
        return false;
    }
    // The answer 1 is the first button, "Oui"; with any other, the method leaves before anything
    // is reserved.
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression des pièces déséquilibrées ?"), titre,
            QStringLiteral("&Oui;+-&Non"))
        != 1)
        return false;
    if (!societeSeule()) {
        core::MsgBoite(
            QStringLiteral("!#Tout les utilisateurs doivent se déconnecter pour pouvoir supprimer les pièces "
                           "déséquilibrées."),
            titre);
        return false;
    }
    bool supprimees = false;
    try {
        const QList<long> concernees = Pieces();
        // Vouchers to keep: validated, or with a VAT declaration that is not blank. Nz and Trim
        // make Null and spaces count as undeclared. The parentheses are needed because AND binds
        // tighter than OR: without them, declared vouchers that balance would be selected too.
        const QList<long> gardees
            = piecesDe(QStringLiteral("SELECT Ecrent.Piece FROM EcrEnt WHERE") + Condition()
                + QStringLiteral(" AND (EcrEnt.Etat = %1 OR Len(Trim(Nz(EcrEnt.DeclarationTVA, ''))) > 0)")
                      .arg(entry::EtatValide));
        // Of 12, 15 and 18 with 15 validated, 12 and 18 remain.
        QList<long> pieces;
        for (long p : concernees)
            if (!gardees.contains(p)) pieces << p;
        // With every voucher protected, the deletion is not called and the method returns false.
        supprimees = !pieces.isEmpty() && SupprimePiecesSansQuestion(pieces);
        // Released before the messages, so that the company is not held while a box waits for its
        // answer.
        company::registre().EnleveTache(kSupprimeTout);
        if (!gardees.isEmpty())
            core::MsgBoite(QStringLiteral("!#") + QString::number(gardees.size())
                    + QStringLiteral(" pièce(s) validée(s) ou déclarée(s) en TVA n'ont pas été supprimée(s)."),
                titre);
        if (supprimees) core::MsgBoite(QStringLiteral("i#Les pièces déséquilibrées ont été supprimées."), titre);
    } catch (const vb::Erreur&) {
        // An error may have skipped the release above, so it is done here as well, again before
        // the error is shown.
        company::registre().EnleveTache(kSupprimeTout);
        core::GereErreur(QStringLiteral("Erreur SENB"));
        return false;
    }
    return supprimees;
}

bool PiecesDesequilibrees::Imprime(int parametrage, const QString& sortie)
{
    core::AfficheStatut(QStringLiteral("Préparation édition en cours..."));
    const QString sql = CreeRequete();
    // Opened only to learn whether there is a row; the engine receives the text of the statement,
    // not this recordset.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    const bool vide = rs.Eof();
    rs.Close();
    if (vide) {
        core::AfficheStatut(QString());
        core::MsgBoite(QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée."),
            TitrePiecesDesequilibrees);
        return false;
    }
    print::TravailImpression travail;
    travail.TypeEdition = EditionPiecesDesequilibrees;
    travail.Titre = TitrePiecesDesequilibrees;
    // The engine loads the model of the set named in NumEdition.
    travail.NumEdition = parametrage;
    travail.Parametrage = parametrage;
    travail.ModeSortie = sortie;
    travail.Variables = { { QStringLiteral("Date Edition"), vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")) },
        { QStringLiteral("INITSQL"), sql } };
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    core::AfficheStatut(QString());
    return imprime;
}

} // namespace entry
