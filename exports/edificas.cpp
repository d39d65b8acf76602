/*
 * Writes a company's entries or account balances as a fixed-width EDIFICAS file, reading both from
 * the open dossier's database. DispositionsEdificas supplies the layouts by record code; Ligne
 * combines one with an ordered list of values, and Fichier takes the result. Both exports write
 * the same kind of headers, then details, then totals, and report a written file once termine()
 * has succeeded. For entries, EcritJournaux runs the loop over the journals and keeps the totals,
 * while a callback writes the records of one line. The balance loads and checks its accounts
 * before opening the file, so a refusal leaves the path untouched.
 */
#include "exports/edificas.h"

#include "exports/ecriturefichier.h"

#include "core/etat.h"
#include "core/formulaires.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"

#include <QSaveFile>
#include <cmath>
#include <vector>

namespace exports {

using namespace detail;

namespace {

// The parties: "ACF", "ACS", "ACR" with the Siret, the name and the address.
Disposition partie(const QString& code, const QString& qualifiant)
{
    // Positions count from 1. The callers' three values land in order: Siret at 9, name at 32,
    // address at 67, whose 35 characters end at 101, the record's length.
    return { code, 101, { L(1, code), L(6, qualifiant), T(9, 17), L(26, S("ZZZ")), L(29, S("ZZZ")), T(32, 35), T(67, 35) } };
}

// "00400", or "00450" and "00480" whose amounts are one character wider.
Disposition totaux(const QString& code, const QString& qualifiant, const QString& devise)
{
    const bool journal = code == QLatin1String("00400");
    // The width shifts everything after the first amount, so the positions are computed. With 19
    // the amounts start at 30, 57, 84 and 111 and the record is 140 long; with 20 they start at
    // 30, 58, 86 and 114 and it is 144 long.
    const int l = journal ? 19 : 20;
    QList<Champ> c { L(1, code), L(6, S("01 ")), N(9, 15), L(24, qualifiant), L(27, S("TDP")) };
    int p = 30;
    // Each row holds the side code that closes one amount and the qualifier that announces the
    // next. The first qualifier, TDP, is already placed at 27, and the last row has none because
    // no amount follows. The resulting order is TDP, TDN, TCP, TCN, unlike the balance records,
    // which alternate debit and credit.
    const char* suites[4][2] = { { "DT", "TDN" }, { "DT", "TCP" }, { "CT", "TCN" }, { "CT", nullptr } };
    for (const auto& s : suites) {
        c << M(p, l) << L(p + l, devise) << L(p + l + 3, S(s[0]));
        p += l + 5;
        if (s[1]) {
            c << L(p, S(s[1]));
            p += 3;
        }
    }
    // Here p is the first position after the last side code, so six more characters end at p + 5,
    // the record's length.
    c << B(p, 6);
    return { code, p + 5, c };
}

} // namespace

// The currency goes into 00285 and the three total records; the balance records have no place for
// it. The values given to Ligne must follow the order of the fields here, so moving a field also
// means changing the calls that fill its record.
QHash<QString, Disposition> DispositionsEdificas(const QString& devise)
{
    QHash<QString, Disposition> d;
    // The code is the key, so a second layout with the same code would replace the first.
    auto ajoute = [&d](Disposition x) { d.insert(x.code, std::move(x)); };
    ajoute({ S("00010"), 138,
        { L(1, S("00010")), L(6, S("UNOC")), L(10, S("1")), T(11, 35), L(46, S("OEC")), B(49, 14), T(63, 35), L(98, S("OEC")),
            B(101, 14), T(115, 6), T(121, 4), B(125, 14) } });
    for (const char* m : { "ENTREC", "BALANC" }) {
        const bool e = QLatin1String(m) == QLatin1String("ENTREC");
        // The two messages share record code 00030 with different literals. The balance's layout
        // is stored under "00030B" to keep both in the table, while the text at position 1 stays
        // "00030".
        ajoute({ S("00030") + (e ? QString() : S("B")), 102,
            { L(1, S("00030")), B(6, 14), L(20, S(m)), L(26, S("  2")), L(29, S("  1")), L(32, S("RT")),
                L(34, S(e ? "E03" : "BCG")), L(37, S(e ? "ENT" : "BAL")), L(40, S("PEE")), T(43, 17), B(60, 3),
                L(63, S(e ? "DFP" : "DBP")), T(66, 16), L(82, S("718")), L(85, S("242")), T(88, 12), L(100, S("203")) } });
    }
    ajoute(partie(S("00110"), S("ACF")));
    ajoute(partie(S("00130"), S("ACS")));
    ajoute(partie(S("00150"), S("ACR")));
    ajoute(partie(S("01110"), S("ACF")));
    ajoute(partie(S("01130"), S("ACS")));
    ajoute(partie(S("01150"), S("ACR")));
    ajoute({ S("00200"), 27, { L(1, S("00200")), L(6, S("DFP")), T(9, 16), L(25, S("718")) } });
    ajoute({ S("00250"), 64,
        { L(1, S("00250")), T(6, 6), L(12, S("ZZZ")), B(15, 3), T(18, 35), T(53, 6), L(59, S("TED")), L(62, S("PEE")) } });
    ajoute({ S("00285"), 155,
        { L(1, S("00285")), N(6, 12), L(18, S("000001")), L(24, S("ECG")), T(27, 17), B(44, 20), L(64, S("SEC")),
            L(67, S("SIM")), L(70, S("DVC")), T(73, 16), L(89, S("102")), L(92, S("DPJ")), L(95, S("265")), L(98, S("102")),
            L(101, S("MEC")), M(104, 18), L(122, devise), L(125, S("003")), T(128, 2), L(130, S("RPC")), T(133, 17),
            L(150, S("RPL")), L(153, S("RDP")) } });
    ajoute({ S("00370"), 44, { L(1, S("00370")), L(6, S("ECR")), L(9, S("ACC")), B(12, 3), T(15, 30) } });
    ajoute(totaux(S("00400"), S("ENT"), devise));
    ajoute(totaux(S("00450"), S("RJL"), devise));
    ajoute(totaux(S("00480"), S("DTM"), devise));
    ajoute({ S("01200"), 40,
        { L(1, S("01200")), N(6, 6), L(12, S("ECG")), T(15, 17), L(32, S("PC ")), L(35, S("PEE")), L(38, S("CNC")) } });
    // Both records have the same geometry: the account, then four amounts of 19 characters, the
    // last ending at 143 + 18 = 161. Just the qualifiers differ, movements for 01220 and balances
    // for 01230.
    for (const char* code : { "01220", "01230" }) {
        const bool mouvements = QLatin1String(code) == QLatin1String("01220");
        ajoute({ S(code), 161,
            { L(1, S(code)), T(6, 17), B(23, 51), L(74, S(mouvements ? "MDP" : "SFD")), M(77, 19),
                L(96, S(mouvements ? "MCP" : "SFC")), M(99, 19), L(118, S(mouvements ? "MDN" : "SND")), M(121, 19),
                L(140, S(mouvements ? "MCN" : "SNC")), M(143, 19) } });
    }
    ajoute({ S("01475"), 6, { L(1, S("01475")), L(6, S("S")) } });
    QList<Champ> fin { L(1, S("01480")), L(6, S("01 ")), N(9, 15) };
    int p = 24;
    // Eight groups of a 3-character qualifier and a 20-character amount, from 24 to 24 + 8 * 23 -
    // 1 = 207. Their order must stay that of the `totaux` array in balance(), which is the order
    // of 01220 followed by that of 01230.
    for (const char* q : { "TDP", "TCP", "TDN", "TCN", "TFD", "TFC", "TND", "TNC" }) {
        fin << L(p, S(q)) << M(p + 3, 20);
        p += 23;
    }
    ajoute({ S("01480"), 207, fin });
    return d;
}

// "F", in either case and with surrounding blanks ignored, gives FRF; any other value, an empty
// one included, gives EUR.
QString DeviseDossier()
{
    return core::dossier().MonnaieDossier.trimmed().toUpper() == QLatin1String("F") ? QStringLiteral("FRF")
                                                                                      : QStringLiteral("EUR");
}

// Two dates of exactly 8 characters each, filling a 16-character field: 1 January to 31 December
// 2024 gives "2024010120241231". A shorter text is padded with blanks, so the second date still
// starts at the ninth character.
QString FormatDate(const vb::Variant& debut, const vb::Variant& fin)
{
    auto texte = [](const vb::Variant& d) {
        const vb::Variant s = core::DateSiecle(d);
        return vb::Format(s, QStringLiteral("yyyymmdd")).leftJustified(8, u' ').left(8);
    };
    return texte(debut) + texte(fin);
}

// Keeps what follows the last "\", "/" or ":", so "C:\export\a.txt" and "C:a.txt" both give
// "a.txt". Without a separator the loop stops at -1 and the whole text is kept; a path ending in a
// separator is also returned whole.
QString ExtraitNomFichier(const QString& chemin)
{
    qsizetype i = chemin.size() - 1;
    while (i >= 0 && chemin.at(i) != u'\\' && chemin.at(i) != u'/' && chemin.at(i) != u':')
        --i;
    const QString fin = chemin.mid(i + 1);
    return fin.isEmpty() ? chemin : fin;
}

// Splits a signed balance into a debit column (sens 1) and a credit column (sens -1), both without
// sign. For -250 the two calls give 0 and 250; for zero both give 0, so at most one column is
// filled.
double SoldePositif(double montant, int sens)
{
    if (sens == 1 && montant > 0) return montant;
    if (sens == -1 && montant < 0) return std::abs(montant);
    return 0;
}

namespace {

struct Societe
{
    QString nom, adresse, siret;
};

// Takes the first record of DefSte; if the table is empty the three texts stay empty and the
// headers are still written.
Societe societe()
{
    Societe s;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM DefSte"), dao::dbOpenSnapshot);
    if (!rs.Eof()) {
        s.nom = texte(rs, QStringLiteral("Nom"));
        s.adresse = texte(rs, QStringLiteral("Adresse"));
        s.siret = texte(rs, QStringLiteral("Siret"));
    }
    rs.Close();
    return s;
}

// The interchange and message headers and the three parties, common to both messages.
void entetes(Fichier& f, const QHash<QString, Disposition>& d, const QString& chemin, bool balance)
{
    // Read once, so that the interchange and message headers carry the same moment even if the
    // minute changes between them.
    const vb::Variant maintenant(vb::Now());
    const Societe s = societe();
    // The period announced is the dossier's financial year, not the dates chosen in the selection.
    const QString periode = FormatDate(core::dossier().DateDebutExercices, core::dossier().DateFinExercices);
    f.ecrit(Ligne(d[QStringLiteral("00010")],
        { s.nom, QStringLiteral("RECEPTEUR"), vb::Format(maintenant, QStringLiteral("yymmdd")),
            vb::Format(maintenant, QStringLiteral("hhnn")) }));
    f.ecrit(Ligne(d[balance ? QStringLiteral("00030B") : QStringLiteral("00030")],
        { ExtraitNomFichier(chemin), periode, vb::Format(maintenant, QStringLiteral("yyyymmddhhnn")) }));
    // The balance uses the 011xx party records and the entries the 001xx ones. The company fills
    // both the first and second party; the third is left without values for entries, and gets the
    // name and address without Siret for a balance.
    const QString prefixe = balance ? QStringLiteral("01") : QStringLiteral("00");
    f.ecrit(Ligne(d[prefixe + QStringLiteral("110")], { s.siret, s.nom, s.adresse }));
    f.ecrit(Ligne(d[prefixe + QStringLiteral("130")], { s.siret, s.nom, s.adresse }));
    f.ecrit(balance ? Ligne(d[QStringLiteral("01150")], { QString(), s.nom, s.adresse })
                    : Ligne(d[QStringLiteral("00150")], {}));
}


} // namespace

namespace detail {

// Loaded whole, so the number of journals is known for the progress display before the first one
// is written.
std::vector<Journal> Journaux()
{
    std::vector<Journal> journaux;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        journaux.push_back({ texte(rs, QStringLiteral("Code")), texte(rs, QStringLiteral("Nom")), texte(rs, QStringLiteral("Type")) });
        rs.MoveNext();
    }
    rs.Close();
    return journaux;
}

// Returns a fragment that is either empty or starts with " AND ", so the caller's query must
// already have a WHERE with a condition. It must also name the table Ecritures, as the filters are
// qualified with it.
QString ConditionsLignes(const SelectionEcritures& sel, bool jointure)
{
    QString sql;
    core::ChampPeriode du { sel.du, QStringLiteral("JMA") };
    core::ChampPeriode au { sel.au, QStringLiteral("JMA") };
    const QString dates = core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), QStringLiteral("Date"));
    if (!dates.isEmpty()) sql += QStringLiteral(" AND ") + dates;
    // Qualified: EcrEnt, joined to the lines, has its own FlReport.
    if (!sel.reports) sql += QStringLiteral(" AND (Ecritures.FlReport <= 0) ");
    const QString etats = entry::FiltreEtat(QStringLiteral("EcrEnt"), sel.valides, sel.brouillards, sel.simulations);
    if (etats.isEmpty()) return sql;
    // With `jointure` the caller's query must itself contain EcrEnt. Otherwise the state is tested
    // through a subquery on Piece, which leaves the lines unjoined and the columns of a SELECT *
    // those of Ecritures alone.
    if (jointure) sql += QStringLiteral(" AND ") + etats;
    else sql += QStringLiteral(" AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM EcrEnt WHERE ") + etats + QStringLiteral(") ");
    return sql;
}

