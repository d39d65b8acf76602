/*
 * Finds the supplier lines that remain to be paid, writes the payment entries for those selected,
 * and prints one letter per account. ControleLettres checks what was typed, ChercheEcritures turns
 * the query of RequeteLettres into a list of lines, and the selection helpers compute totals and
 * cheque numbers from that list. Lettrage and ImpressionLettres::Imprime both go through the same
 * helpers, so entries and letters agree as long as they get the same list and the same first
 * cheque. The list must stay sorted by account, as the query returns it: the helpers recognise a
 * new account only by a change from one selected line to the next.
 */
#include "statements/lettres.h"

#include "company/reservations.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/reference.h"
#include "lettering/lettrage.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "print/script.h"
#include "session/acces.h"
#include "statements/requetes.h"

#include <algorithm>
#include <memory>

namespace statements {

namespace {

    // The last cheque of the journal as a number; 0 when it is empty or holds no digits.
    long dernierCheque(const QString& journal)
    {
        const vb::Variant v
            = core::ValeurRequete(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal));
        const QString t = core::EstVide(v) ? QString() : vb::CStr(v).trimmed();
        qsizetype debut = t.size();
        while (debut > 0 && t.at(debut - 1).isDigit())
            --debut;
        // Only the digits at the end count: "AB0012" gives 12. Nine digits at most keep the value
        // within a 32-bit long, and an empty string converts to 0.
        return t.mid(debut).left(9).toLong();
    }

} // namespace

// Only 1 means bills; any other value is treated as cheques, here and in TitreLettres.
QString CodeLettres(int typeEdition)
{
    return typeEdition == 1 ? EditionLettresTraites : EditionLettresCheques;
}

QString TitreLettres(int typeEdition)
{
    return typeEdition == 1 ? QStringLiteral("Edition de lettres traites") : QStringLiteral("Edition de lettres chèques");
}

// Returns the message of the first check that fails, or nothing when the entry is acceptable. The
// order counts: a field is tested for presence before its content is looked up or parsed.
std::optional<QString> ControleLettres(const SaisieLettres& s)
{
    if (!s.validees && !s.brouillard && !s.simulation)
        return QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @Validée et/ou brouillard.");
    if (s.comptes.trimmed().isEmpty()) return MessageCompteFournisseur;
    if (s.dateEdition.trimmed().isEmpty()) return MessageDateEdition;
    // Lettering matches the paid lines with the payment line, so it makes no sense without
    // generated entries; Lettrage letters only inside its generation branch.
    if (s.lettrage && !s.generation) return MessageLettrageSansEcritures;
    if (s.generation && s.journal.trimmed().isEmpty()) return MessageJournalTresorerie;
    if (s.generation && !s.journal.trimmed().isEmpty()) {
        // The type is read from the table, not assumed from the code typed; an empty type is
        // refused like any other than "T".
        const vb::Variant type = core::ValeurRequete(
            QStringLiteral("SELECT Type FROM Journaux WHERE Code = ") + jetsql::sqlTexte(s.journal.trimmed()));
        if (core::EstVide(type) || vb::CStr(type).trimmed().toUpper() != QLatin1String("T"))
            return QStringLiteral("!#Le journal ") + s.journal.trimmed() + QStringLiteral(" n'est pas un journal de trésorerie.");
    }
    // A cheque number is needed only when cheque entries are to be written: bills carry none, and
    // letters without entries do not use up the journal's numbers.
    if (s.typeEdition == 0 && s.generation) {
        if (s.numeroCheque.trimmed().isEmpty()) return MessageNumeroCheque;
        if (!NumeroCheque(s.numeroCheque))
            return QStringLiteral("!#Le numéro de chèque ne doit comporter que des chiffres (8 au plus) . ");
    }
    return std::nullopt;
}

