/*
 * Builds the SQL of the journal editions and answers the verbs of the print models while a job
 * runs. For the detailed journal, Prepare loads the lines of the query into memory with a
 * printable flag, ESTOK then accepts or refuses each line and adds the accepted ones to the totals
 * by account, and LITCMPTTMP walks the recapitulation made from those totals. ESTOK also gathers
 * the vouchers that MarqueEditees flags once the job is over, so the order is Prepare, the job,
 * then FinImpression. The centralising journals need none of this state: their query already
 * returns totals, and their owner only hands it over.
 */
#include "statements/journaux.h"

#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "statements/requetes.h"

#include <QStringList>

namespace statements {

namespace {

    // The past year sits at index 1, which DescriptionJournal relies on; Centralisateur keeps the
    // same order.
    const DescriptionJournaux Journal[2] = {
        { QStringLiteral("Edition des Journaux"), QStringLiteral("EDJOU"), QStringLiteral("Exercices N et N+1") },
        { QStringLiteral("Historique des Journaux"), QStringLiteral("EDHJOU"), QStringLiteral("Exercice N-1") },
    };
    const DescriptionJournaux Centralisateur[2] = {
        { QStringLiteral("Edition des Journaux centralisateurs"), QStringLiteral("EDJOCE"), QStringLiteral("Exercices N et N+1") },
        { QStringLiteral("Historique des Journaux centralisateurs"), QStringLiteral("EDHJOCE"), QStringLiteral("Exercice N-1") },
    };

    // One query text serves both pairs of tables, so a column used in this file must exist under
    // the same name in the current and the past year's table.
    QString lignes(bool historique)
    {
        return historique ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures");
    }
    QString entetes(bool historique)
    {
        return historique ? QStringLiteral("HEcrEnt") : QStringLiteral("EcrEnt");
    }

    // Adds the raw values, so that a total never passes through floating point and picks up a
    // rounding error.
    vb::Currency plus(vb::Currency a, vb::Currency b)
    {
        return vb::Currency::fromRaw(a.raw() + b.raw());
    }

