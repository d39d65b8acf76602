/*
 * Builds the figures of the VAT editions: monthly sums by rate from the VAT lines, and the VAT of
 * invoices recovered from the payments that settle them. Verbe drives the work: INITSQL returns a
 * statement and computes the credit, ESTOK passes a payment to SetTab, which reads the invoice
 * lines, prorates them and merges them into m_tableau. GETBASE, GETTTC and GETPRORATA then read
 * what the last payment left. TAUX and CUMUL go through m_tableau, and CUMUL copies a line to
 * m_courante, from which ValeurNumerotee answers. m_tableau must stay sorted by rate, then month.
 */
#include "vat/editiontva.h"

#include "company/preferences.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"
#include "print/impression.h"
#include "statements/requetes.h"
#include "vat/lecture.h"

#include <QSet>

#include <cmath>

namespace vat {

namespace {
    int decimales() { return core::dossier().NbDecimalesDossier; }
    // Sums are rounded to four decimals as they are built, so binary residue does not pile up or
    // upset comparisons: 0.1 + 0.2 gives 0.3 and not 0.30000000000000004.
    double monnaie(double x)
    {
        return core::Arrondi(x, 4);
    }

    // Year first, so that sorting or comparing the text puts the months in calendar order.
    const QString kMois = QStringLiteral("Format(Ecritures.Date, \"yyyy/mm\")");
    // The signed amount of a line of Ecritures.
    const QString kMontant = core::SqlMontantSigne(QStringLiteral("Ecritures"));
    // The three conditions do not overlap: 44562 is taken out of the deductible accounts to have
    // its own column, and 44567 is taken out without going to another, so it weighs nothing in the
    // monthly sums.
    const QString kSiCollectee = QStringLiteral("Ecritures.Compte LIKE '4457*'");
    const QString kSiDeductible
        = QStringLiteral("Ecritures.Compte LIKE '4456*' AND Ecritures.Compte NOT LIKE '44562*' AND Ecritures.Compte NOT LIKE '44567*'");
    const QString kSiImmo = QStringLiteral("Ecritures.Compte LIKE '44562*'");

    // A line that fails the condition counts as 0 instead of being filtered out, which lets one
    // grouped row carry several of these sums side by side. The sign is turned for collected VAT
    // so that it reads positive.
    QString somme(const QString& si, bool negatif)
    {
        return QStringLiteral("Sum(iif(") + si + QStringLiteral(", ") + kMontant + (negatif ? QStringLiteral(" * -1") : QString())
            + QStringLiteral(",0))");
    }

    // The month "yyyy/mm" of "01/" + a field "mm/yy"; "" when it is no date.
    QString moisDuChamp(const QString& champ)
    {
        // The field "03/24" becomes "01/03/24" before DateSiecle settles its century.
        const vb::Variant d = core::DateSiecle(vb::Variant(QStringLiteral("01/") + champ.trimmed()));
        if (d.isEmpty() || d.isNull()) return {};
        return vb::Format(d, QStringLiteral("yyyy/mm"));
    }

    vb::Variant premierJour(const QString& champ)
    {
        if (champ.trimmed().isEmpty()) return {};
        return core::DateSiecle(vb::Variant(QStringLiteral("01/") + champ.trimmed()));
    }