// Has no error result: a refused filter is raised as a runtime error, so callers must expect one.
QString RequeteLettres(const CriteresLettres& c)
{
    QString comptes;
    // The word is looked for anywhere in the text and in either case. It restricts the search to
    // accounts starting with 40, so an account on another root has to be typed.
    if (c.comptes.contains(QLatin1String("TOUT"), Qt::CaseInsensitive))
        comptes = QStringLiteral(" ((Ecritures.Compte Like '40*')) ");
    else {
        editions::CritereSQLOptions o;
        o.longueur = 9;
        // The accounts typed are the accounts paid: a supplier kept on another root (a 467 creditor,
        // a 404 of fixed assets) gets its letter too.
        comptes = editions::CritereSQL(c.comptes, QStringLiteral("Ecritures"), QStringLiteral("Compte"), o);
    }
    core::ChampPeriode du { c.du, QStringLiteral("JMA") }, au { c.au, QStringLiteral("JMA") };
    const QString periode = core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), QStringLiteral("Date"));
    QString erreur;
    const std::optional<QString> filtre = ConditionFiltre(c.filtre, &erreur);
    if (!filtre) vb::leveErreur(3075, erreur);

    // The journals are chosen by type here, and the SQL then gets a plain list of quoted codes.
    // Type "D" joins type "A" only when `journauxOD` is set.
    QStringList codes;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Type FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString type = core::TexteOuVide(rs(QStringLiteral("Type")).Value()).trimmed().toUpper();
        if (type == QLatin1String("A") || (c.journauxOD && type == QLatin1String("D")))
            codes << jetsql::sqlTexte(core::TexteOuVide(rs(QStringLiteral("Code")).Value()));
    }
    rs.Close();
    // An empty IN list would not be valid SQL; with no eligible journal, a condition that is
    // always false gives an empty result instead of an error.
    const QString journaux = codes.isEmpty()
        ? QStringLiteral(" (Ecritures.Journal = '') AND (1 = 0) ")
        : QStringLiteral(" (Ecritures.Journal IN (") + codes.join(u',') + QStringLiteral(")) ");

    // Both forms of an unlettered line are needed: in SQL, comparing Null with '' is not true, so
    // the first test alone would miss the Null ones.
    QStringList conditions { comptes, periode, *filtre, journaux, QStringLiteral(" (Ecritures.CarLett = '' OR Ecritures.CarLett IS NULL) ") };
    QString where;
    for (const QString& cond : conditions) {
        // A blank condition means no restriction; joining it would leave an AND with nothing
        // beside it.
        if (cond.trimmed().isEmpty()) continue;
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + cond;
    }
    QString from = QStringLiteral("Ecritures");
    if (!filtre->isEmpty()) editions::SqlEdition(where, from);
    // The sort by account is a contract, not a matter of display: GetNumCheque and
    // ComptesSelectionnes depend on it. All columns are taken because ChercheEcritures reads
    // several by name and hands the whole row to MontantSigne.
    return QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" WHERE ") + where
        + QStringLiteral(" ORDER BY Ecritures.Compte, Ecritures.Date;");
}

QList<LigneLettre> ChercheEcritures(const CriteresLettres& c)
{
    QList<LigneLettre> lignes;
    lignes.reserve(500);
    // When all three states are asked for, the state test per line is skipped and the second
    // recordset is never opened.
    const bool tous = c.validees && c.brouillard && c.simulation;
    dao::Recordset lignesTable;
    if (!tous) {
        lignesTable = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
        // The index on Numero is set before the loop because EtatEcriture is asked about one line
        // at a time, by its number.
        lignesTable.setIndex(QStringLiteral("Numero"));
    }
    const int decimales = core::dossier().NbDecimalesDossier;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(RequeteLettres(c), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const long numero = long(core::ValNum(rs(QStringLiteral("Numero")).Value()));
        if (!tous
            && !entry::EtatEcriture(c.validees, c.brouillard, c.simulation, lignesTable, QStringLiteral("Ecritures"), numero))
            continue;
        LigneLettre l;
        l.compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value()).trimmed();
        l.reference = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
        l.date = core::SansNull(rs(QStringLiteral("Date")).Value());
        l.libelle = core::TexteOuVide(rs(QStringLiteral("LibManu")).Value());
        // What the line leaves due: a credit counts positive.
        l.montant = core::Arrondi(-core::MontantSigne(rs).toDouble(), decimales);
        l.numero = numero;
        // A flag without a value counts as not generated, like zero.
        const vb::Variant g = core::SansNull(rs(QStringLiteral("FlGenere")).Value());
        l.genere = !g.isEmpty() && core::ValNum(g) != 0;
        // Lines that Lettrage has already flagged start unselected, so that they are not paid a
        // second time unless someone selects them again.
        l.selectionnee = !l.genere;
        lignes << l;
    }
    rs.Close();
    if (!tous) core::FermeRecordset(lignesTable);
    return lignes;
}