// `requete` must declare the parameter CodeJournal, and `f` must be open with its headers written.
// `ligne` writes the records of one entry line; this function writes the journal headers and the
// totals around them. A journal without lines still gets its 00250 and 00400.
ResultatExport EcritJournaux(Fichier& f, const QHash<QString, Disposition>& d, dao::QueryDef& requete,
    const std::vector<Journal>& journaux, SuiviExport* suivi, const EcritLigne& ligne)
{
    if (suivi) suivi->debut(long(journaux.size()));
    Totaux fichier;
    long position = 0;
    for (const Journal& j : journaux) {
        f.ecrit(Ligne(d[QStringLiteral("00250")], { j.code, j.nom, genreJournal(j.type) }));
        Totaux t;
        // The same query serves every journal, so the parameter has to be set before each opening.
        requete.setParameter(QStringLiteral("CodeJournal"), vb::Variant(j.code));
        dao::Recordset rs = requete.OpenRecordset(dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // A line without account is neither written nor counted.
            const QString compte = texte(rs, QStringLiteral("Compte"));
            if (!compte.isEmpty()) {
                // The side comes from Sens and the P or N from the amount's sign, while the totals
                // add absolute values. A debit line of -120 is marked DN and adds 120 to the
                // negative debits; a zero amount is marked DN or CN and adds nothing. The callback
                // still receives the signed amount.
                const double montant = core::MontantDeSonCote(rs).toDouble();
                const bool debit = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Sens"))) == 1;
                QString signe;
                if (debit) {
                    signe = montant > 0 ? QStringLiteral("DP") : QStringLiteral("DN");
                    (montant > 0 ? t.dp : t.dn) += std::abs(montant);
                } else {
                    signe = montant > 0 ? QStringLiteral("CP") : QStringLiteral("CN");
                    (montant > 0 ? t.cp : t.cn) += std::abs(montant);
                }
                ligne(rs, compte, montant, debit, signe);
                ++t.lignes;
            }
            rs.MoveNext();
        }
        rs.Close();
        f.ecrit(Ligne(d[QStringLiteral("00400")], t.valeurs(), QStringLiteral("journal ") + j.code));
        fichier.ajoute(t);
        // Checked once the journal's total is written, so an interruption takes effect between
        // journals. It returns before the final totals and without calling termine().
        if (suivi && !suivi->avance(++position)) return interrompu();
    }
    requete.Close();
    f.ecrit(Ligne(d[QStringLiteral("00450")], fichier.valeurs(), QStringLiteral("total des journaux")));
    f.ecrit(Ligne(d[QStringLiteral("00480")], fichier.valeurs(), QStringLiteral("total des journaux")));
    if (!f.termine()) return nonOuvert(f);
    ResultatExport r;
    r.ecrit = true;
    // Counts the entry lines kept, not the records in the file: a line exported by ecritures()
    // produces two, 00285 and 00370.
    r.enregistrements = fichier.lignes;
    r.message = fin(fichier.lignes);
    return r;
}

} // namespace detail

