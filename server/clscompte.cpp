/*
 * Loads one account from the shared table cursors into an object, lets setters change it within
 * what its number allows, and writes its cumulated totals back. A load seeks the chart row,
 * derives the attribute bits from the number, then reads third-party details and the analytic
 * split if those bits call for them; an unknown number gets defaults from Prefopt.dat and the
 * preferences instead. The setters consult the same bits and blank what the account may not carry.
 * Totals are kept twice, current and as loaded, so that an update can work from the difference and
 * must then read them again.
 */
#include "server/clscompte.h"

#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "server/comptage.h"
#include "server/serveur.h"
#include "session/rensgen.h"
#include "session/societe.h"

#include <QFile>

namespace server {
namespace {

    // Indexed by Option, so the order must follow the enumeration exactly; a name moved here would
    // load one flag into another.
    const char* const kChampsOptions[] = { "FlCech", "FLCLET", "FLCana", "FlCCum", "FlCenc", "FlSEch",
        "flSlet", "FlSAna", "FlSGelD", "FlSGelC", "FlSqte", "FlRlet", "FlrPoint" };
    // Indexed by Tiers, in the same order as the enumeration.
    const char* const kChampsTiers[] = { "Civilite", "Interlocuteur", "Adresse", "Suite", "CodeP", "Ville",
        "Pays", "Tel", "TelMobile", "Fax", "internet", "SiteInternet", "Identifiant", "CodeRgl", "CodeGest",
        "domi", "Banque", "GuiChet", "comptebqe", "Rib", "HsPlace" };
    // Totals: the fields of slots 0, 1, 3 and 4 (slot 2 is computed).
    const char* const kDebits[] = { "DebitN", "Debitn1", nullptr, "DebitP1", "DebitP2" };
    const char* const kCredits[] = { "CreditN", "Creditn1", nullptr, "CreditP1", "CreditP2" };

    // Pairs of characters, stored value first and letter second: "0F" turns a stored "0" into "F"
    // and back.
    const QString kTypesTva = QStringLiteral("0F1C2I3D4E516296T");
    const QString kTypesTaux = QStringLiteral("1N2R314253"
                                              "9T");

    // Steps two by two so that a stored value is compared with first characters only. In
    // kTypesTaux "3" gives "1", although "1" is also a stored value of its own, which gives "N".
    // Anything but a single known character gives "".
    QString lettreDe(const QString& paires, const QString& stocke)
    {
        if (stocke.size() != 1) return {};
        for (int i = 0; i + 1 < paires.size(); i += 2)
            if (paires.at(i) == stocke.at(0)) return paires.mid(i + 1, 1);
        return {};
    }