    bool commence(const QString& compte, const char* racine) { return compte.startsWith(QLatin1String(racine)); }

} // namespace

// The letter is read without regard to case or surrounding spaces, and whatever is neither E nor
// G, an empty letter included, gives the debit edition. Verbe chooses its statements by the number
// set here.
TypeEditionTva TypeEditionTvaDe(const QString& lettre)
{
    const QString l = lettre.trimmed().toUpper();
    if (l == QLatin1String("E")) return { l, EditionTvaEncaissement, 2, QStringLiteral("Tva encaissement/décaissement") };
    if (l == QLatin1String("G")) return { l, EditionTvaGlobale, 3, QStringLiteral("Tva globale") };
    return { QStringLiteral("T"), EditionTvaDebit, 1, QStringLiteral("Tva débit") };
}

// Answers 1 for a line with FlEnc set and 0 otherwise, so the caller can count them. The total on
// accounts 40 and 41 builds up over the lines whatever their FlEnc, while the VAT amounts are
// overwritten: the caller must collect them before passing the next line. With sens -1 and montant
// 20 on a 4457 account, v is -20 and collectee becomes 20.
int ExtractMontant(const LigneTvaLue& ligne, MontantsTva& m)
{
    const double v = monnaie(ligne.sens * ligne.montant);
    const QString& c = ligne.compte;
    if (commence(c, "41") || commence(c, "40"))
        m.ttc = monnaie(m.ttc + v);
    else if (ligne.flEnc) {
        // The longer roots 44562 and 44567 must be tested before 4456, which would otherwise take
        // their lines as ordinary deductible VAT.
        if (commence(c, "4457"))
            m.collectee = -v;
        else if (commence(c, "44562"))
            m.immo = v;
        else if (commence(c, "44567"))
            m.credit = v;
        else if (commence(c, "4456"))
            m.abs = v;
    }
    return ligne.flEnc ? 1 : 0;
}

void EditionTva::VerifieFiltre() const
{
    // Makes the same check as conditionCommune, with the same error, but without building a
    // statement, so a bad filter can be refused before the edition starts.
    QString erreur;
    if (!statements::ConditionFiltre(filtre, &erreur)) throw vb::Erreur(vb::ErrAppelIncorrect, erreur);
}

QString EditionTva::conditionDates(const QString& colonne) const
{
    core::ChampPeriode du { moisDebut, QStringLiteral("MA") };
    core::ChampPeriode au { moisFin, QStringLiteral("MA") };
    return core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), colonne);
}

// Returns the WHERE condition and fills `tables` with the FROM clause that goes with it. For debit
// it keeps the 445 lines with FlEnc at 0; otherwise it keeps the lines of type T journals on
// third-party accounts (403 and 413 left out), 665 and 765, provided they bear a reference, since
// SetTab finds the invoice by it.
QString EditionTva::conditionCommune(QString* tables, bool debit)
{
    *tables = QStringLiteral("Ecritures INNER JOIN Journaux ON Ecritures.Journal = Journaux.Code ");
    QString condition;
    if (debit) {
        QString journaux = QStringLiteral(" (Journaux.Type = 'A' OR Journaux.Type = 'V' OR Journaux.Type = 'T'");
        if (company::GetPref(QStringLiteral("TVA1")).trimmed().toUpper() == QLatin1String("O"))
            journaux += QStringLiteral(" OR Journaux.Type = 'D'");
        journaux += QStringLiteral(") ");
        condition = QStringLiteral(" Ecritures.Compte LIKE '445*'  AND Ecritures.FlEnc = 0  AND") + journaux;
        // Refreshed for debit alone: it gathers the journal, date and filter conditions without
        // the test on account 445.
        m_conditionJournal = journaux;
    } else {
        condition = QStringLiteral(" Journaux.Type = 'T'  AND ( Ecritures.Compte LIKE '41*' OR Ecritures.Compte LIKE '40*' or "
                                   "Ecritures.compte LIKE '665*' OR Ecritures.Compte LIKE '765*') AND ( Ecritures.Compte NOT LIKE "
                                   "'413*' AND Ecritures.Compte NOT LIKE '403*' ) AND Ecritures.Reference <> '' ");
    }
    const QString dates = conditionDates(QStringLiteral("Date"));
    if (!dates.isEmpty()) {
        condition += QStringLiteral(" AND ") + dates;
        if (debit) m_conditionJournal += QStringLiteral(" AND ") + dates;
    }
    QString erreur;
    // No value means the filter was refused and raises an error; an empty text means there is no
    // filter, and adding it would leave a dangling AND.
    const std::optional<QString> f = statements::ConditionFiltre(filtre, &erreur);
    if (!f) throw vb::Erreur(vb::ErrAppelIncorrect, erreur);
    if (!f->isEmpty()) {
        condition += QStringLiteral(" AND ") + *f;
        if (debit) m_conditionJournal += QStringLiteral(" AND ") + *f;
    }
    editions::SqlEdition(condition, *tables);
    return condition;
}