namespace {
ResultatExport ecritures(const QString& chemin, const SelectionEcritures& sel, SuiviExport* suivi)
{
    dao::Database& db = core::base().DbDossier;
    const std::vector<Journal> journaux = Journaux();
    // Without a journal there is nothing to loop over; the return comes before the file is opened.
    if (journaux.empty()) return {};

    // One query for every journal: the journal's code is a parameter, compared for equality.
    const QString sql = QStringLiteral("PARAMETERS CodeJournal Text(255); SELECT * FROM Ecritures WHERE Ecritures.Journal = CodeJournal")
        + ConditionsLignes(sel, false) + QStringLiteral(" ORDER BY Compte;");
    dao::QueryDef requete = db.CreateQueryDef(QString(), sql);

    const QHash<QString, Disposition> d = DispositionsEdificas(DeviseDossier());
    // Looking up a const QHash returns a copy, whose life this reference extends to the end of the
    // function. The callback captures it by reference, which holds because EcritJournaux finishes
    // before the function returns.
    const Disposition& d285 = d[QStringLiteral("00285")];
    const Disposition& d370 = d[QStringLiteral("00370")];
    Fichier f(chemin);
    if (!f.ouvre()) return nonOuvert(f);
    entetes(f, d, chemin, false);
    f.ecrit(Ligne(d[QStringLiteral("00200")],
        { FormatDate(core::dossier().DateDebutExercices, core::dossier().DateFinExercices) }));
    return EcritJournaux(f, d, requete, journaux, suivi,
        [&](const dao::Recordset& rs, const QString& compte, double montant, bool, const QString& signe) {
            // The six values follow the fields of 00285: number, account, date, amount, sign code,
            // voucher. The 00370 with the label comes straight after, even when the label is
            // empty.
            f.ecrit(Ligne(d285,
                { texte(rs, QStringLiteral("Numero")), compte, dateLigne(core::ValeurChamp(rs, QStringLiteral("Date"))),
                    DeuxDecimales(montant), signe, texte(rs, QStringLiteral("Piece")) },
                QStringLiteral("compte ") + compte));
            f.ecrit(Ligne(d370, { texte(rs, QStringLiteral("LibManu")) }));
        });
}

// The amounts are the totals held in PlanCp, not a sum of entry lines, and no date filters them.
ResultatExport balance(const QString& chemin, const SelectionComptes& sel, SuiviExport* suivi)
{
    QStringList conditions;
    const QString comptes = editions::CritereSQL(sel.comptes, QStringLiteral("PlanCp"), QStringLiteral("Compte"));
    if (!comptes.isEmpty()) conditions << comptes;
    // Two equal flags, both set or both clear, mean no filter; a condition is added just when one
    // is set without the other. The same holds for the movement flags below.
    if (sel.soldes != sel.nonSoldes)
        conditions << (sel.soldes ? QStringLiteral(" (DebitN = CreditN) ") : QStringLiteral(" (DebitN <> CreditN) "));
    if (sel.mouvementes != sel.nonMouvementes)
        conditions << (sel.mouvementes ? QStringLiteral(" ((DebitN <> 0) OR (CreditN <> 0)) ")
                                       : QStringLiteral(" (DebitN =0) And (CreditN=0) "));
    QString sql = QStringLiteral("Select * From PlanCp ");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ;");

    // The accounts are copied out so that their number is known, and the recordset closed, before
    // the file is opened.
    struct Compte
    {
        QString compte;
        double debitN, creditN, debitP1, creditP1;
    };
    std::vector<Compte> lus;
    {
        // One more than the most is enough to refuse: memory stays bounded whatever the chart.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        while (!rs.Eof() && long(lus.size()) <= MaxComptesBalance) {
            lus.push_back({ texte(rs, QStringLiteral("Compte")), nombre(rs, QStringLiteral("DebitN")),
                nombre(rs, QStringLiteral("CreditN")), nombre(rs, QStringLiteral("DebitP1")),
                nombre(rs, QStringLiteral("CreditP1")) });
            rs.MoveNext();
        }
        rs.Close();
    }
    ResultatExport r;
    if (lus.empty()) {
        r.message = QStringLiteral("i#Aucun enregistrement n'a été trouvé !");
        return r;
    }
    if (long(lus.size()) > MaxComptesBalance) {
        // The limit is written out in the text, so it has to change together with
        // MaxComptesBalance.
        r.message = QStringLiteral("i#Il n'est pas possible de transférer plus de 9999 comptes en même temps.");
        return r;
    }

