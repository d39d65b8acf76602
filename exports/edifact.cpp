/*
 * Writes accounting entries or account balances as files of fixed-width records, and loads,
 * completes and stores the parameters for their headers. DispositionsEdifact declares the records
 * by code; each writer fills them through Ligne, which takes values purely by order, so every
 * value list here must follow its declaration. Entries go through EcritJournaux with a callback
 * for each line, whereas the balance is summed in memory first and written afterwards. Both begin
 * with entetesEdifact, and both run inside protege, which turns an amount too wide for its field
 * into a refusal message.
 */
#include "exports/edifact.h"

#include "exports/ecriturefichier.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/vb/convention.h"
#include "platform/vb/horloge.h"

namespace exports {

using namespace detail;

namespace {


// Fields placed one after the other from position 1.
class Suite
{
public:
    // The first five characters of the code form the opening literal, so the next field starts at
    // position 6.
    explicit Suite(const QString& code) { m_d.code = code; m_d.champs << L(1, code.left(5)); m_p = 6; }
    Suite& l(const char* t) { return ajoute(L(m_p, S(t))); }
    Suite& t(int n) { return ajoute(T(m_p, n)); }
    Suite& n(int n) { return ajoute(N(m_p, n)); }
    Suite& m(int n) { return ajoute(M(m_p, n)); }
    Suite& b(int n) { return ajoute(B(m_p, n)); }
    // m_p is the next free position, one past the end. Code "01475" followed by "S" leaves it at
    // 7, hence a length of 6.
    Disposition fin()
    {
        m_d.longueur = m_p - 1;
        return m_d;
    }

private:
    // Takes the position from m_p and moves it by the field's width, so the fields follow one
    // another without gap or overlap. Inserting a field shifts those after it.
    Suite& ajoute(const Champ& c)
    {
        m_d.champs << c;
        m_p += c.largeur;
        return *this;
    }
    Disposition m_d;
    int m_p = 1;
};

// Serves both as the prefix of the parameter keys and, by index, as the partner of the record
// codes 110, 130 and 150 in entetesEdifact. The order must stay the same in both.
const char* const kIntervenants[] = { "Dossier", "Emetteur", "Recepteur" };

} // namespace

// Key endings shared by the three parties; with a prefix from kIntervenants they give keys such as
// "DossierNom" or "RecepteurVille".
const QStringList& ClesPartie()
{
    static const QStringList cles { QStringLiteral("Identification"), QStringLiteral("Nom"), QStringLiteral("Adresse"),
        QStringLiteral("SuiteAdresse"), QStringLiteral("CP"), QStringLiteral("Ville"), QStringLiteral("Division"),
        QStringLiteral("Pays"), QStringLiteral("Contact"), QStringLiteral("Telephone"), QStringLiteral("NumReference") };
    return cles;
}

// The full key list, built once: 7 general keys, 3 times 11 for the parties and 5 for the texts,
// 45 in all. Reading and writing both walk it, so a key absent from here is neither loaded nor
// saved. "Emetteur" and "Recepteur" alone are keys of their own, beside those of the parties.
const QStringList& ClesEdifact()
{
    static const QStringList cles = [] {
        QStringList c { QStringLiteral("Reference"), QStringLiteral("Emetteur"), QStringLiteral("AdresseRetour"),
            QStringLiteral("Recepteur"), QStringLiteral("AdresseCheminement"), QStringLiteral("Accuse"), QStringLiteral("Essai") };
        for (const char* partie : kIntervenants)
            for (const QString& k : ClesPartie())
                c << S(partie) + k;
        c << QStringLiteral("FonctionTexte") << QStringLiteral("Langue") << QStringLiteral("Texte1") << QStringLiteral("Texte2")
          << QStringLiteral("Texte3");
        return c;
    }();
    return cles;
}

ParametresEdifact LitParametresEdifact()
{
    ParametresEdifact p;
    for (const QString& cle : ClesEdifact())
        p.valeurs.insert(cle, core::LitIniAux(SectionEdifact, cle));
    // Both flags go into one-character fields, so whatever was stored is brought to "1" or "0"; a
    // non-zero number counts as "1".
    for (const QString& cle : { QStringLiteral("Accuse"), QStringLiteral("Essai") })
        p.valeurs[cle] = core::ValNum(vb::Variant(p.valeurs.value(cle))) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // A party without a contact letter gets "A", which contact() turns into "AU ", the same code
    // it gives to an unknown letter.
    for (const char* partie : kIntervenants) {
        const QString cle = S(partie) + QStringLiteral("Contact");
        if (p.valeurs.value(cle).trimmed().isEmpty()) p.valeurs[cle] = QStringLiteral("A");
    }
    return p;
}

void EcritParametresEdifact(const ParametresEdifact& p)
{
    // Walks the same list and section as the reading; an entry of p under a key outside
    // ClesEdifact is not stored.
    for (const QString& cle : ClesEdifact())
        core::EcritIniAux(SectionEdifact, cle, vb::Variant(p.valeur(cle)));
}

// Fills in only those Dossier entries that are still empty, so what the user has entered is kept.
// When DefSte has no row, the country "FR" is the one value that can still be supplied.
void CompleteDossier(ParametresEdifact& p)
{
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM DefSte"), dao::dbOpenSnapshot);
    QHash<QString, QString> ste;
    if (!rs.Eof())
        for (const char* c : { "Siret", "Nom", "Adresse", "Suite", "CPVille", "Telephone" })
            ste.insert(S(c), texte(rs, S(c)));
    rs.Close();
    // Postal code and town share one field and are cut after six characters: "75001 PARIS" gives
    // "75001 " and "PARIS".
    const QString cpVille = ste.value(QStringLiteral("CPVille"));
    const QList<QPair<const char*, QString>> sources { { "DossierIdentification", ste.value(QStringLiteral("Siret")) },
        { "DossierNom", ste.value(QStringLiteral("Nom")) }, { "DossierAdresse", ste.value(QStringLiteral("Adresse")) },
        { "DossierSuiteAdresse", ste.value(QStringLiteral("Suite")) }, { "DossierCP", cpVille.left(6) },
        { "DossierVille", cpVille.mid(6) }, { "DossierPays", QStringLiteral("FR") },
        { "DossierTelephone", ste.value(QStringLiteral("Telephone")) } };
    for (const auto& [cle, valeur] : sources)
        if (p.valeurs.value(S(cle)).isEmpty()) p.valeurs[S(cle)] = valeur;
}

// Returns the layouts keyed by record code. Codes starting with "00" belong to the entries file
// and those with "01" to the balance. The map is read as a constant later on, so a code that is
// not declared here gives an empty layout and a blank line instead of an error.
QHash<QString, Disposition> DispositionsEdifact()
{
    QHash<QString, Disposition> d;
    auto ajoute = [&d](Disposition x) { d.insert(x.code, std::move(x)); };
    // Nine value fields, in the order entetesEdifact supplies them: sender, return address,
    // recipient, routing address, date, time, reference and the two flags.
    for (const char* code : { "00010", "01010" })
        ajoute(Suite(S(code)).l("UNOC").l("1").t(35).l("OEC ").t(14).t(35).l("OEC ").t(14).t(6).t(4).t(14).l("1").t(1).l("1").t(1).fin());
    ajoute(Suite(S("00030")).t(14).l("ENTREC").l("  2").l("  1").l("RT").l("E03").l("ENT").l("PEE").t(17).b(3).l("DFP").t(16)
               .l("718").l("242").t(12).l("203").fin());
    ajoute(Suite(S("01030")).t(14).l("BALANC").l("  2").l("  1").l("RT").l("BCG").l("BAL").l("PEE").t(17).b(3).l("DBP").t(16)
               .l("718").l("242").t(12).b(4).l("203").fin());
    // Per party: the record number, its qualifier, and the qualifier that closes the contact
    // record.
    const char* parties[3][3] = { { "110", "ACF", "AAA" }, { "130", "ACS", "ASV" }, { "150", "ACR", "ARV" } };
    for (const char* prefixe : { "00", "01" }) {
        const bool ecritures = QLatin1String(prefixe) == QLatin1String("00");
        for (const auto& p : parties) {
            const QString code = S(prefixe) + S(p[0]);
            ajoute(Suite(code).l(p[1]).t(17).l(ecritures ? "100" : "ZZZ").l(ecritures ? "107" : "ZZZ").t(35).t(35).t(35).t(9).t(35).t(9).t(2).fin());
            // The contact record's number is the party's plus 5, so 110 gives "00115" or "01115".
            // entetesEdifact computes it the same way when writing.
            const QString contact = S(prefixe) + QString::number(S(p[0]).toInt() + 5);
            ajoute(Suite(contact).l(p[1]).t(3).t(35).l("TE ").t(25).l(p[2]).fin());
        }
    }
    ajoute(Suite(S("00200")).l("DFP").t(16).l("718").fin());
    ajoute(Suite(S("00670")).t(1).t(3).fin());
    ajoute(Suite(S("00800")).l("ACC").t(70).t(70).t(70).fin());
    ajoute(Suite(S("01800")).l("ACC").t(70).t(70).t(70).fin());
    ajoute(Suite(S("00250")).t(6).l("ZZZ").b(3).t(35).t(6).l("TED").l("PEE").fin());
    // Twelve value fields, matched one by one by the callback in ecrituresEdifact: number,
    // account, third party, state, two dates, amount, sign, voucher, lettering and the
    // reconciliation mark twice.
    ajoute(Suite(S("00285")).n(12).l("000001").l("ECG").t(17).l("PC ").l("PEE").l("ECD").t(17).l("PC ").l("PEE").l("SEC").t(3)
               .l("PC ").l("PEE").l("DVC").t(8).l("102").l("DPJ").t(8).l("102").l("265").l("102").l("MEC").m(18).l("EUR").l("003")
               .t(2).l("RPC").t(17).l("RPL").t(5).l("RDP").t(5).l("RDL").t(5).fin());
    // The width of 13 is just what MontantTva needs for a negative amount: a sign, eight digits,
    // the separator and three decimals. The 7 after "VAT" is the length TauxTva gives for a rate
    // below 100.
    ajoute(Suite(S("00287")).l("01").m(13).l("VAT").t(7).l("ORE").l("MAN").l("PC ").l("PEE").l("TVA").l("TSD").t(1).l("TSE")
               .l("PC ").l("PEE").l("RIP").l("FC ").fin());
    ajoute(Suite(S("00370")).l("ECR").l("ACC").l("LAC").l("PEE").t(30).fin());
    // Three totals records of one shape, differing in qualifier and amount width. Count, TDP, TDN,
    // TCP, TCN is the order of Totaux::valeurs(), with both debits before the credits.
    for (const auto& [code, q, l] : { std::tuple { "00400", "ENT", 19 }, std::tuple { "00450", "RJL", 20 }, std::tuple { "00480", "DTM", 20 } }) {
        Suite s(S(code));
        s.l("01 ").n(15).l(q).l("TDP").m(l).l("EUR").l("DT").l("TDN").m(l).l("EUR").l("DT").l("TCP").m(l).l("EUR").l("CT").l("TCN")
            .m(l).l("EUR").l("CT").b(6);
        ajoute(s.fin());
    }
    ajoute(Suite(S("01200")).n(6).l("ECG").t(17).l("PC ").l("PEE").l("CNC").t(35).fin());
    // The amounts take the first four values of an account in balanceEdifact, and those of 01230
    // below take the last four.
    ajoute(Suite(S("01220")).t(17).b(51).l("MDP").m(19).l("EUR").l("DT").l("MCP").m(19).l("EUR").l("CT").l("MDN").m(19).l("EUR")
               .l("DT").l("MCN").m(19).l("EUR").l("CT").fin());
    ajoute(Suite(S("01230")).t(17).b(51).l("SFD").m(19).l("EUR").l("DT").l("SFC").m(19).l("EUR").l("CT").l("SND").m(19).l("EUR")
               .l("DT").l("SNC").m(19).l("EUR").l("CT").fin());
    ajoute(Suite(S("01475")).l("S").fin());
    Suite fin(S("01480"));
    fin.l("01 ").n(15);
    // The eight amounts follow the order of the montants array in balanceEdifact. Here debit and
    // credit alternate, unlike the totals records of the entries file, so the two orders must not
    // be mixed up.
    for (const auto& [q, sens] : { std::pair { "TDP", "DT" }, std::pair { "TCP", "CT" }, std::pair { "TDN", "DT" }, std::pair { "TCN", "CT" },
             std::pair { "TFD", "DT" }, std::pair { "TFC", "CT" }, std::pair { "TND", "DT" }, std::pair { "TNC", "CT" } })
        fin.l(q).m(20).l("EUR").l(sens);
    ajoute(fin.fin());
    return d;
}

// Gives a fixed form with eight padded digits: with a comma as separator, -12.5 becomes
// "-00000012,500". The sign comes on top of the padding, so a negative text is one character
// longer.
QString MontantTva(double montant)
{
    const double arrondi = std::round(montant * 1000.0) / 1000.0;
    // Tested after rounding, so 0.0004 also gives the short zero form, without padding or sign.
    if (arrondi == 0) return QStringLiteral("0") + vb::convention().decimal + QStringLiteral("000");
    QString t = QString::number(std::abs(arrondi), 'f', 3);
    // QString::number writes a period whatever the locale; the convention's separator is put in
    // when the text is put back together.
    const qsizetype point = t.indexOf(u'.');
    t = t.left(point).rightJustified(8, u'0') + vb::convention().decimal + t.mid(point + 1);
    return arrondi < 0 ? u'-' + t : t;
}

// Two padded digits and four decimals without a sign: 5.5 becomes "05,5000" with a comma as
// separator. A zero rate gives an empty text.
QString TauxTva(double taux)
{
    if (taux == 0) return QString();
    QString t = QString::number(std::abs(taux), 'f', 4);
    const qsizetype point = t.indexOf(u'.');
    return t.left(point).rightJustified(2, u'0') + vb::convention().decimal + t.mid(point + 1);
}

namespace {

// Each result is three characters wide, trailing blank included, to fill the contact field. Case
// and surrounding blanks in the letter do not matter.
QString contact(const QString& lettre)
{
    const QString l = lettre.trimmed().toUpper();
    if (l == QLatin1String("E")) return QStringLiteral("EC ");
    if (l == QLatin1String("C")) return QStringLiteral("CC ");
    return QStringLiteral("AU ");
}

// The headers, the three parties with their contacts, and the free texts.
void entetesEdifact(Fichier& f, const QHash<QString, Disposition>& d, const QString& chemin, const ParametresEdifact& p,
    const QString& reference, bool balance)
{
    // Taken once, so that the date and time in the two header records cannot differ if the clock
    // moves on between them.
    const vb::Variant maintenant(vb::Now());
    // The prefix picks the family of records; the value lists are the same for both files.
    const QString prefixe = balance ? QStringLiteral("01") : QStringLiteral("00");
    f.ecrit(Ligne(d[prefixe + QStringLiteral("010")],
        { p.valeur(QStringLiteral("Emetteur")), p.valeur(QStringLiteral("AdresseRetour")), p.valeur(QStringLiteral("Recepteur")),
            p.valeur(QStringLiteral("AdresseCheminement")), vb::Format(maintenant, QStringLiteral("yymmdd")),
            vb::Format(maintenant, QStringLiteral("hhnn")), p.valeur(QStringLiteral("Reference")), p.valeur(QStringLiteral("Accuse")),
            p.valeur(QStringLiteral("Essai")) }));
    f.ecrit(Ligne(d[prefixe + QStringLiteral("030")],
        { reference, ExtraitNomFichier(chemin), FormatDate(core::dossier().DateDebutExercices, core::dossier().DateFinExercices),
            vb::Format(maintenant, QStringLiteral("yyyymmddhhnn")) }));
    // Parallel to kIntervenants: index 0 writes the Dossier party into record 110, and so on.
    const char* codes[3] = { "110", "130", "150" };
    for (int i = 0; i < 3; ++i) {
        const QString partie = S(kIntervenants[i]);
        auto v = [&](const char* cle) { return p.valeur(partie + S(cle)); };
        f.ecrit(Ligne(d[prefixe + S(codes[i])],
            { v("Identification"), v("Nom"), v("Adresse"), v("SuiteAdresse"), v("CP"), v("Ville"), v("Division"), v("Pays") }));
        f.ecrit(Ligne(d[prefixe + QString::number(S(codes[i]).toInt() + 5)], { contact(v("Contact")), v("NumReference"), v("Telephone") }));
    }
    // These two records exist for the entries only. Adding the balance prefix to 200 would give
    // 01200, which is the account record of the balance.
    if (!balance) {
        f.ecrit(Ligne(d[QStringLiteral("00200")], { FormatDate(core::dossier().DateDebutExercices, core::dossier().DateFinExercices) }));
        f.ecrit(Ligne(d[QStringLiteral("00670")], { p.valeur(QStringLiteral("FonctionTexte")).left(1), p.valeur(QStringLiteral("Langue")) }));
    }
    f.ecrit(Ligne(d[balance ? QStringLiteral("01800") : QStringLiteral("00800")],
        { p.valeur(QStringLiteral("Texte1")), p.valeur(QStringLiteral("Texte2")), p.valeur(QStringLiteral("Texte3")) }));
}

// The result is the three-character state of record 00285; any state other than 0 and 1 counts as
// "VAL".
QString etatPiece(int etat)
{
    if (etat == 0) return QStringLiteral("SIM");
    if (etat == 1) return QStringLiteral("NVL");
    return QStringLiteral("VAL");
}

ResultatExport ecrituresEdifact(const QString& chemin, const SelectionEcritures& sel, const ParametresEdifact& p,
    const QString& reference, SuiviExport* suivi)
{
    const std::vector<Journal> journaux = Journaux();
    // Without journals the run ends with an empty result before a file is opened.
    if (journaux.empty()) return {};
    // The join brings in the voucher's state, and leaves out a line whose voucher has no row in
    // EcrEnt. Because EcrEnt is already joined, ConditionsLignes is called with true. The journal
    // is a parameter so that one query can serve all the journals.
    const QString sql
        = QStringLiteral(
              "PARAMETERS CodeJournal Text(255); SELECT Ecritures.Compte, Ecritures.Numero, Ecritures.Piece, "
              "Ecritures.Montant, Ecritures.Sens, Ecritures.Signe, Ecritures.Date, EcrEnt.Etat, "
              "Ecritures.CarLett, "
              "Ecritures.CarRap, Ecritures.TxTva, Ecritures.FlEnc, Ecritures.LibManu FROM Ecritures INNER "
              "JOIN "
              "EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE Ecritures.Journal = CodeJournal")
        + ConditionsLignes(sel, true) + QStringLiteral(" ORDER BY Ecritures.Compte;");
    // An empty name makes the query temporary, so it is not saved in the database.
    dao::QueryDef requete = core::base().DbDossier.CreateQueryDef(QString(), sql);
    const QHash<QString, Disposition> d = DispositionsEdifact();
    Fichier f(chemin);
    // The file is opened after the query has been created, so an error in the query arises before
    // any file is touched.
    if (!f.ouvre()) return nonOuvert(f);
    entetesEdifact(f, d, chemin, p, reference, false);
    // Called for each entry line, it writes two records, or three when the line has a VAT rate:
    // 00285, then 00287, then 00370.
    return EcritJournaux(f, d, requete, journaux, suivi,
        [&](const dao::Recordset& rs, const QString& compte, double montant, bool debit, const QString& signe) {
            const QString date = dateLigne(core::ValeurChamp(rs, QStringLiteral("Date")));
            const QString rapprochement = texte(rs, QStringLiteral("CarRap"));
            // A supplier or customer account is also the line's third party.
            const bool tiers = compte.startsWith(QLatin1String("401")) || compte.startsWith(QLatin1String("411"));
            const QString objet = QStringLiteral("compte ") + compte;
            // Date and reconciliation mark are passed twice because the record has two fields for
            // each. Dropping one of the repeats would shift all the values after it.
            f.ecrit(Ligne(d[QStringLiteral("00285")],
                { texte(rs, QStringLiteral("Numero")), compte, tiers ? compte : QString(),
                    etatPiece(vb::CLng(core::ValeurChamp(rs, QStringLiteral("Etat")))), date, date, DeuxDecimales(montant), signe,
                    texte(rs, QStringLiteral("Piece")), texte(rs, QStringLiteral("CarLett")), rapprochement, rapprochement },
                objet));
            const double taux = nombre(rs, QStringLiteral("TxTva"));
            // TauxTva would give an empty rate for zero, so such a line gets no VAT record at all.
            if (taux != 0)
                f.ecrit(Ligne(d[QStringLiteral("00287")],
                    { MontantTva(debit ? montant : -montant), TauxTva(taux),
                        vb::CBool(core::ValeurChamp(rs, QStringLiteral("FlEnc"))) ? QStringLiteral("1") : QStringLiteral("0") },
                    objet));
            f.ecrit(Ligne(d[QStringLiteral("00370")], { texte(rs, QStringLiteral("LibManu")) }));
        });
}

// Sums of one account. Each amount goes into the overall debit or credit and also into either the
// "Avant" or the "Per" sum of that side, so debit equals debitAvant plus debitPer, and likewise
// for credit.
struct SommesCompte
{
    QString nom;
    double debitAvant = 0, creditAvant = 0, debitPer = 0, creditPer = 0, debit = 0, credit = 0;
};

// Works in two passes: the recordset is summed account by account into retenus, then the file is
// written from there. The number of accounts is thus known, and may be refused, before the file is
// opened.
ResultatExport balanceEdifact(const QString& chemin, const SelectionBalanceEdifact& sel, const ParametresEdifact& p,
    const QString& reference, SuiviExport* suivi)
{
    const vb::Variant du = sel.du.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(sel.du));
    const vb::Variant au = sel.au.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(sel.au));
    // The left join keeps accounts without entries: they come as one row with Null entry fields
    // and reach the filters with zero sums.
    QString sql = QStringLiteral(
        "SELECT PlanCp.Compte, PlanCp.Nom, Ecritures.Date, Ecritures.Montant, Ecritures.Sens, "
        "Ecritures.Signe FROM PlanCp "
        "LEFT JOIN Ecritures ON Ecritures.Compte = PlanCp.Compte");
    const QString comptes = editions::CritereSQL(sel.comptes.comptes, QStringLiteral("PlanCp"), QStringLiteral("Compte"));
    if (!comptes.isEmpty()) sql += QStringLiteral(" WHERE ") + comptes;
    sql += QStringLiteral(" ORDER BY PlanCp.Compte;");
    // The lines come account by account: each account is kept or passed over once its sums are
    // known, so that memory holds at most one account more than a file carries.
    std::vector<std::pair<QString, SommesCompte>> retenus;
    bool tropDeComptes = false;
    QString courant;
    SommesCompte s;
    bool enCours = false;
    // Decides on the account just finished. It does nothing before the first row, when no account
    // is under way.
    auto retient = [&] {
        if (!enCours) return;
        const bool solde = s.debit == s.credit;
        const bool mouvemente = s.debit != 0 || s.credit != 0;
        // Each pair of choices filters only when its two flags differ; both set or both clear lets
        // every account through. With soldes set and nonSoldes clear, an account whose debit and
        // credit differ is dropped here.
        if (sel.comptes.soldes != sel.comptes.nonSoldes && solde != sel.comptes.soldes) return;
        if (sel.comptes.mouvementes != sel.comptes.nonMouvementes && mouvemente != sel.comptes.mouvementes) return;
        retenus.emplace_back(courant, s);
        if (long(retenus.size()) > MaxComptesBalance) tropDeComptes = true;
    };
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        // Reading stops as soon as one account too many has been kept, as the run will be refused
        // anyway.
        while (!rs.Eof() && !tropDeComptes) {
            const QString compte = texte(rs, QStringLiteral("Compte"));
            // A change of account closes the previous one. This relies on the ORDER BY: if an
            // account's rows were scattered, it would be kept several times with partial sums.
            if (!enCours || compte != courant) {
                retient();
                courant = compte;
                // Only the name is given, so the sums of the new account start again from zero.
                s = SommesCompte { texte(rs, QStringLiteral("Nom")) };
                enCours = true;
            }
            const vb::Variant date = core::ValeurChamp(rs, QStringLiteral("Date"));
            // Skips the Null date of an account without entries and the lines dated after the end
            // of the period; the account itself remains a candidate.
            if (!core::EstVide(date) && (au.isNull() || vb::CDate(date) <= vb::CDate(au))) {
                const double montant = core::MontantDeSonCote(rs).toDouble();
                const bool debit = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Sens"))) == 1;
                (debit ? s.debit : s.credit) += montant;
                // Lines before the start date make up the opening balance; one dated on the start
                // date itself already belongs to the period.
                if (!du.isNull() && vb::CDate(date) < vb::CDate(du)) (debit ? s.debitAvant : s.creditAvant) += montant;
                else (debit ? s.debitPer : s.creditPer) += montant;
            }
            rs.MoveNext();
        }
        rs.Close();
        // The last account has no following row to close it, so it is handed over here.
        if (!tropDeComptes) retient();
    }
    ResultatExport r;
    // Both refusals return before Fichier is created, so an existing file at that path is left
    // alone.
    if (tropDeComptes || long(retenus.size()) > MaxComptesBalance) {
        r.message = QStringLiteral("i#Il n'est pas possible de transférer plus de 9999 comptes en même temps.");
        return r;
    }
    if (retenus.empty()) {
        r.message = QStringLiteral("i#Aucun enregistrement n'a été trouvé !");
        return r;
    }
    const QHash<QString, Disposition> d = DispositionsEdifact();
    Fichier f(chemin);
    if (!f.ouvre()) return nonOuvert(f);
    if (suivi) suivi->debut(long(retenus.size()));
    entetesEdifact(f, d, chemin, p, reference, true);
    double totaux[8] = {};
    long numero = 0;
    for (const auto& [compte, c] : retenus) {
        ++numero;
        // Returning without termine() leaves the QSaveFile uncommitted: what was written is
        // discarded and the earlier file stays in place.
        if (suivi && !suivi->avance(numero)) return interrompu();
        const double solde = c.debit - c.credit;
        const double soldeAvant = c.debitAvant - c.creditAvant;
        // Period movements first, then the final balance, then the balance before the start date.
        // A negative sum moves to its own slot as a positive amount: a period debit of -30 puts 0
        // in slot 0 and 30 in slot 2.
        const double montants[8] = { c.debitPer >= 0 ? c.debitPer : 0, c.creditPer >= 0 ? c.creditPer : 0, c.debitPer < 0 ? -c.debitPer : 0,
            c.creditPer < 0 ? -c.creditPer : 0, SoldePositif(solde, 1), SoldePositif(solde, -1), SoldePositif(soldeAvant, 1),
            SoldePositif(soldeAvant, -1) };
        QStringList v;
        for (int i = 0; i < 8; ++i) {
            // Totals add up the numbers themselves, not the texts made from them, slot by slot in
            // the same order.
            totaux[i] += montants[i];
            v << FormeSimple(montants[i]);
        }
        const QString objet = QStringLiteral("compte ") + compte;
        f.ecrit(Ligne(d[QStringLiteral("01200")], { QString::number(numero), compte, c.nom }));
        // The eight values are split over two records, four each, and the account is repeated at
        // the head of both.
        f.ecrit(Ligne(d[QStringLiteral("01220")], QStringList { compte } + v.mid(0, 4), objet));
        f.ecrit(Ligne(d[QStringLiteral("01230")], QStringList { compte } + v.mid(4, 4), objet));
    }
    f.ecrit(Ligne(d[QStringLiteral("01475")], {}));
    // The closing record starts with the number of accounts, followed by the eight totals in slot
    // order.
    QStringList v { QString::number(numero) };
    for (double t : totaux)
        v << FormeSimple(t);
    f.ecrit(Ligne(d[QStringLiteral("01480")], v, QStringLiteral("total des comptes")));
    // Only this commit puts the new file in place. If it fails, the result is the same message as
    // for a file that could not be opened.
    if (!f.termine()) return nonOuvert(f);
    r.ecrit = true;
    r.enregistrements = numero;
    r.message = fin(numero);
    return r;
}

} // namespace

ResultatExport ExporteEcrituresEdifact(const QString& chemin, const SelectionEcritures& selection,
    const ParametresEdifact& parametres, const QString& reference, SuiviExport* suivi)
{
    // When Ligne throws, the Fichier inside is destroyed before protege builds its result, so
    // nothing of the partial file replaces the old one.
    return protege([&] { return ecrituresEdifact(chemin, selection, parametres, reference, suivi); });
}

ResultatExport ExporteBalanceEdifact(const QString& chemin, const SelectionBalanceEdifact& selection,
    const ParametresEdifact& parametres, const QString& reference, SuiviExport* suivi)
{
    // Goes through protege for the same reason; the refusal then names the account, or the closing
    // total, whose amount did not fit.
    return protege([&] { return balanceEdifact(chemin, selection, parametres, reference, suivi); });
}

} // namespace exports