    // The kinds of output after which the vouchers count as printed: paper, PDF, the archive,
    // a fax or an e-mail; the preview and the document save do not.
    bool sortieImprimee(const QString& sortie)
    {
        // Only the first letter counts, in either case. An empty output is taken as the preview,
        // so it never marks a voucher.
        const QChar k = sortie.isEmpty() ? print::sortie::Apercu : sortie.at(0).toUpper();
        return k == print::sortie::Imprimante || k == print::sortie::Rapide || k == print::sortie::Pdf
            || k == print::sortie::Archive || k == print::sortie::Telecopie || k == print::sortie::Mail;
    }

} // namespace

const DescriptionJournaux& DescriptionJournal(bool historique)
{
    return Journal[historique ? 1 : 0];
}

const DescriptionJournaux& DescriptionCentralisateur(bool historique)
{
    return Centralisateur[historique ? 1 : 0];
}

// The criteria come as a copy because FiltreDate gets the addresses of the two periods; the
// caller's own are out of its reach. The first criterion refused ends the work with nothing
// returned, its message being left in `erreur` by the helper that refused it.
std::optional<QString> RequeteJournaux(CriteresJournaux c, QString* erreur)
{
    const QString L = lignes(c.historique), H = entetes(c.historique);
    QStringList conditions;
    const std::optional<QString> monnaies = ConditionCritere(c.monnaies, H, QStringLiteral("Devise"), 8, erreur);
    if (!monnaies) return std::nullopt;
    // The currency belongs to the voucher header, hence the subquery: the condition selects whole
    // vouchers, so the lines of one voucher pass or fail it together.
    if (!monnaies->isEmpty())
        conditions << L + QStringLiteral(".Piece IN (SELECT ") + H + QStringLiteral(".Piece FROM ") + H + QStringLiteral(" WHERE ")
                + *monnaies + QStringLiteral(")");
    conditions << ConditionEtats(L, H, c.valides, c.brouillards, c.simulations);
    conditions << core::FiltreDate(&c.du, &c.au, L, QStringLiteral("Date"));
    const std::optional<QString> comptes = ConditionCritere(c.comptes, L, QStringLiteral("Compte"), 9, erreur);
    if (!comptes) return std::nullopt;
    conditions << *comptes;
    const std::optional<QString> journaux = ConditionCritere(c.journaux, L, QStringLiteral("Journal"), 5, erreur);
    if (!journaux) return std::nullopt;
    conditions << *journaux;
    const std::optional<QString> filtre = ConditionFiltre(c.filtre, erreur);
    if (!filtre) return std::nullopt;
    conditions << *filtre;
    QString from = L + QStringLiteral(" INNER JOIN ") + H + QStringLiteral(" ON ") + L + QStringLiteral(".Piece = ") + H + QStringLiteral(".Piece");
    if (!c.filtre.trimmed().isEmpty()) editions::SqlEdition(c.filtre, from);
    const QString where = Conjonction(conditions);
    // Sens is -1 for a credit, so sorting on its negative puts debits first: a debit of Sens 1
    // sorts as -1, a credit as 1. Ligne comes last to keep the entry order among lines that are
    // otherwise equal.
    QString ordre = QStringLiteral(" ORDER BY ") + (c.parJournal ? L + QStringLiteral(".Journal, ") : QString()) + L
        + QStringLiteral(".Date, ") + L + QStringLiteral(".Piece, ") + (c.debitAvantCredit ? u'-' + L + QStringLiteral(".Sens, ") : QString())
        + L + QStringLiteral(".Ligne");
    // Prepare reads Numero, Piece, Compte, Sens, CarLett, flReport and Edit by name and passes the
    // whole row to MontantDeSonCote, so a column cannot be dropped just because no model prints
    // it.
    return QStringLiteral("SELECT ") + L + QStringLiteral(".Numero, ") + L + QStringLiteral(".Journal, ") + L + QStringLiteral(".Date, ")
        + L + QStringLiteral(".Piece, ") + L + QStringLiteral(".Ligne, ") + L + QStringLiteral(".Compte, ") + L
        + QStringLiteral(".Reference, ") + L + QStringLiteral(".LibManu, ") + core::SqlDebitSigne(L)
        + QStringLiteral(" AS Débit, ") + core::SqlCreditSigne(L) + QStringLiteral(" AS Crédit, ")
        + L + QStringLiteral(".Montant, ") + L + QStringLiteral(".Sens, ") + L + QStringLiteral(".Signe, ") + L + QStringLiteral(".CarLett, ") + L
        + QStringLiteral(".flReport, ") + H + QStringLiteral(".Edit FROM ") + from
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + ordre;
}

// Works in one pass because a QMap yields its keys in ascending order, which keeps the accounts of
// a root side by side. With lengths 1 and 3 ticked, the accounts 401000 (credit 50), 401100
// (credit 20) and 411000 (debit 30) give: 401000, 401100, root 401 with credit 70, 411000, root
// 411 with debit 30, root 4 with debit 30 and credit 70.
QList<LigneRecap> Recapitulation(const QMap<QString, std::pair<vb::Currency, vb::Currency>>& comptes,
    const std::array<bool, 10>& longueurs)
{
    // Index 0 of `longueurs` is never read. The descending order is what puts the total of 401
    // before the total of 4 when both end on the same account.
    QList<int> tailles; // the longer roots first
    for (int n = 9; n >= 1; --n)
        if (longueurs[std::size_t(n)]) tailles << n;
    QList<LigneRecap> r;
    QMap<int, LigneRecap> encours; // by length, the root being totalled
    // Writes the total of the open root of length n and forgets it, so the next account starts
    // that length again from zero. Does nothing when no root of that length is open.
    auto ferme = [&](int n) {
        auto it = encours.find(n);
        if (it == encours.end()) return;
        r << *it;
        encours.erase(it);
    };
    for (auto it = comptes.constBegin(); it != comptes.constEnd(); ++it) {
        const QString& compte = it.key();
        // Close, longer first, the roots this account does not continue.
        for (int n : std::as_const(tailles))
            if (encours.contains(n) && encours.value(n).racine != compte.left(n)) ferme(n);
        // An account row leaves `racine` empty and a total row leaves `compte` empty; a reader
        // tells them apart by that.
        r << LigneRecap { compte, QString(), it->first, it->second };
        for (int n : std::as_const(tailles)) {
            // The lookup creates a zero total when the length has no open root, and the empty
            // `racine` then shows that it is new. An account shorter than n is its own root, since
            // left(n) returns it whole.
            LigneRecap& t = encours[n];
            if (t.racine.isEmpty()) t.racine = compte.left(n);
            t.debit = plus(t.debit, it->first);
            t.credit = plus(t.credit, it->second);
        }
    }
    // No further account comes to close the roots still open after the last one.
    for (int n : std::as_const(tailles))
        ferme(n);
    return r;
}

// ---------------------------------------------------------------- journals

EditionJournaux::EditionJournaux(CriteresJournaux criteres)
    : m_criteres(std::move(criteres))
{
}

// True when at least one root length is ticked; slot 0 is skipped as in Recapitulation.
bool EditionJournaux::recapitulation() const
{
    for (int n = 1; n <= 9; ++n)
        if (m_criteres.recap[std::size_t(n)]) return true;
    return false;
}

// Runs the query and decides once for each line whether it may be printed; estOk later only looks
// the decision up. Fails when a criterion is refused or when no line is printable.
bool EditionJournaux::Prepare(QString* message)
{
    QString erreur;
    const std::optional<QString> sql = RequeteJournaux(m_criteres, &erreur);
    if (!sql) {
        if (message) *message = erreur;
        return false;
    }
    // Reached only with a valid query: a refused criterion leaves the state of the previous run as
    // it was. Everything below must be emptied together, or vouchers and totals of an earlier run
    // would mix with the new ones.
    m_requete = *sql;
    m_lignes.clear();
    m_imprimees.clear();
    m_comptes.clear(); // the recapitulation is emptied before each run
    m_recap.clear();
    m_recapFaite = false;
    m_position = -1;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(m_requete, dao::dbOpenSnapshot, dao::dbReadOnly);
    // The fields are bound once before the loop and read again at each row, which saves a lookup
    // by name per line.
    const dao::Field numero = rs(QStringLiteral("Numero")), piece = rs(QStringLiteral("Piece")), compte = rs(QStringLiteral("Compte")),
                     sens = rs(QStringLiteral("Sens")), carLett = rs(QStringLiteral("CarLett")),
                     report = rs(QStringLiteral("flReport")), edit = rs(QStringLiteral("Edit"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Only one side is filled: the amount goes to the credit when Sens is -1 and to the debit
        // otherwise, the other side staying zero.
        Ligne l;
        l.piece = vb::CLng(piece.Value());
        l.compte = vb::CStr(compte.Value());
        (vb::CLng(sens.Value()) == -1 ? l.credit : l.debit) = core::MontantDeSonCote(rs);
        const bool editee = vb::CLng(edit.Value()) != 0;
        const bool lettree = !core::EstVide(carLett.Value()) && !vb::CStr(carLett.Value()).trimmed().isEmpty();
        const bool aNouveau = vb::CLng(report.Value()) > 0;
        // Each pair of criteria picks the flag that matches the line, and all three tests must
        // pass. An unlettered line brought forward, with `nonLettrees` ticked but `reports` not,
        // is refused. These choices are not in the SQL, so the model still receives such rows and
        // must ask ESTOK.
        l.imprimee = (editee ? m_criteres.editees : m_criteres.nonEditees) && (lettree ? m_criteres.lettrees : m_criteres.nonLettrees)
            && (!aNouveau || m_criteres.reports);
        // Numero is the key ESTOK uses. Inserting replaces, so a line that the query returned
        // twice would still be held, and counted, once.
        m_lignes.insert(vb::CLng(numero.Value()), l);
    }
    rs.Close();
    // Rows in the query are not enough to print: all of them may have been refused by the flags
    // above.
    bool aImprimer = false;
    for (const Ligne& l : std::as_const(m_lignes))
        aImprimer = aImprimer || l.imprimee;
    if (!aImprimer) {
        if (message) *message = AucuneDonnee;
        return false;
    }
    return true;
}

// Not a mere question: a yes also records the voucher as printed and adds the line to its
// account's total. A number that is unknown or refused changes nothing.
bool EditionJournaux::estOk(long numero)
{
    auto it = m_lignes.find(numero);
    if (it == m_lignes.end() || !it->imprimee) return false;
    if (!m_imprimees.contains(it->piece)) m_imprimees.insert(it->piece);
    // The account is created at zero with its first accepted line, so an account with no printed
    // line does not appear in the recapitulation.
    auto& totaux = m_comptes[it->compte];
    totaux.first = plus(totaux.first, it->debit);
    totaux.second = plus(totaux.second, it->credit);
    // A line asked twice (a second copy) counts once.
    it->debit = it->credit = vb::Currency();
    // The totals may have changed, so the next reader rebuilds the recapitulation and starts again
    // from its first row.
    m_recapFaite = false;
    return true;
}

// Built on first demand after the last accepted line. The reference returned is to the member,
// whose content changes at the next rebuild.
const QList<LigneRecap>& EditionJournaux::lignesRecap()
{
    if (!m_recapFaite) {
        m_recap = Recapitulation(m_comptes, m_criteres.recap);
        m_recapFaite = true;
        m_position = -1;
    }
    return m_recap;
}

vb::Variant EditionJournaux::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    const QString v = verbe.trimmed().toUpper();
    if (v == QLatin1String("MYSQL") || v == QLatin1String("INITSQL")) {
        // A model may ask for its SQL before any Prepare; without this load, ESTOK would find no
        // line and refuse them all.
        if (m_requete.isEmpty()) Prepare();
        // The text is built again at each request because REGROUP may have changed the sort since
        // Prepare. The stored query is the fallback when a criterion is refused.
        return vb::Variant(RequeteJournaux(m_criteres).value_or(m_requete));
    }
    if (v == QLatin1String("ESTOK")) return vb::Variant(estOk(vb::CLng(args.value(0))));
    if (v == QLatin1String("REGROUP")) {
        // The grouping the model asks for its lines; the answer is the root lengths totalled.
        for (const vb::Variant& a : std::as_const(args)) {
            const QString mot = vb::CStr(a).trimmed().toUpper();
            // The words change the criteria of this object, so they hold for every query built
            // afterwards. SENS only switches its order on; no word switches it off.
            if (mot == QLatin1String("DATE")) m_criteres.parJournal = false;
            if (mot == QLatin1String("JOURNAL")) m_criteres.parJournal = true;
            if (mot == QLatin1String("SENS")) m_criteres.debitAvantCredit = true;
        }
        // With lengths 1 and 3 ticked the answer is "1,3"; with none it is an empty string.
        QStringList longueurs;
        for (int n = 1; n <= 9; ++n)
            if (m_criteres.recap[std::size_t(n)]) longueurs << QString::number(n);
        return vb::Variant(longueurs.join(u','));
    }
    if (v == QLatin1String("LITCMPTTMP")) {
        const QList<LigneRecap>& r = lignesRecap();
        // Without an argument the verb moves to the next row and tells whether there is one; with
        // a field name it reads the current row without moving. The cursor starts at -1, so a
        // model must advance once before reading.
        if (args.isEmpty() || core::EstVide(args.at(0))) {
            // The cursor stops one past the last row: two rows answer True, True, then False
            // however often it is asked.
            if (m_position < r.size()) ++m_position;
            return vb::Variant(m_position < r.size());
        }
        // Before the first advance, or past the end, a field reads as Empty.
        if (m_position < 0 || m_position >= r.size()) return {};
        const LigneRecap& l = r.at(m_position);
        const QString champ = vb::CStr(args.at(0)).trimmed().toUpper();
        if (champ == QLatin1String("COMPTE")) return vb::Variant(l.compte);
        if (champ == QLatin1String("RACINE")) return vb::Variant(l.racine);
        if (champ == QLatin1String("DEBIT") || champ == QLatin1String("DÉBIT")) return vb::Variant(l.debit);
        if (champ == QLatin1String("CREDIT") || champ == QLatin1String("CRÉDIT")) return vb::Variant(l.credit);
        return {};
    }
    if (v == QLatin1String("SETLIBELRACINE")) return vb::Variant(QStringLiteral("Racine ") + vb::CStr(args.value(0)).trimmed());
    return {};
}

// Uses the vouchers gathered by estOk, so it has to run after the job. The number returned is that
// of the vouchers gathered, not of rows the engine reports as updated.
long EditionJournaux::MarqueEditees()
{
    if (m_imprimees.isEmpty()) return 0;
    QList<long> pieces(m_imprimees.cbegin(), m_imprimees.cend());
    std::sort(pieces.begin(), pieces.end());
    const QString H = entetes(m_criteres.historique);
    dao::Database& db = core::base().DbDossier;
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    // Batches of 500 keep the IN list to a bounded length: 1200 vouchers make three updates, of
    // 500, 500 and 200, inside a single transaction.
    for (qsizetype i = 0; i < pieces.size(); i += 500) {
        QStringList n;
        for (qsizetype j = i; j < std::min(pieces.size(), i + 500); ++j)
            n << QString::number(pieces.at(j));
        // dbFailOnError turns a failed update into an error, so the validation below is reached
        // only when every batch went through.
        db.Execute(QStringLiteral("UPDATE ") + H + QStringLiteral(" SET Edit = True WHERE Piece IN (") + n.join(u',')
                + QStringLiteral(")"),
            dao::dbFailOnError);
    }
    t.valide();
    return long(pieces.size());
}

// A job that failed or was stopped marks nothing, even though ESTOK had already gathered its
// vouchers.
void EditionJournaux::FinImpression(bool imprime, const QString& sortie)
{
    if (imprime && !print::ImpressionArretee() && sortieImprimee(sortie)) MarqueEditees();
}

// The job holds this object as its owner, so the object must stay alive until ImprimeEdition
// returns. FinImpression comes after it because the vouchers to mark are known only once the model
// has asked for its lines.
bool EditionJournaux::Imprime(int parametrage, const QString& sortie, const QString& fichierPdf)
{
    const DescriptionJournaux& d = DescriptionJournal(m_criteres.historique);
    if (!PrepareEdition([this](QString* m) { return Prepare(m); }, d.caption)) return false;
    print::TravailImpression travail
        = TravailEdition({ d.code, QStringLiteral("Journal"), parametrage, sortie, fichierPdf, m_criteres.dateEdition, {} }, this);
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    FinImpression(imprime, sortie);
    return imprime;
}

// ---------------------------------------------------------------- centralising journals

std::optional<QString> RequeteCentralisateur(CriteresCentralisateur c, QString* erreur)
{
    const QString L = lignes(c.historique), H = entetes(c.historique);
    QStringList conditions;
    conditions << core::FiltreDate(&c.du, &c.au, L, QStringLiteral("Date"));
    const std::optional<QString> journaux = ConditionCritere(c.journaux, L, QStringLiteral("Journal"), 5, erreur);
    if (!journaux) return std::nullopt;
    conditions << *journaux << ConditionEtats(L, H, c.valides, c.brouillards, c.simulations);
    const std::optional<QString> filtre = ConditionFiltre(c.filtre, erreur);
    if (!filtre) return std::nullopt;
    conditions << *filtre;
    // The outer join keeps the lines whose journal code is not in Journaux; their NomJournal is
    // Null, but their amounts are still totalled.
    QString from = L + QStringLiteral(" LEFT JOIN Journaux ON Journaux.Code = ") + L + QStringLiteral(".Journal");
    if (!c.filtre.trimmed().isEmpty()) editions::SqlEdition(c.filtre, from);
    const QString where = Conjonction(conditions);
    // The year comes first so that sorting the text follows the calendar: '2023/12' comes before
    // '2024/01', whereas '12/2023' would come after '01/2024'.
    const QString mois = QStringLiteral("Format(") + L + QStringLiteral(".Date, 'YYYY/MM')");
    // A group holds a single month, so the smallest date is enough to name it. DateMois is
    // therefore the date of the earliest entry found, not the first day of the month.
    return QStringLiteral("SELECT ") + L + QStringLiteral(".Journal AS Journal, Journaux.Nom AS NomJournal, Format(Min(") + L
        + QStringLiteral(".Date), 'MM/YYYY') AS Mois, Min(") + L + QStringLiteral(".Date) AS DateMois, Sum(")
        + core::SqlDebitSigne(L) + QStringLiteral(") AS Débit, Sum(") + core::SqlCreditSigne(L) + QStringLiteral(") AS Crédit FROM ") + from + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
        + QStringLiteral(" GROUP BY ") + L + QStringLiteral(".Journal, Journaux.Nom, ") + mois + QStringLiteral(" ORDER BY ") + L
        + QStringLiteral(".Journal, ") + mois;
}

JournauxCentralisateurs::JournauxCentralisateurs(CriteresCentralisateur criteres)
    : m_criteres(std::move(criteres))
{
}

vb::Variant JournauxCentralisateurs::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    (void)args;
    const QString v = verbe.trimmed().toUpper();
    if (v == QLatin1String("MYSQL") || v == QLatin1String("INITSQL")) {
        // No verb changes the criteria here, so the text is built once and kept. A refused
        // criterion gives an empty string.
        if (m_requete.isEmpty()) m_requete = RequeteCentralisateur(m_criteres).value_or(QString());
        return vb::Variant(m_requete);
    }
    // The rows are totals of lines already filtered by the SQL, so there is nothing left to
    // refuse.
    if (v == QLatin1String("ESTOK")) return vb::Variant(true);
    return {};
}