QString EditionTva::CreeRequete()
{
    QString tables;
    // Must stay a statement of its own ahead of the SQL text, because the call fills `tables`,
    // which that text then reads.
    const QString condition = conditionCommune(&tables, true);
    // Gives one row per rate and month. Collected VAT of 200 with 50 deductible and 30 on fixed
    // assets gives a Solde of 120. The HAVING clause drops a group whose three sums add up to 0,
    // such as one made of 44567 lines alone.
    const QString select = QStringLiteral("SELECT ") + kMois + QStringLiteral(" as DateTva, ") + somme(kSiCollectee, true)
        + QStringLiteral(" as TvaCollectee, ") + somme(kSiDeductible, false) + QStringLiteral(" as TvaABS, ") + somme(kSiImmo, false)
        + QStringLiteral(" as TvaImmo, Ecritures.TxTva, ([TvaCollectee] - [TvaABS] - [TvaImmo]) as Solde ");
    return select + QStringLiteral(" FROM ") + tables + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" GROUP BY Ecritures.TxTva, ") + kMois + QStringLiteral("  HAVING (") + somme(kSiCollectee, true)
        + QStringLiteral("  + ") + somme(kSiDeductible, false) + QStringLiteral("  + ") + somme(kSiImmo, false)
        + QStringLiteral(") <> 0  ORDER BY Ecritures.TxTva, ") + kMois + QStringLiteral("; ");
}

QString EditionTva::CreeRequeteBase()
{
    // Uses the same condition and month format as CreeRequete, so that SetTableauDebit can match
    // the rows by rate and month. The rows are not grouped here: there is one per VAT line.
    QString tables;
    const QString condition = conditionCommune(&tables, true);
    // The pièce's lines on the roots of the VAT line's account, each line's amount without its side.
    const QString select = QStringLiteral("SELECT Ecritures.Piece, ") + kMois
        + QStringLiteral(" as DateTva,  (SELECT SUM(") + core::SqlMontantDeSonCote(QStringLiteral("E1"))
        + QStringLiteral(
            ") FROM Ecritures as E1, PlanTva WHERE PlanTva.Compte = "
            "Ecritures.Compte  AND LEFT(E1.Compte, LEN(PlanTva.Racine))  = PlanTva.Racine AND E1.Piece = "
            "Ecritures.Piece) As BaseHT,  Ecritures.TxTva ");
    return select + QStringLiteral(" FROM ") + tables + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" ORDER BY Ecritures.TxTva, ") + kMois + QStringLiteral("; ");
}

// Gives a row per reference, two-digit account root and date, with the values SetTab needs to find
// and prorate the invoice. The signed sum is turned round, so a credit on a customer account reads
// positive.
QString EditionTva::CreeRequeteEncaissement()
{
    QString tables;
    const QString condition = conditionCommune(&tables, false);
    return QStringLiteral("SELECT Ecritures.Reference, left(Ecritures.compte, 2) as Rac,  (Ecritures.[Date]) "
                          " AS [Date], Sum(")
        + core::SqlMontantSigne(QStringLiteral("Ecritures")) + QStringLiteral(" * -1) as Solde  FROM ")
        + tables + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" GROUP BY Ecritures.Reference, Left(Ecritures.Compte, 2),  (Ecritures.[Date])  "
                         "ORDER BY Ecritures.Reference;");
}

void EditionTva::VideTableau()
{
    // An empty table is one free line, not an empty list; TableauVide and fusionne recognise it by
    // that. Clearing m_annexes makes the next SetTab read the journals and PlanTva again.
    m_tableau = { LigneTvaMois {} };
    m_annexes = false;
}

bool EditionTva::TableauVide() const { return m_tableau.size() <= 1 && (m_tableau.isEmpty() || m_tableau.first().libre()); }