// One row of the list, its columns separated by tabs. Texts are cut to fixed widths, and an
// invalid date leaves its column empty while keeping the tab, so the later columns do not shift.
QString TexteLigne(const LigneLettre& l)
{
    const QString date = vb::IsDate(l.date) ? vb::Format(l.date, QStringLiteral("dd/mm/yy")) : QString();
    QString montant = vb::Format(vb::Variant(l.montant), core::formatsMontant().FormatMontant);
    if (montant.size() <= 10) montant += QString(8, u' ');
    return l.compte.left(12) + u'\t' + l.reference.left(10) + u'\t' + date + u'\t' + l.libelle.left(30) + u'\t' + montant
        + u'\t' + (l.genere ? QStringLiteral(" Oui ") : QStringLiteral(" Non "));
}

// Sums only the selected lines of exactly this account; 0 when there are none, negative when
// credit notes exceed invoices. Rounding the sum removes the binary residue that adding doubles
// leaves, which matters because Lettrage compares the total with 0.
double GetTotal(const QList<LigneLettre>& lignes, const QString& compte)
{
    double total = 0;
    for (const LigneLettre& l : lignes)
        if (l.selectionnee && l.compte == compte.trimmed()) total += l.montant;
    return core::Arrondi(total, core::dossier().NbDecimalesDossier);
}

// The number grows by one at each change of account among the selected lines. From 100, with two
// lines of one account and then one line of another, the first gets 100 and the second 101. An
// account with no selected line uses no number, and asking for one returns `premier`.
long GetNumCheque(const QList<LigneLettre>& lignes, const QString& compte, long premier)
{
    long numero = premier;
    QString courant;
    for (const LigneLettre& l : lignes) {
        if (!l.selectionnee) continue;
        if (!courant.isEmpty() && l.compte != courant) ++numero;
        courant = l.compte;
        if (courant == compte.trimmed()) return numero;
    }
    return premier;
}

// Compares with the last account only. In an unsorted list an account could come out twice, and
// Lettrage would then pay its full total twice.
QStringList ComptesSelectionnes(const QList<LigneLettre>& lignes)
{
    QStringList comptes;
    for (const LigneLettre& l : lignes)
        if (l.selectionnee && (comptes.isEmpty() || comptes.last() != l.compte)) comptes << l.compte;
    return comptes;
}

// One account with a negative total blocks the whole selection, since a letter cannot pay a
// negative sum. A total of exactly zero is accepted.
bool SelectionImprimable(const QList<LigneLettre>& lignes)
{
    const QStringList comptes = ComptesSelectionnes(lignes);
    if (comptes.isEmpty()) return false;
    for (const QString& c : comptes)
        if (GetTotal(lignes, c) < 0) return false;
    return true;
}

// A Null gives an empty proposal; anything else, even a blank, goes trimmed through
// ReferenceSuivante.
QString ChequeSuivant(const QString& journal)
{
    const vb::Variant v = core::ValeurRequete(
        QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.trimmed()));
    if (v.isNull()) return {};
    return entry::ReferenceSuivante(core::EstVide(v) ? QString() : vb::CStr(v).trimmed());
}

// Eight digits give 99999999 at most, which fits in a long. Leading zeros are lost: "0042" gives
// 42. Nothing is returned for an invalid text, which keeps it distinct from a valid 0.
std::optional<long> NumeroCheque(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty() || t.size() > 8) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit()) return std::nullopt;
    return t.toLong();
}

// The lock is taken on the trimmed code, and LibereJournalLettres must use the same form to
// release it.
QString ReserveJournalLettres(const QString& journal)
{
    return company::VerrouEnregistrement(OptionJournalLettres, journal.trimmed());
}