// Opens the query only to learn whether it returns a row, and keeps the text for the MYSQL verb.
bool JournauxCentralisateurs::Prepare(QString* message)
{
    QString erreur;
    const std::optional<QString> sql = RequeteCentralisateur(m_criteres, &erreur);
    if (!sql) {
        if (message) *message = erreur;
        return false;
    }
    m_requete = *sql;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(m_requete, dao::dbOpenSnapshot, dao::dbReadOnly);
    const bool vide = rs.Eof();
    rs.Close();
    if (vide && message) *message = AucuneDonnee;
    return !vide;
}

bool JournauxCentralisateurs::Imprime(int parametrage, const QString& sortie, const QString& fichierPdf)
{
    const DescriptionJournaux& d = DescriptionCentralisateur(m_criteres.historique);
    if (!PrepareEdition([this](QString* m) { return Prepare(m); }, d.caption)) return false;
    print::TravailImpression travail = TravailEdition(
        { d.code, QStringLiteral("Journal centralisateur"), parametrage, sortie, fichierPdf, m_criteres.dateEdition, {} }, this);
    // Unlike the detailed journal, nothing follows the job: this edition leaves the printed flag
    // of the vouchers alone.
    return print::moteurImpression().ImprimeEdition(travail);
}

} // namespace statements