    // The reverse walk compares the second character of each pair: letter "1" in kTypesTaux gives
    // back "3", not the pair that starts with "1".
    QString stockeDe(const QString& paires, const QString& lettre)
    {
        if (lettre.size() != 1) return {};
        for (int i = 0; i + 1 < paires.size(); i += 2)
            if (paires.at(i + 1) == lettre.at(0)) return paires.mid(i, 1);
        return {};
    }

} // namespace

// Lowers all but the first character, which stays as stored: "MME" becomes "Mme". An empty or
// one-letter title comes back unchanged.
QString CiviliteChargee(const QString& stockee)
{
    if (stockee.size() <= 1) return stockee;
    return stockee.left(1) + stockee.mid(1).toLower();
}

// A quote toggles the quoted state and is dropped; a comma separates only outside quotes, so
// "41","10,2" gives 41 and 10,2. The last field is added after the loop, hence an empty line still
// yields one empty field.
QStringList ChampsEcrits(const QString& ligne)
{
    QStringList champs;
    QString courant;
    bool guillemets = false;
    for (const QChar c : ligne) {
        if (c == u'"')
            guillemets = !guillemets;
        else if (c == u',' && !guillemets) {
            champs.append(courant.trimmed());
            courant.clear();
        } else
            courant += c;
    }
    champs.append(courant.trimmed());
    return champs;
}

// The length alone tells the two layouts apart. Beyond eleven characters the string is taken in
// Option order, padded with "0" or cut to thirteen. Otherwise characters 0 to 7 keep their place
// and 8, 9 and 10 move to 10, 11 and 12: "11111111101" becomes "1111111100101", with both freeze
// options at "0".
QString OptionsPrefOpt(const QString& lues)
{
    constexpr int OptionsFenetre = 11;
    // The place of each of the window's eleven characters among the thirteen.
    constexpr std::array<int, OptionsFenetre> position { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 };
    const QString t = lues.trimmed();
    if (t.size() > OptionsFenetre) return t.leftJustified(ClsCompte::NombreOptions, u'0', true);
    QString r(ClsCompte::NombreOptions, u'0');
    for (int c = 0; c < t.size(); ++c) r[position[c]] = t.at(c);
    return r;
}

QString CodeTypeTVA(const QString& stocke)
{
    return lettreDe(kTypesTva, stocke);
}

QString CodeTypeTauxTVA(const QString& stocke)
{
    return lettreDe(kTypesTaux, stocke);
}

QString TypeTVAStocke(const QString& lettre)
{
    return stockeDe(kTypesTva, lettre);
}

QString TypeTauxTVAStocke(const QString& lettre)
{
    return stockeDe(kTypesTaux, lettre);
}

namespace {