void LibereJournalLettres(const QString& journal)
{
    if (!journal.trimmed().isEmpty()) session::LibereOptionContexte(OptionJournalLettres, journal.trimmed());
}

// ---------------------------------------------------------------- treasury entries and lettering

IssueLettrage Lettrage(const QList<LigneLettre>& lignes, const ParametresLettrage& p)
{
    // Pays each selected account in turn: writes its voucher, letters it with the lines it pays,
    // and flags those lines, all in one transaction. `fait` becomes true only after the commit;
    // otherwise `refus` holds either a message already shown to the user or a short word naming
    // the step that failed.
    IssueLettrage issue;
    const QStringList comptes = ComptesSelectionnes(lignes);
    if (comptes.isEmpty()) {
        // Nothing selected counts as done, and no transaction is opened.
        issue.fait = true;
        return issue;
    }
    // Shows the message as well as storing it; the refusals written directly into `issue` are not
    // displayed here.
    auto refuse = [&issue](const QString& message) {
        issue.refus = message;
        core::MsgBoite(message, QStringLiteral("Lettres"));
        return issue;
    };
    company::TransactionPoste transaction;
    if (!transaction.debutee()) {
        issue.refus = QStringLiteral("transaction");
        return issue;
    }
    try {
        const QString journal = p.journal.trimmed();
        QString contrepartie;
        if (p.generation) {
            const vb::Variant c = core::ValeurRequete(
                QStringLiteral("SELECT cmptsold FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal));
            contrepartie = core::EstVide(c) ? QString() : vb::CStr(c).trimmed();
            if (contrepartie.isEmpty())
                return refuse(QStringLiteral("!#Le journal ") + journal + QStringLiteral(" n'a pas de compte de trésorerie."));
            // Read inside the bracket: another workstation's letters are committed by now.
            if (p.typeEdition == 0) {
                // With 1500 as the journal's last cheque, a first number of 1500 is refused and
                // 1501 accepted, so a number already used is not given again.
                const long dernier = dernierCheque(journal);
                if (p.premierCheque <= dernier)
                    return refuse(QStringLiteral("!#Le premier numéro de chèque doit être supérieur@au dernier chèque du journal (")
                        + QString::number(dernier) + QStringLiteral(")."));
            }
        }
        // A bill is dated at its due date when that is a valid date; in all other cases the
        // edition date serves. The voucher, its lines and the lettering share this date.
        const vb::Variant date
            = p.typeEdition == 1 && vb::IsDate(p.dateEcheance) ? p.dateEcheance : p.dateEdition;
        // Stays 0 until a voucher is written, which later prevents overwriting the journal's last
        // cheque when no payment was generated.
        long dernierNumero = 0;
        for (const QString& compte : comptes) {
            const double total = GetTotal(lignes, compte);
            // The numbers of the lines this payment settles, used for the lettering and then for
            // the flags.
            QList<long> payees;
            for (const LigneLettre& l : lignes)
                if (l.selectionnee && l.compte == compte) payees << l.numero;
            // When invoices and credit notes cancel out there is nothing to pay: the account gets
            // neither voucher nor lettering, but its lines are still flagged below.
            if (p.generation && total != 0) {
                const vb::Variant nom = core::ValeurRequete(
                    QStringLiteral("SELECT Nom FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte));
                const QString nomTiers = core::EstVide(nom) ? QString() : vb::CStr(nom).trimmed();
                // An account with a zero total still counts in the numbering. With accounts A, B
                // and C from 100 and B at zero, A gets 100 and C gets 102, the same numbers as on
                // their letters.
                const long cheque = GetNumCheque(lignes, compte, p.premierCheque);
                // The supplier's name is cut so that the label holds in the line's field, its ")" kept.
                const QString debut = p.typeEdition == 1
                    ? QStringLiteral("Règlement Traite (")
                    : QStringLiteral("Règlement chèque N° ") + QString::number(cheque) + QStringLiteral(" (");
                // One character is kept back for the closing bracket. The lower bound of 0
                // matters: QString::left returns the whole string when given a negative length.
                const QString libelle
                    = debut + nomTiers.left(std::max<qsizetype>(0, LongueurLibelleLigne - debut.size() - 1)) + QStringLiteral(")");
                entry::EntetePiece e;
                entry::InitEntetePiece(e);
                e.Journal = journal;
                e.Date = date;
                e.LibPiece = libelle.left(30);
                // The amount is always positive; the direction is carried by Sens alone.
                const vb::Currency montant = vb::Currency::fromDouble(std::abs(total));
                const int sens = total > 0 ? 1 : -1; // the supplier's credit is paid by a debit
                // Both lines come from the same template and differ only in account and sign,
                // which guarantees a balanced voucher.
                const auto ligne = [&](const QString& c, int s) {
                    entry::LigneEcriture l;
                    entry::InitLigneEcriture(l);
                    l.Compte = c;
                    l.Journal = journal;
                    l.Date = date;
                    if (p.typeEdition == 0) l.Reference = QString::number(cheque);
                    l.LibManu = libelle;
                    l.Sens = s;
                    l.Montant = montant;
                    l.devMontant = montant;
                    return l;
                };
                // The supplier's line must stay first: the lettering below takes the number of
                // element 0 once EcritPiece has run.
                QList<entry::LigneEcriture> ecritures { ligne(compte, sens), ligne(contrepartie, -sens) };
                // A failure here cancels everything, including the vouchers already written for
                // the accounts before this one.
                if (!entry::EcritPiece(e, ecritures)) {
                    transaction.annule();
                    issue.refus = QStringLiteral("piece");
                    return issue;
                }
                // The list grows during the loop, so after a later failure it still names vouchers
                // that were cancelled; read it only when `fait` is true.
                issue.pieces << long(core::ValNum(e.Piece));
                dernierNumero = cheque;
                // An account that cannot be lettered keeps its payment and simply skips this step.
                if (p.lettrage && lettering::CompteLettrable(compte)) {
                    lettering::Ensemble ens;
                    ens.compte = compte;
                    ens.numeros = payees;
                    // Adding the payment line balances the set: invoices of 100 and 50 and a
                    // credit note of 20 are matched by a debit of 130.
                    ens.numeros << long(core::ValNum(ecritures.at(0).Numero));
                    ens.type = QStringLiteral("S");
                    ens.date = date;
                    ens.ignorePostePropre = true;
                    const lettering::Issue r = lettering::LettreEnsemble(ens);
                    if (!r.fait) {
                        transaction.annule();
                        issue.refus = r.refus.isEmpty() ? QStringLiteral("lettrage") : r.refus;
                        return issue;
                    }
                }
            }
            // Done whether or not entries were generated, so that the next search shows these
            // lines as already treated.
            for (long n : payees)
                core::ExecuteSQL(QStringLiteral("UPDATE Ecritures SET FlGenere = True WHERE Numero = ") + QString::number(n));
        }
        // Cheque numbers rise with the accounts, so the last one written is the highest. It is
        // stored in the same transaction as the vouchers, and the next run checks its first number
        // against it.
        if (p.generation && p.typeEdition == 0 && dernierNumero > 0)
            core::ExecuteSQL(QStringLiteral("UPDATE Journaux SET Cheque = ") + jetsql::sqlTexte(QString::number(dernierNumero))
                + QStringLiteral(" WHERE Code = ") + jetsql::sqlTexte(journal));
    } catch (const vb::Erreur& e) {
        // A database error raised at any step above ends here and undoes the work for all the
        // accounts.
        transaction.annule();
        return refuse(QStringLiteral("!#Les écritures de règlement n'ont pas pu être enregistrées :@") + e.description());
    }
    if (!transaction.valide()) {
        issue.refus = QStringLiteral("validation");
        return issue;
    }
    issue.fait = true;
    return issue;
}

// ---------------------------------------------------------------- the run

bool ImpressionLettres::Imprime()
{
    // Prints for each account its header, one detail block per selected line, the payment and the
    // footer. The result is false only when nothing is selected; a job stopped midway still
    // returns true.
    const QStringList comptes = ComptesSelectionnes(lignes);
    if (comptes.isEmpty()) return false;
    // The two sources are registered once and refilled for each account and line, so their fields
    // must be set before the block that prints them.
    auto tiers = std::make_shared<SourceLigne>();
    auto ecr = std::make_shared<SourceLigne>();
    print::script::AffecteSource(QStringLiteral("TIERS"), tiers);
    print::script::AffecteSource(QStringLiteral("ECR"), ecr);
    const vb::Variant banque = core::ValeurRequete(
        QStringLiteral("SELECT domi FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.trimmed()));
    for (const QString& compte : comptes) {
        const double total = GetTotal(lignes, compte);
        // The assignment replaces the whole set of fields, so nothing of the previous account
        // remains; the name and address must therefore be inserted after it.
        tiers->champs = { { QStringLiteral("Compte"), vb::Variant(compte) }, { QStringLiteral("Montant"), vb::Variant(total) },
            { QStringLiteral("NumCheque"), typeEdition == 0 ? vb::Variant(QString::number(GetNumCheque(lignes, compte, premierCheque))) : vb::Variant(QString()) },
            { QStringLiteral("DateEdition"), vb::Variant(dateEdition) }, { QStringLiteral("Echeance"), vb::Variant(dateEcheance) },
            { QStringLiteral("Banque"), core::SansNull(banque) } };
        for (const char* champ : { "Nom" })
            tiers->champs.insert(QString::fromLatin1(champ),
                core::SansNull(core::ValeurRequete(QStringLiteral("SELECT ") + QString::fromLatin1(champ)
                    + QStringLiteral(" FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte))));
        // The name comes from PlanCp but the address from PlanTiers, each field by its own query.
        for (const char* champ : { "Adresse", "Suite", "CodeP", "Ville" })
            tiers->champs.insert(QString::fromLatin1(champ),
                core::SansNull(core::ValeurRequete(QStringLiteral("SELECT ") + QString::fromLatin1(champ)
                    + QStringLiteral(" FROM PlanTiers WHERE Compte = ") + jetsql::sqlTexte(compte))));
        print::ImprimeBlocs(QStringLiteral("EnteteLettre"), print::BlocsSimples);
        for (const LigneLettre& l : lignes) {
            if (!l.selectionnee || l.compte != compte) continue;
            ecr->champs = { { QStringLiteral("Reference"), vb::Variant(l.reference) }, { QStringLiteral("Date"), l.date },
                { QStringLiteral("LibManu"), vb::Variant(l.libelle) }, { QStringLiteral("Montant"), vb::Variant(l.montant) },
                { QStringLiteral("Numero"), vb::Variant(qint32(l.numero)) } };
            print::ImprimeBlocs(QStringLiteral("Detail"), print::BlocsSimples);
        }
        print::ImprimeBlocs(QStringLiteral("Reglement"), print::BlocsSimples);
        print::ImprimeBlocs(QStringLiteral("PiedLettre"), print::BlocsSimples);
        // Tested only after the footer, so the loop sends the blocks of the current letter and
        // then skips the remaining accounts.
        if (print::ImpressionArretee()) break;
    }
    return true;
}

// The verb is compared as it is, without trimming or change of case, so the caller must pass it in
// capitals.
vb::Variant ImpressionLettres::Verbe(const QString& verbe, QList<vb::Variant>& args) const
{
    // A line takes its answer from the selection; a number that is not in the list is refused.
    if (verbe == QLatin1String("ESTOK")) {
        const long n = long(core::ValNum(args.value(0)));
        for (const LigneLettre& l : lignes)
            if (l.numero == n) return vb::Variant(l.selectionnee);
        return vb::Variant(false);
    }
    if (verbe == QLatin1String("GETBANQUE"))
        return core::SansNull(core::ValeurRequete(
            QStringLiteral("SELECT domi FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.trimmed())));
    if (verbe == QLatin1String("LIRE") || verbe == QLatin1String("FLAGIMPR") || verbe == QLatin1String("FLAGNONIMPR"))
        return vb::Variant(true);
    return {};
}

} // namespace statements