    const QHash<QString, Disposition> d = DispositionsEdificas(DeviseDossier());
    Fichier f(chemin);
    if (!f.ouvre()) return nonOuvert(f);
    if (suivi) suivi->debut(long(lus.size()));
    entetes(f, d, chemin, true);
    double totaux[8] = {};
    long numero = 0;
    for (const Compte& c : lus) {
        ++numero;
        if (suivi && !suivi->avance(numero)) return interrompu();
        const double solde = c.debitN - c.creditN;
        const double soldeP = c.debitP1 - c.creditP1;
        // Order: positive debit, positive credit, negative debit, negative credit, then the debit
        // and credit sides of the two balances. DebitN 1500, CreditN 2000, DebitP1 300 and
        // CreditP1 100 give 1500, 2000, 0, 0, 0, 500, 200, 0. A negative DebitN of -40 goes to the
        // third column as 40.
        const double montants[8] = { c.debitN >= 0 ? c.debitN : 0, c.creditN >= 0 ? c.creditN : 0,
            c.debitN < 0 ? -c.debitN : 0, c.creditN < 0 ? -c.creditN : 0, SoldePositif(solde, 1), SoldePositif(solde, -1),
            SoldePositif(soldeP, 1), SoldePositif(soldeP, -1) };
        QStringList v;
        for (int i = 0; i < 8; ++i) {
            // Each column is summed on its own from the unformatted amounts, so debit and credit
            // balances of different accounts do not offset each other in the totals.
            totaux[i] += montants[i];
            v << FormeSimple(montants[i]);
        }
        const QString objet = QStringLiteral("compte ") + c.compte;
        f.ecrit(Ligne(d[QStringLiteral("01200")], { QString::number(numero), c.compte }));
        // The first four amounts go to 01220 and the last four to 01230, so reordering `montants`
        // would put them under the wrong qualifiers.
        f.ecrit(Ligne(d[QStringLiteral("01220")], QStringList { c.compte } + v.mid(0, 4), objet));
        f.ecrit(Ligne(d[QStringLiteral("01230")], QStringList { c.compte } + v.mid(4, 4), objet));
    }
    f.ecrit(Ligne(d[QStringLiteral("01475")], {}));
    // The number of accounts comes first, then the eight totals, as 01480 lays them out.
    QStringList v { QString::number(numero) };
    for (double t : totaux)
        v << FormeSimple(t);
    f.ecrit(Ligne(d[QStringLiteral("01480")], v, QStringLiteral("total des comptes")));
    if (!f.termine()) {
        r.message = QStringLiteral("!#Impossible d'écrire le fichier.@") + f.erreur();
        return r;
    }
    // Set after termine() has succeeded, so a failure to finish the file is not reported as an
    // export.
    r.ecrit = true;
    r.enregistrements = numero;
    r.message = fin(numero);
    return r;
}



} // namespace

ResultatExport ExporteEcritures(const QString& chemin, const SelectionEcritures& selection, SuiviExport* suivi)
{
    return protege([&] { return ecritures(chemin, selection, suivi); });
}

ResultatExport ExporteBalance(const QString& chemin, const SelectionComptes& selection, SuiviExport* suivi)
{
    return protege([&] { return balance(chemin, selection, suivi); });
}

} // namespace exports
