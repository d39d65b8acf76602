/*
 * Builds the query, the message texts and the write loop used to point a journal's lines by hand.
 * A journal code is resolved to its account and mode, which feed the selection, and the lines to
 * write reach PointeLignesManuel as a LignesRap. The functions keep no state between calls, so
 * holding and releasing the journal, and asking for confirmation before a run, are left to the
 * caller.
 */
#include "lettering/pointagemanuel.h"

#include "company/reservations.h"
#include "core/montantsigne.h"
#include "platform/jetsql/quote.h"
#include "server/clsjournal.h"
#include "session/acces.h"

namespace lettering {

namespace {

    // Null needs its own test because a comparison with Null is never true in SQL. The outer
    // brackets keep the OR together when the text is joined to other conditions by AND.
    const QString kVide = QStringLiteral("(Ecritures.CarRap = \"\" OR Ecritures.CarRap IS NULL)");

    QString de(bool pointer) { return pointer ? QString() : QStringLiteral("dé"); }

} // namespace

std::optional<JournalPointe> LitJournalPointe(const QString& code)
{
    server::ClsJournal j;
    j.SetMessage(false);
    if (code.trimmed().isEmpty() || !j.Init(code.trimmed())) return std::nullopt;
    JournalPointe p;
    p.code = j.vCode();
    p.compte = j.vCmpts().trimmed();
    p.modeRapp = j.vModeRapp();
    p.mode = ModeDuJournal(p.modeRapp);
    return p;
}

QString ReserveJournalPointe(const QString& code)
{
    return company::VerrouEnregistrement(OptionPointageManuel, code, { QString::number(OptionJournalRapproche) });
}

void LibereJournalPointe(const QString& code) { session::LibereOptionContexte(OptionPointageManuel, code); }

QString MessageJournalInconnu(const QString& code)
{
    return QStringLiteral("!#Le Journal ") + code + QStringLiteral(" n'existe pas.");
}

QString TexteCompteMode(const JournalPointe& j)
{
    return QStringLiteral("Compte ") + j.compte + QStringLiteral(" - Rapprochement sur ")
        + (j.mode == Mode::Compte ? QStringLiteral("compte") : QStringLiteral("contrepartie"));
}

// The text ends in a space because SelectionPointage appends the rest of the query directly. A
// Null CarRap gives 0 in Pointage, its test not being true.
QString ColonnesPointageManuel()
{
    return QStringLiteral("Ecritures.Journal, Ecritures.Compte, Ecritures.Reference, Ecritures.Date, Ecritures.LibManu, EcrEnt.Devise,")
        + QStringLiteral("%1 as Debit, %2 as Credit, %3 as DevDeb, %4 as DevCre, ")
              .arg(core::SqlDebitSigne(QStringLiteral("Ecritures")), core::SqlCreditSigne(QStringLiteral("Ecritures")),
                  core::SqlDebitSigne(QStringLiteral("Ecritures"), QStringLiteral("DevMontant")),
                  core::SqlCreditSigne(QStringLiteral("Ecritures"), QStringLiteral("DevMontant")))
        + QStringLiteral("iif (Ecritures.CarRap > '', 1, 0) as Pointage, ")
        + QStringLiteral("Ecritures.CarRap, Ecritures.Daterap, Ecritures.TypeRap, Ecritures.CarLett, Ecritures.Piece, Ecritures.Numero ");
}

QString OrdrePointage(const QString& rap04)
{
    const QString o = rap04.trimmed().toUpper();
    if (o == QLatin1String("M")) return QStringLiteral(" ORDER BY Ecritures.Montant");
    if (o == QLatin1String("D")) return QStringLiteral(" ORDER BY Ecritures.Date");
    if (o == QLatin1String("R")) return QStringLiteral(" ORDER BY Ecritures.Date, Ecritures.Reference");
    return QString();
}

QString SelectionPointage(const CriteresPointage& c)
{
    QString q = QStringLiteral("SELECT ") + ColonnesPointageManuel() + SelectionMode(c.mode, c.compte);
    if (!c.periode.isEmpty()) q += QStringLiteral(" AND ") + c.periode;
    // The character is a pattern of Like, its wildcards applying; a quote in it stays text.
    const QString car = c.caractere.trimmed();
    // The pointed box is tested first: when it is off, unpointed lines are selected whatever
    // nonPointees says, and the character is ignored. With both boxes on and no character, no
    // condition is added; with "A", the unpointed lines come along with those whose CarRap matches
    // A.
    if (!c.pointees)
        q += QStringLiteral(" AND ") + kVide;
    else if (!c.nonPointees)
        q += car.isEmpty() ? QStringLiteral(" AND Ecritures.CarRap <> \"\"")
                           : QStringLiteral(" AND Ecritures.CarRap Like ") + jetsql::sqlTexte(car);
    else if (!car.isEmpty())
        q += QStringLiteral(" AND (") + kVide + QStringLiteral(" OR Ecritures.CarRap Like ")
            + jetsql::sqlTexte(car) + QStringLiteral(")");
    return q + OrdrePointage(c.ordre);
}

// c.marques.caractere is the character about to be written and is announced when pointing;
// c.caractere is the filter of the selection and is announced when unpointing.
QString TexteConfirmation(bool pointer, const ContextePointage& c)
{
    const bool compte = c.mode == Mode::Compte;
    QString t = QStringLiteral("!#Attention ! Vous avez demandé à effectuer un ") + de(pointer) + QStringLiteral("pointage ")
        + QStringLiteral("@sur la période du ") + c.debut + QStringLiteral(" au ") + c.fin + QStringLiteral(".");
    if (pointer)
        t += QStringLiteral("@Le caractère et la date de pointage seront ") + c.marques.caractere + QStringLiteral(" et ")
            + c.marques.date;
    t += QStringLiteral("@@Toutes les écritures ");
    if (pointer) {
        t += compte ? QStringLiteral("non pointées du compte ") + c.compte + QStringLiteral(",")
                    : QStringLiteral("non pointées du journal ") + c.journal + QStringLiteral(",");
    } else {
        t += compte ? QStringLiteral("du compte ") + c.compte + QStringLiteral(",")
                    : QStringLiteral("du journal ") + c.journal + QStringLiteral(",");
        if (!c.caractere.isEmpty())
            t += (compte ? QString() : QStringLiteral("@")) + QStringLiteral("pointées avec le caractère ") + c.caractere
                + QStringLiteral(",");
    }
    t += QStringLiteral("@vont être ") + de(pointer) + QStringLiteral("pointées sur cette période.");
    t += QStringLiteral("@Confirmez-vous la procédure de ") + de(pointer) + QStringLiteral("pointage ? ");
    return t;
}

QString TexteResultat(bool pointer, int nombre)
{
    if (nombre <= 0) return QStringLiteral("iAucune écriture n'a été ") + de(pointer) + QStringLiteral("pointée.");
    if (nombre == 1) return QStringLiteral("i#Une seule écriture a été ") + de(pointer) + QStringLiteral("pointée.");
    return QStringLiteral("i ") + QString::number(nombre) + QStringLiteral(" écritures ont été ") + de(pointer)
        + QStringLiteral("pointées.");
}

QString TexteAttenteManuel(long piece, const QString& reference)
{
    return QStringLiteral("La pièce ") + QString::number(piece) + QStringLiteral(" (référence ") + reference
        + QStringLiteral(") est indisponible. Il faut la libérer afin que le traitement continue.");
}

// A run is not atomic: a line that cannot be written is passed over, and those written before it
// stay written. With five lines, one without a voucher, two already in the requested state and one
// given up, the result is 1.
int PointeLignesManuel(LignesRap& lignes, bool pointer, const Marques& marques, Mode mode, std::optional<int> ligne)
{
    int ecrites = 0;
    // A given line makes both bounds equal. Without one, an empty grid gives 1 to 0 and the loop
    // does not run.
    const int premiere = ligne.value_or(1);
    const int derniere = ligne.value_or(lignes.nombre());
    for (int i = premiere; i <= derniere; ++i) {
        const LigneRap l = lignes.ligne(i);
        if (l.piece == 0 || l.numero == 0) continue;
        // Writing a line that is already pointed would replace its character and date with the new
        // marks.
        if (l.pointee() == pointer) continue;
        if (!EcritMarques(l, pointer, marques, mode, TexteAttenteManuel(l.piece, l.reference))) continue;
        // Comes after the successful write, so the grid never shows marks that were refused.
        // Unpointing still passes a type, that of TypeDepointe.
        if (pointer)
            lignes.marque(i, marques.caractere, marques.date, TypePointe(mode));
        else
            lignes.marque(i, QString(), QString(), TypeDepointe(mode));
        ++ecrites;
    }
    return ecrites;
}

} // namespace lettering