void EditionTva::SetTableauDebit()
{
    // Replaces the whole table, so it has to run before payments are merged into it, as Verbe does
    // for the global edition. The query's order already gives the sort by rate and month that
    // fusionne expects.
    QList<LigneTvaMois> lignes;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(CreeRequete(), dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneTvaMois l;
        l.taux = NombreChamp(rs, QStringLiteral("TxTva"));
        l.mois = TexteChamp(rs, QStringLiteral("DateTva"));
        l.montants = { monnaie(NombreChamp(rs, QStringLiteral("TvaCollectee"))),
            monnaie(NombreChamp(rs, QStringLiteral("TvaABS"))),
            monnaie(NombreChamp(rs, QStringLiteral("TvaImmo"))), 0 };
        lignes << l;
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    // The rate is an exact key here, which works because both queries read it from the same field
    // without rounding.
    QHash<QPair<double, QString>, qsizetype> position;
    for (qsizetype i = 0; i < lignes.size(); ++i) position.insert({ lignes[i].taux, lignes[i].mois }, i);
    dao::Recordset bases = core::base().DbDossier.OpenRecordset(CreeRequeteBase(), dao::dbOpenSnapshot);
    while (!bases.Eof()) {
        const auto i = position.constFind(
            { NombreChamp(bases, QStringLiteral("TxTva")), TexteChamp(bases, QStringLiteral("DateTva")) });
        // A base without a matching line is passed over: its group was dropped by the HAVING
        // clause of CreeRequete.
        if (i != position.cend())
            lignes[*i].montants[3]
                = monnaie(lignes[*i].montants[3] + NombreChamp(bases, QStringLiteral("BaseHT")));
        bases.MoveNext();
    }
    core::FermeRecordset(bases);
    m_tableau = lignes.isEmpty() ? QList<LigneTvaMois> { LigneTvaMois {} } : lignes;
}

void EditionTva::chargeAnnexes()
{
    if (m_annexes) return;
    m_typesJournaux.clear();
    m_racines.clear();
    dao::Recordset j = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Type FROM Journaux"), dao::dbOpenSnapshot);
    while (!j.Eof()) {
        // Code and type are trimmed and put in upper case because lignesReference looks the
        // journal up in that form.
        m_typesJournaux.insert(TexteChamp(j, QStringLiteral("Code")).trimmed().toUpper(),
            TexteChamp(j, QStringLiteral("Type")).trimmed().toUpper());
        j.MoveNext();
    }
    core::FermeRecordset(j);
    dao::Recordset r = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Compte, Racine FROM PlanTva"), dao::dbOpenSnapshot);
    while (!r.Eof()) {
        // An account may be tied to several roots, hence a list for each.
        m_racines[TexteChamp(r, QStringLiteral("Compte"))] << TexteChamp(r, QStringLiteral("Racine"));
        r.MoveNext();
    }
    core::FermeRecordset(r);
    // Set last, so that a read interrupted by an error is done again at the next call.
    m_annexes = true;
}

// Adds the reference's lines from one table to `lignes`, `m` and `comptees`, which go on from one
// call to the next so that SetTab can total the earlier and current years. Lines from journals of
// another type are ignored. Returns the last pièce retained, 0 when there is none.
long EditionTva::lignesReference(const QString& table, const QString& reference, const QString& typeJournal,
    QList<LigneTvaMois>& lignes, MontantsTva& m, int& comptees, const QString& mois)
{
    long piece = 0;
    // The reference's lines in the order of its index (by account).
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Piece, Journal, Compte, Montant, Sens, Signe, FlEnc, TxTVA FROM ") + table
            + QStringLiteral(" WHERE Reference = ") + jetsql::sqlTexte(reference)
            + QStringLiteral(" ORDER BY Compte, Numero"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        if (m_typesJournaux.value(TexteChamp(rs, QStringLiteral("Journal")).trimmed().toUpper())
            == typeJournal) {
            piece = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Piece")));
            // Rounded so that rates differing by a tiny residue fall on the same line; the search
            // below compares them exactly.
            const double taux = core::Arrondi(NombreChamp(rs, QStringLiteral("TxTVA")), decimales());
            LigneTvaLue l;
            l.compte = TexteChamp(rs, QStringLiteral("Compte"));
            l.montant = core::MontantDeSonCote(rs).toDouble();
            l.sens = static_cast<int>(NombreChamp(rs, QStringLiteral("Sens")));
            l.flEnc = vb::CBool(core::ValeurChamp(rs, QStringLiteral("FlEnc")));
            comptees += ExtractMontant(l, m);
            if (!m.nuls()) {
                // Starts at 1 because SetTab puts a free line at index 0. The rate is enough to
                // find the line, as all of them bear the payment's month.
                qsizetype i = 1;
                while (i < lignes.size() && lignes[i].taux != taux) ++i;
                if (i == lignes.size()) lignes << LigneTvaMois { taux, mois, { 0, 0, 0, 0 } };
                auto& t = lignes[i].montants;
                t = { monnaie(t[0] + m.collectee), monnaie(t[1] + m.abs), monnaie(t[2] + m.immo), monnaie(t[3] + m.credit) };
                // The VAT amounts are now in the rate's line and go back to 0 so as not to be
                // counted again with the next line. The total m.ttc is kept, since it belongs to
                // the whole reference.
                m.collectee = m.abs = m.immo = m.credit = 0;
            }
        }
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    return piece;
}

double EditionTva::basesPiece(long piece)
{
    // Each VAT line of the pièce, for each root PlanTva ties to its account, gives a row (its
    // rate, its month, the sum of the pièce's lines on the root); the rows of the current and
    // the earlier years taken as one set, a row met again counted once: two VAT lines of the
    // same rate and month on one root bring the pièce's base once.
    double total = 0;
    // Declared outside the loop on the tables, so a row found in HEcritures is not counted again
    // from Ecritures.
    QSet<QString> vues;
    for (const QString& table : { QStringLiteral("HEcritures"), QStringLiteral("Ecritures") }) {
        struct Ligne
        {
            QString compte;
            double montant;
            double taux;
            QString mois;
        };
        QList<Ligne> lignes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Compte, Montant, Sens, Signe, TxTVA, [Date] FROM ") + table
                + QStringLiteral(" WHERE Piece = ") + QString::number(piece),
            dao::dbOpenSnapshot);
        // The sign is reversed, so the credit lines of a sale bring a positive base.
        for (; !rs.Eof(); rs.MoveNext())
            lignes << Ligne { TexteChamp(rs, QStringLiteral("Compte")), -core::MontantSigne(rs).toDouble(),
                NombreChamp(rs, QStringLiteral("TxTVA")),
                vb::Format(core::ValeurChamp(rs, QStringLiteral("Date")), QStringLiteral("yyyy/mm")) };
        core::FermeRecordset(rs);
        for (const Ligne& tva : lignes) {
            const auto racines = m_racines.constFind(tva.compte);
            if (racines == m_racines.cend()) continue;
            for (const QString& racine : *racines) {
                bool trouvee = false;
                double base = 0;
                for (const Ligne& l : lignes)
                    if (l.compte.startsWith(racine)) {
                        trouvee = true;
                        base += l.montant;
                    }
                base = monnaie(base);
                // Two VAT lines at 20 in 2024/03 on a base of 1000 both give
                // "20|2024/03|1000.0000", and 1000 is added once. Seventeen digits keep distinct
                // rates apart, and "-" separates a root without lines from one whose lines cancel
                // out to 0.
                const QString ligne = QString::number(tva.taux, 'g', 17) + u'|' + tva.mois + u'|'
                    + (trouvee ? QString::number(base, 'f', 4) : QStringLiteral("-"));
                if (vues.contains(ligne)) continue;
                vues.insert(ligne);
                total += base;
            }
        }
    }
    return monnaie(total);
}

// Answers the invoice's pièce, or 0 when no line with FlEnc set was found; in that case the table,
// the base, the total and the prorata stay as the previous payment left them. Root 40 looks in
// purchase journals, of type A, and other roots in type V.
long EditionTva::SetTab(const QString& reference, const QString& rac, double solde, const vb::Variant& dateMois)
{
    chargeAnnexes();
    QList<LigneTvaMois> lignes { LigneTvaMois {} };
    MontantsTva m;
    int comptees = 0;
    const QString typeJournal = rac == QLatin1String("40") ? QStringLiteral("A") : QStringLiteral("V");
    const QString mois = vb::Format(dateMois, QStringLiteral("yyyy/mm"));
    long piece = lignesReference(QStringLiteral("HEcritures"), reference, typeJournal, lignes, m, comptees, mois);
    const long courante = lignesReference(QStringLiteral("Ecritures"), reference, typeJournal, lignes, m, comptees, mois);
    // The current year's pièce takes precedence over one from HEcritures, and basesPiece then
    // works from that number.
    if (courante != 0) piece = courante;
    if (comptees == 0) return 0;
    m_totalBases = basesPiece(piece);
    m_ttc = m.ttc;
    // The share of the invoices the payment settles, as the register takes it: never more than
    // the whole invoice.
    if (m_ttc != 0 && solde != m_ttc) {
        const double part = std::min(std::abs(solde) / std::abs(m_ttc), 1.0);
        m_prorata = part * 100;
        for (LigneTvaMois& l : lignes)
            for (double& x : l.montants) x = monnaie(x * part);
    } else
        m_prorata = 100;
    // Index 0 is the free line and must not enter the table.
    for (qsizetype i = 1; i < lignes.size(); ++i) fusionne(lignes[i]);
    return piece;
}

// Adds a line while keeping the table in order: it takes the place of a free line, is summed into
// the line of the same rate and month, or goes in before the first greater one. With 5.5 and 20
// present for a month, a rate of 10 lands between them. The insertion must be followed by the
// return, because `t` may no longer be valid after it.
void EditionTva::fusionne(const LigneTvaMois& ligne)
{
    for (qsizetype i = 0; i < m_tableau.size(); ++i) {
        LigneTvaMois& t = m_tableau[i];
        if (t.libre()) {
            t = ligne;
            return;
        }
        if (t.taux == ligne.taux && t.mois == ligne.mois) {
            for (int k = 0; k < 4; ++k) t.montants[k] = monnaie(t.montants[k] + ligne.montants[k]);
            return;
        }
        if (t.taux > ligne.taux || (t.taux == ligne.taux && t.mois > ligne.mois)) {
            m_tableau.insert(i, ligne);
            return;
        }
    }
    m_tableau << ligne;
}

// Finds the 44567 balance standing before the period. When the period starts with the financial
// year it comes from PlanCp; otherwise from the lines between the start of the year and the day
// before. For a year begun on 1 January 2024 and a first month of "03/24", that is 1 January to 29
// February. Without either date the credit is 0.
void EditionTva::CalculTvaCredit()
{
    m_tvaCredit = 0;
    const vb::Variant debut = premierJour(moisDebut);
    const core::DossierOuvert& d = core::dossier();
    if (!debut.isEmpty() && !debut.isNull() && !d.DateDebutN.isEmpty()) {
        QString sql;
        if (vb::Format(debut, QStringLiteral("mm/dd/yy")) == vb::Format(d.DateDebutN, QStringLiteral("mm/dd/yy")))
            sql = QStringLiteral("SELECT sum([DebitP1]-[CreditP1]) as TvaCredit FROM PlanCp WHERE PlanCp.Compte LIKE '44567*'; ");
        else {
            const vb::DateVB veille = vb::DateAdd(QStringLiteral("d"), -1, debut);
            sql = QStringLiteral("SELECT sum(") + core::SqlMontantSigne(QStringLiteral("Ecritures"))
                + QStringLiteral(") as TvaCredit  FROM Ecritures  WHERE ( Ecritures.Date BETWEEN ")
                + jetsql::sqlDate(vb::CDate(d.DateDebutN)) + QStringLiteral(" AND ") + jetsql::sqlDate(veille)
                + QStringLiteral(")  AND Ecritures.Compte LIKE '44567*'");
        }
        m_tvaCredit = core::Arrondi(core::ValNum(core::ValeurRequete(sql)), decimales());
    }
    // Number 30 of ValeurNumerotee therefore answers the credit until CUMUL copies a line of the
    // table over m_courante.
    m_courante.montants[3] = m_tvaCredit;
}

QString EditionTva::Groupement(const QString& nom) const
{
    const QString n = nom.trimmed().toUpper();
    if (n.isEmpty()) return {};
    if (n == QLatin1String("COMPTE"))
        return QStringLiteral("Ecritures.TxTva,  Format(Ecritures.date, 'YYYY/MM'), Ecritures.Compte , Ecritures.Date ");
    if (n == QLatin1String("COMPTESANSDATE")) return QStringLiteral("Ecritures.TxTva,  Format(Ecritures.date, 'YYYY/MM'), Ecritures.Compte");
    return GroupementTva;
}

// Verbs are compared exactly, in upper case, and an unknown one gives an empty value. Arguments
// that were not passed are read as empty, thanks to QList::value, so a short list does not fail.
vb::Variant EditionTva::Verbe(const QString& nom, const QList<vb::Variant>& args)
{
    auto arg = [&](int i) { return args.value(i); };
    auto vide = [](const vb::Variant& v) { return v.isEmpty() || v.isNull() || vb::CStr(v).trimmed().isEmpty(); };
    if (nom == QLatin1String("INITSQL") || nom == QLatin1String("MYSQL")) {
        QString sql;
        if (type.numero == 1)
            sql = CreeRequete();
        else if (type.numero == 2)
            sql = CreeRequeteEncaissement();
        else {
            // The global edition starts from the debit lines; the returned statement then supplies
            // the payments that ESTOK merges into them.
            SetTableauDebit();
            sql = CreeRequeteEncaissement();
        }
        CalculTvaCredit();
        return vb::Variant(sql);
    }
    if (nom == QLatin1String("SQLDEBITAVECBASE")) {
        SetTableauDebit();
        return vb::Variant(QString());
    }
    if (nom == QLatin1String("ESTOK")) {
        if (vide(arg(0)) || vide(arg(1))) return vb::Variant(0);
        const vb::Variant d = core::DateSiecle(arg(3));
        // Brought back to the first of its month, since SetTab keeps just the year and month;
        // without a valid date it stays empty.
        const vb::Variant mois = d.isEmpty() || d.isNull() ? vb::Variant() : vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d), 1));
        return vb::Variant(static_cast<int>(SetTab(vb::CStr(arg(0)), vb::CStr(arg(1)), core::ValNum(arg(2)), mois)));
    }
    if (nom == QLatin1String("ESTDANSDATE")) {
        if (vide(arg(0))) return vb::Variant(false);
        const QString m = vb::Format(arg(0), QStringLiteral("yyyy/mm"));
        // Both ends are included, and the comparison is on text: "2024/02" lies between "2024/01"
        // and "2024/03".
        return vb::Variant(m >= moisDuChamp(moisDebut) && m <= moisDuChamp(moisFin));
    }
    if (nom == QLatin1String("GETBASE")) return vb::Variant(m_totalBases);
    if (nom == QLatin1String("GETTTC")) return vb::Variant(m_ttc);
    if (nom == QLatin1String("GETPRORATA")) return vb::Variant(m_prorata);
    if (nom == QLatin1String("CUMUL")) {
        // Positions count from 1. One outside the table answers 0 and leaves m_courante as it was.
        const qsizetype n = static_cast<qsizetype>(core::ValNum(arg(0)));
        if (n < 1 || n > m_tableau.size()) return vb::Variant(0);
        m_courante = m_tableau[n - 1];
        return vb::Variant(true);
    }
    if (nom == QLatin1String("TAUX")) {
        if (TableauVide()) print::ArreteImpression();
        const qsizetype n = static_cast<qsizetype>(core::ValNum(arg(0)));
        // The answer -1 marks a position without a line, which 0 could not do, as it can be a
        // rate.
        if (n < 1 || n > m_tableau.size() || m_tableau[n - 1].libre()) return vb::Variant(-1);
        return vb::Variant(core::Arrondi(m_tableau[n - 1].taux, decimales()));
    }
    return {};
}

vb::Variant EditionTva::ValeurNumerotee(int numero) const
{
    switch (numero) {
    case 1:
        return vb::Variant(codePeriode);
    case 2:
        return premierJour(moisDebut);
    case 3:
        return premierJour(moisFin);
    case 25:
        return vb::Variant(m_courante.taux);
    case 26:
        return vb::Variant(m_courante.mois);
    case 27:
    case 28:
    case 29:
    case 30:
        // Numbers 27 to 30 fall on indexes 0 to 3: 29 reads montants[2], the VAT on fixed assets.
        return vb::Variant(m_courante.montants[numero - 27]);
    default:
        return vb::Variant(QString());
    }
}

} // namespace vat