    // The names made once, not at each read or write of a field.
    template <std::size_t N> std::array<QString, N> nomsChamps(const char* const (&c)[N])
    {
        std::array<QString, N> r;
        // A null entry, slot 2 of the totals, is skipped because fromLatin1 would turn it into
        // nothing useful; its name stays empty.
        for (std::size_t i = 0; i < N; ++i)
            if (c[i]) r[i] = QString::fromLatin1(c[i]);
        return r;
    }

} // namespace

QString ClsCompte::champOption(Option o)
{
    // Built at the first call and shared by all objects. The index is not checked, so o must be
    // below NombreOptions.
    static const auto n = nomsChamps(kChampsOptions);
    return n[o];
}

QString ClsCompte::champTiers(Tiers t)
{
    static const auto n = nomsChamps(kChampsTiers);
    return n[t];
}

QString ClsCompte::champDebit(int i)
{
    static const auto n = nomsChamps(kDebits);
    return i >= 0 && i <= 4 ? n[i] : QString();
}

QString ClsCompte::champCredit(int i)
{
    static const auto n = nomsChamps(kCredits);
    return i >= 0 && i <= 4 ? n[i] : QString();
}

ClsCompte::ClsCompte()
    : ObjetEnregistrement(QStringLiteral("ClsPc"), QStringLiteral("Compte"), QStringLiteral("LPC"), 11)
{
}

ClsCompte::~ClsCompte() = default;

dao::Recordset ClsCompte::vTable() const
{
    return etat().PlanCp;
}

bool ClsCompte::curseurOuvert() const
{
    return !etat().PlanCp.isNothing();
}

void ClsCompte::reinitialise()
{
    m_anaModifiee = false;
    m_tiersModifies = false;
    m_importBalance = false;
}

// Moves the cursor held in etat(), not one owned by this object: charge and relitTotaux read the
// row from that cursor straight after the seek, so nothing may move it in between.
bool ClsCompte::Positionne(const QString& id)
{
    return cherche(etat().PlanCp, id);
}

bool ClsCompte::PositionneT(const QString& id)
{
    return cherche(etat().PlanTiers, id);
}

bool ClsCompte::PositionneA(const QString& id)
{
    return cherche(etat().PlanAna, id);
}

// Starts a walk on the same cursor that Positionne moves. Loading another account during the walk
// therefore changes where LitSuivant goes on from.
bool ClsCompte::LitPremier()
{
    if (!m_classeInitialisee && !ClasseInit()) return false;
    dao::Recordset& rs = etat().PlanCp;
    rs.MoveFirst();
    return !rs.Eof();
}

bool ClsCompte::LitSuivant()
{
    dao::Recordset& rs = etat().PlanCp;
    // Moving past the end is an error in DAO, so a finished walk keeps answering false instead.
    if (rs.Eof()) return false;
    rs.MoveNext();
    return !rs.Eof();
}

// Tries the root padded with zeros to nine characters, "411" giving "411000000". If that is taken,
// the search starts from the highest code under the root, so gaps below it are not filled. An
// empty root gives an empty code.
QString ClsCompte::NextFreeCode(const QString& racine)
{
    if (racine.isEmpty()) return {};
    constexpr int kTaille = 9;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Compte FROM PlanCp WHERE Left(Compte, ") + QString::number(racine.size())
            + QStringLiteral(") = ") + jetsql::sqlTexte(racine) + QStringLiteral(" ORDER BY Compte"),
        dao::dbOpenSnapshot);
    QStringList pris;
    // Kept in upper case so that the tests below ignore case.
    for (; !rs.Eof(); rs.MoveNext())
        pris.append(texteChamp(rs, QStringLiteral("Compte")).toUpper());
    rs.Close();
    QString code = racine.leftJustified(kTaille, u'0');
    if (!pris.contains(code.toUpper())) return code;
    // The list cannot be empty here: the padded root has just been found in it. The query sorts by
    // Compte, so the last entry is the highest.
    code = pris.last();
    while (!code.isEmpty() && pris.contains(code.toUpper()))
        code = CodeSuivant(code, kTaille);
    return code;
}

void ClsCompte::videTiers()
{
    for (QString& t : m_tiers)
        t.clear();
    m_plafond = {};
}

// Lines count from 1 and slot 0 is unused. A start beyond LignesAnalytiques clears nothing, which
// chargeAnalytique relies on when the split is full.
void ClsCompte::videAnalytique(int depuis)
{
    for (int i = depuis; i <= LignesAnalytiques; ++i) {
        m_postes[i].clear();
        m_pourcents[i] = 0;
    }
}

// Options, VAT rate and unit are left alone here, because charge calls InitPrefOpt for them when
// the account is not found. The two VAT codes start as "F" and "N".
void ClsCompte::videValeurs()
{
    m_compte.clear();
    m_nom.clear();
    m_nomC.clear();
    m_fam.clear();
    m_note.clear();
    m_debit = {};
    m_credit = {};
    m_debitCharge = {};
    m_creditCharge = {};
    m_dateCreation = vb::Variant();
    m_dateModif = vb::Variant();
    m_typeTva = CodeTypeTVA(QStringLiteral("0"));
    m_tvaTypeTaux = CodeTypeTauxTVA(QStringLiteral("1"));
}

// Slot 2 has no field of its own and is the sum of slots 0 and 1. The copies taken at the end are
// the reference from which CumulMaj works out what the caller changed, so they must be refreshed
// with each reading of the totals.
void ClsCompte::chargeTotaux(const dao::Recordset& rs)
{
    for (int i : { 0, 1, 3, 4 }) {
        m_debit[i] = montantChamp(rs, champDebit(i));
        m_credit[i] = montantChamp(rs, champCredit(i));
    }
    m_debit[2] = somme(m_debit[0], m_debit[1]);
    m_credit[2] = somme(m_credit[0], m_credit[1]);
    m_debitCharge = m_debit;
    m_creditCharge = m_credit;
}

// The order matters: the row first, then the attribute bits, then the details and split that
// depend on them, and the defaults last. Only ModeLecture reports a missing account as a failure;
// the other modes return true with the object prepared as a new account.
bool ClsCompte::charge(QString& id, int mode)
{
    videAnalytique();
    // Set before the step that assigns it, so a seek that does not complete counts as an account
    // not found.
    bool trouve = false;
    etape([&] { trouve = !id.isEmpty() && Positionne(id); });
    if (trouve) {
        const dao::Recordset& rs = etat().PlanCp;
        etape([&] { m_compte = texteChamp(rs, QStringLiteral("Compte")); });
        etape([&] { m_nom = texteChamp(rs, QStringLiteral("Nom")); });
        etape([&] { m_nomC = texteChamp(rs, QStringLiteral("NomC")); });
        etape([&] { m_fam = texteChamp(rs, QStringLiteral("CodeFam")); });
        etape([&] { m_tva = core::Arrondi(core::ValNum(rs(QStringLiteral("TxTVA")).Value()), 4); });
        etape([&] { m_note = texteChamp(rs, QStringLiteral("Note")); });
        for (int o = 0; o < NombreOptions; ++o)
            etape([&] {
                m_options[o] = vb::CBool(core::ValeurNonNulle(rs, champOption(static_cast<Option>(o))));
            });
        etape([&] { m_unite = texteChamp(rs, QStringLiteral("Unite")); });
        etape([&] { m_enSommeil = vb::CBool(core::ValeurNonNulle(rs, QStringLiteral("EnSommeil"))); });
        etape([&] { chargeTotaux(rs); });
        etape([&] {
            const vb::Variant type = rs(QStringLiteral("TypeTva")).Value();
            // A null type gives an empty code rather than a default, and is tested first because
            // CStr refuses Null.
            m_typeTva = type.isNull() ? QString() : CodeTypeTVA(vb::CStr(type));
        });
        // A table without the field behaves as if it held "1", that is "N".
        etape([&] {
            const QString taux = rs.fields().contains(QStringLiteral("TvaTypeTaux"))
                ? texteChamp(rs, QStringLiteral("TvaTypeTaux"))
                : QStringLiteral("1");
            m_tvaTypeTaux = CodeTypeTauxTVA(taux);
        });
        etape([&] { m_dateCreation = core::DateSiecle(rs(QStringLiteral("DateCreation")).Value()); });
        etape([&] { m_dateModif = core::DateSiecle(rs(QStringLiteral("DateDerModif")).Value()); });
        etape([&] { chargeSupplements(rs); });
    } else {
        videValeurs();
        // The new account keeps the number that was asked for.
        m_compte = id;
        videSupplements();
    }
    // A copy keeps the name, options and details of its source but not its number or amounts. The
    // loaded totals are cleared too, so that the copy starts with no difference between the two
    // sets.
    if (mode == ModeDuplication) {
        m_compte.clear();
        m_debit = {};
        m_credit = {};
        m_debitCharge = {};
        m_creditCharge = {};
    }
    // Taken from id, not m_compte, which a duplication has just emptied. estTiers, the analytic
    // test and InitPrefOpt below all read this value.
    m_attribut = core::NatureCompte(id);
    bool tiersTrouve = false;
    if (trouve && estTiers()) etape([&] { tiersTrouve = PositionneT(id); });
    if (tiersTrouve) {
        const dao::Recordset& rs = etat().PlanTiers;
        for (int t = 0; t < NombreTiers; ++t)
            etape([&] { m_tiers[t] = texteChamp(rs, champTiers(static_cast<Tiers>(t))); });
        m_tiers[Civilite] = CiviliteChargee(m_tiers[Civilite]);
        etape([&] { m_plafond = montantChamp(rs, QStringLiteral("Plafond")); });
    } else {
        videTiers();
    }
    bool analytiqueTrouve = false;
    if (trouve && (m_attribut & BitAnalytique)) etape([&] { analytiqueTrouve = PositionneA(id); });
    if (analytiqueTrouve)
        etape([&] { chargeAnalytique(id); });
    else
        videAnalytique();
    m_dernierId = id;
    // Stored options of an existing account are left as read. This comes after the details have
    // been cleared, since InitPrefOpt compares them with the preferences.
    if (!trouve) etape([&] { InitPrefOpt(id); });
    return mode != ModeLecture || trouve;
}

void ClsCompte::chargeAnalytique(const QString& id)
{
    // The shared cursor stands on the account's first line (PositionneA): its lines follow in
    // the index, read a short page at a time after the seek.
    dao::Recordset& rs = etat().PlanAna;
    int ligne = 0;
    // Stops at the first line of another account or after LignesAnalytiques lines. The index is
    // raised before storing: three lines fill slots 1 to 3 and the final call clears from slot 4.
    for (; !rs.Eof() && ligne < LignesAnalytiques; rs.MoveNext()) {
        if (texteChamp(rs, QStringLiteral("Compte")).compare(id, Qt::CaseInsensitive) != 0) break;
        ++ligne;
        m_postes[ligne] = texteChamp(rs, QStringLiteral("Code"));
        m_pourcents[ligne] = core::ValNum(rs(QStringLiteral("Pourcent")).Value());
    }
    videAnalytique(ligne + 1);
}

// Finds the options of the longest root in Prefopt.dat that begins the number, then removes those
// its attribute bits forbid. m_attribut must already match id. With no matching line or no
// readable file, all options stay off.
void ClsCompte::InitPrefOpt(const QString& id)
{
    m_tva = 0;
    m_options = {};
    m_unite.clear();
    // Without a number, only the rate, options and unit are reset; family and details keep their
    // values.
    if (id.isEmpty()) return;
    QFile fichier(win::cheminLinux(core::dossier().RepDossier + QStringLiteral("Prefopt.dat")));
    QString options;
    if (fichier.open(QIODevice::ReadOnly)) {
        for (const QByteArray& brute : fichier.readAll().split('\n')) {
            // Trimming also removes the carriage return left by splitting on line feeds.
            const QStringList champs = ChampsEcrits(codepage::fromCp1252(brute).trimmed());
            if (champs.size() < 2 || champs.at(0).isEmpty()) continue;
            const QString& racine = champs.at(0);
            const QString debut = id.left(racine.size());
            // Relies on the file being sorted by root. For 411000 with roots 4, 41 and 42, "4"
            // matches, "41" replaces it, and "42" is greater than "41", which ends the search. A
            // match must not stop the loop, or the shorter root would win.
            if (racine > debut) break;
            if (racine == debut) {
                options = OptionsPrefOpt(champs.at(1));
            }
        }
    }
    for (int o = 0; o < NombreOptions && o < options.size(); ++o)
        m_options[o] = options.at(o) == u'1';
    if (!(m_attribut & BitAnalytique)) {
        m_options[CAna] = false;
        m_options[SAna] = false;
        videAnalytique();
    }
    if (!(m_attribut & BitTresorerie)) m_options[RPoint] = false;
    if (m_attribut & BitTva) {
        m_tva = core::ValNum(company::GetPref(QStringLiteral("P1")));
    } else {
        m_options[CEnc] = false;
        m_tva = 0;
    }
    if (m_attribut & BitClient) {
        const QString plafond = company::GetPref(QStringLiteral("P15"));
        const QString reglement = company::GetPref(QStringLiteral("P13"));
        // Tested before the assignments below overwrite the old values: the details count as
        // modified when a preference fills a nil ceiling or an empty payment code.
        if ((m_plafond.raw() == 0 && core::ValNum(plafond) != 0)
            || (m_tiers[CodeRgl].isEmpty() && !reglement.isEmpty()))
            m_tiersModifies = true;
        m_fam = company::GetPref(QStringLiteral("P11"));
        m_tiers[CodeRgl] = reglement;
        m_plafond = vb::Currency::fromDouble(core::ValNum(plafond));
    } else if (m_attribut & BitFournisseur) {
        m_fam = company::GetPref(QStringLiteral("P12"));
        m_tiers[CodeRgl] = company::GetPref(QStringLiteral("P14"));
        m_plafond = {};
    } else {
        m_fam.clear();
        videTiers();
    }
}

void ClsCompte::messageInexistant(const QString& code)
{
    core::MsgBoite(QStringLiteral("!#Le compte '") + code + QStringLiteral("' n'existe pas."),
        QStringLiteral("Compte comptable"));
}

void ClsCompte::videNom()
{
    m_nom.clear();
}

// ---------------------------------------------------------------------------------------------
// Properties

void ClsCompte::setCompte(const QString& compte)
{
    // Setting the same number again must not bring back the default options over the user's
    // choices.
    if (compte == m_compte) return;
    m_modifie = true;
    m_compte = compte;
    const int avant = m_attribut;
    m_attribut = core::NatureCompte(compte);
    // After a duplication m_attribut still describes the source account, so a new number of the
    // same nature keeps the copied options. A number of another nature takes its own defaults.
    if (!(m_modeInit == ModeDuplication && avant == m_attribut)) InitPrefOpt(compte);
}

// The first reading of an empty second name copies the main name into the object, without going
// through change. A later setNom then leaves that copy as it is.
QString ClsCompte::vNomc()
{
    if (m_nomC.isEmpty()) m_nomC = m_nom;
    return m_nomC;
}

void ClsCompte::setFam(const QString& famille)
{
    change(m_fam, (m_attribut & (BitClient | BitFournisseur)) ? famille : QString());
}

void ClsCompte::setTva(double taux)
{
    change(m_tva, (m_attribut & BitTva) ? taux : 0.0);
}

// The unit is kept only while SQte is on, so the option must be set before the unit.
void ClsCompte::setUnit(const QString& unite)
{
    change(m_unite, m_options[SQte] ? unite : QString());
}

// Some options depend on the account's nature, others on a parent option: SEch on CEch, SLet on
// CLet, SAna on CAna. A caller that sets both must therefore set the parent first.
bool ClsCompte::optionPermise(Option o) const
{
    switch (o) {
    case CEnc:
        return m_attribut & BitTva;
    case CEch:
        return m_attribut & (BitClient | BitFournisseur);
    case SEch:
        return m_options[CEch];
    case SLet:
        return m_options[CLet];
    case CAna:
        return m_attribut & BitAnalytique;
    case SAna:
        return (m_attribut & BitAnalytique) && m_options[CAna];
    case RPoint:
        return m_attribut & BitTresorerie;
    default:
        return true;
    }
}

void ClsCompte::setOption(Option o, bool valeur)
{
    // A forbidden option is stored as off, not ignored: setOption(SLet, true) while CLet is off
    // leaves SLet false.
    const bool garde = valeur && optionPermise(o);
    if (change(m_options[o], garde) && o == CAna) m_anaModifiee = true;
    // Switching on has no further effect. Switching off, or being refused, also turns off the
    // dependent option, or clears the unit for SQte, so that no child stays on without its parent.
    if (garde) return;
    switch (o) {
    case CEch:
        setOption(SEch, false);
        break;
    case CLet:
        setOption(SLet, false);
        break;
    case CAna:
        setOption(SAna, false);
        break;
    case SQte:
        change(m_unite, QString());
        break;
    default:
        break;
    }
}

// Slot 2 is not recomputed when slot 0 or 1 changes, and CumulMaj does not write it; it is right
// again once the totals are reloaded.
void ClsCompte::setDebit(int i, vb::Currency montant)
{
    if (i >= 0 && i <= 4) change(m_debit[i], montant);
}

void ClsCompte::setCredit(int i, vb::Currency montant)
{
    if (i >= 0 && i <= 4) change(m_credit[i], montant);
}

void ClsCompte::setTiers(Tiers t, const QString& valeur)
{
    QString v = estTiers() ? valeur : QString();
    // Trimmed before the comparison, so added outer spaces alone do not mark the details as
    // modified.
    if (t == CodeGest) v = v.trimmed();
    if (change(m_tiers[t], v)) m_tiersModifies = true;
}

void ClsCompte::setTrib(int i, const QString& valeur)
{
    // Relies on Banque, Guichet, CompteBqe and CleRib following one another in the enumeration: 3
    // gives Banque + 2, CompteBqe.
    if (i >= 1 && i <= 4) setTiers(static_cast<Tiers>(Banque + i - 1), valeur);
}

void ClsCompte::setTPlaf(vb::Currency plafond)
{
    if (change(m_plafond, estTiers() ? plafond : vb::Currency())) m_tiersModifies = true;
}

// Positions outside 1 to LignesAnalytiques are ignored; an account without the analytic bit stores
// an empty post.
void ClsCompte::setAposte(int i, const QString& poste)
{
    if (i < 1 || i > LignesAnalytiques) return;
    if (change(m_postes[i], (m_attribut & BitAnalytique) ? poste : QString())) m_anaModifiee = true;
}

void ClsCompte::setApourcent(int i, double pourcent)
{
    if (i < 1 || i > LignesAnalytiques) return;
    if (change(m_pourcents[i], (m_attribut & BitAnalytique) ? pourcent : 0.0)) m_anaModifiee = true;
}

// ---------------------------------------------------------------------------------------------
// Cumulated totals

bool ClsCompte::CumulInit(const QString& id)
{
    // A light load for CumulMaj: it does not set the attribute bits, options or details, so the
    // setters that depend on them should not follow it. For a missing account the number and
    // totals are not read either, so check the result before calling CumulMaj.
    if (!prepare()) return false;
    debuteCharge(QStringLiteral("CumulInit"));
    bool trouve = false;
    etape([&] { trouve = Positionne(id); });
    if (trouve) {
        const dao::Recordset& rs = etat().PlanCp;
        etape([&] { m_compte = texteChamp(rs, QStringLiteral("Compte")); });
        etape([&] { m_nom = texteChamp(rs, QStringLiteral("Nom")); });
        etape([&] { chargeTotaux(rs); });
        etape([&] { m_dateCreation = core::DateSiecle(rs(QStringLiteral("DateCreation")).Value()); });
    }
    m_dernierId = id;
    return trouve;
}

void ClsCompte::relitTotaux()
{
    // The seek reads the row as the file now holds it: the update, and what a carry-forward
    // voucher or another workstation added to it.
    OublieTablesDUneAutreBase();
    // The call above may leave the cursor closed, and Positionne needs it open. If the row is
    // gone, the totals in memory stay as they were.
    if (!curseurOuvert()) OuvreTablesServeur();
    if (Positionne(m_compte)) chargeTotaux(etat().PlanCp);
}

// Hands over each total with its loaded value, so that the row moves by the difference: loaded
// 100, set to 150, and meanwhile 120 in the table gives 170. Returns -1, VB's True, when written
// and 0 otherwise.
int ClsCompte::CumulMaj()
{
    try {
        QStringList affectations;
        for (int i : { 0, 1, 3, 4 }) {
            ajouteAffectation(affectations, champDebit(i), m_debit[i], m_debitCharge[i]);
            ajouteAffectation(affectations, champCredit(i), m_credit[i], m_creditCharge[i]);
        }
        // Added unconditionally, which also keeps the SET list from being empty when no amount
        // changed.
        affectations << QStringLiteral("DateDerModif = ") + jetsql::sqlDate(vb::Now());
        TransactionPoste transaction;
        if (!transaction.debutee()) return 0;
        const long lignes
            = executeCompte(QStringLiteral("UPDATE PlanCP SET ") + affectations.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE Compte = ") + jetsql::sqlTexte(m_compte));
        // No row under this number: leaves before the log entry and without validating the
        // transaction.
        if (lignes == 0) return 0;
        session::JournalUtilisateur(
            QStringLiteral("Initialisation"), QStringLiteral("Mise à jour de comptes comptables"));
        if (!transaction.valide()) return 0;
        // Done after validation, so that the loaded copies match the row. Without it a second call
        // would apply the same difference again.
        relitTotaux();
        return -1;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("CumulMaj"), e);
        return 0;
    }
}

bool AnalytiqueRenseigne(const ClsCompte* compte)
{
    return compte && compte->option(ClsCompte::CAna) && !compte->vAposte(1).isEmpty();
}

} // namespace server
