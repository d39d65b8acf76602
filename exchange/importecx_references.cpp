/*
 * Gives an ECX run its view of the company's journals, analytic posts, accounts and currencies,
 * and adds those the file names and the company lacks. A lookup goes to the run's cache, then to
 * the database, and only an import run goes on to create a row. A check run validates codes and
 * marks journals as existing, without writing. A false return means the cause has been noted in
 * the shared `SuiviECX`. `compteDuPlan` must come before `adresseDuCompte`, which works on the
 * account number the former leaves behind.
 */
#include "exchange/importecx_passe.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/valeurs.h"
#include "platform/vb/horloge.h"
#include "server/clsjournal.h"

namespace exchange {

namespace {

    // A journal's associated account as the file gives it, in the company's form when it is a
    // valid number (as the lines' accounts are taken); otherwise as read, for the journal's own
    // check to refuse.
    QString compteAssocie(const QString& lu)
    {
        // The check works on a copy, so a refused number is returned as it was read. An empty text
        // or one over nine characters skips the check altogether.
        QString compte = lu.trimmed();
        if (compte.isEmpty() || compte.size() > 9) return compte;
        QString normal = compte;
        return core::ControleNumeroCompte(normal) ? normal : compte;
    }

    // What a COMPTE element of the file gives a created account: its VAT rate, unit and
    // category, and its options when OPTIONS is not 0.
    void reglages(server::ClsCompte& c, const AttributImportECX& a)
    {
        // The options first: the unit needs the quantities' option, the rate a VAT account.
        const long options = long(NombreECX(a("OPTIONS")));
        // Zero or absent leaves the new account's options as creation set them. Any other value
        // decides all eleven, clear bits switching off: 20 is 4 + 16, so CLet and CAna go on and
        // the other nine go off.
        if (options != 0) {
            using C = server::ClsCompte;
            // These weights are the file's own. They must not be mixed with the bits of
            // `CompteConnu::options`, which follow the position in the server's enumeration.
            const std::pair<C::Option, long> bits[] = { { C::CEch, 1 }, { C::SEch, 2 }, { C::CLet, 4 },
                { C::SLet, 8 }, { C::CAna, 16 }, { C::SAna, 32 }, { C::CCum, 64 }, { C::SGelD, 128 },
                { C::SGelC, 256 }, { C::CEnc, 2048 }, { C::SQte, 4096 } };
            for (const auto& [option, bit] : bits)
                c.setOption(option, (options & bit) != 0);
        }
        const double taux = NombreECX(a("TAUXTVA"));
        if (taux != 0) c.setTva(taux);
        const QString unite = a("UNITE").trimmed();
        if (!unite.isEmpty()) c.setUnit(unite.left(3));
        const QString categorie = a("CATEGORIEAV").trimmed();
        // An empty category clears the field, and a value other than "0", "2" or "4" falls to "A",
        // so "1" and "3" both give "A".
        c.setTypeTva(categorie.isEmpty()          ? QString()
                : categorie == QLatin1String("0") ? QStringLiteral("F")
                : categorie == QLatin1String("2") ? QStringLiteral("I")
                : categorie == QLatin1String("4") ? QStringLiteral("E")
                                                  : QStringLiteral("A"));
    }

} // namespace

PreferencesECX PreferencesECX::Lues()
{
    // `modeLettrage` stays empty unless IMPLET01 is exactly "O", and `posteReste` unless `ana100`
    // is set; an empty string therefore means "not in use" for the run.
    PreferencesECX p;
    if (company::GetPref(QStringLiteral("IMPLET01")) == QLatin1String("O"))
        p.modeLettrage = company::GetPref(QStringLiteral("IMPLET02")).trimmed().toUpper();
    p.completion = company::GetPref(company::prefs::SoldeAutomatique) == QLatin1String("O");
    p.attenteDefaut = company::GetPref(company::prefs::CompteAttente).trimmed();
    p.ana100 = company::GetPref(company::prefs::AnalytiqueCent) == QLatin1String("O");
    if (p.ana100)
        p.posteReste = company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().toUpper().left(8);
    return p;
}

ReferencesECX::ReferencesECX(bool import, Requetes& q, SuiviECX& suivi, PreferencesECX& preferences)
    : m_import(import)
    , m_q(q)
    , m_suivi(suivi)
    , m_preferences(preferences)
{
    // A check run starts with empty caches and asks the database only for what the file mentions.
    if (!m_import) return;
    // The chart's accounts and their options known at once (up to the cache's size), not
    // sought one by one.
    QString champs = QStringLiteral("Compte, TxTVA");
    // The option columns are added in enumeration order after the two fixed ones, so option `o` is
    // read back from column `o + 2`. Both loops must keep that order.
    for (int o = 0; o < server::ClsCompte::NombreOptions; ++o)
        champs += QStringLiteral(", ") + server::ClsCompte::champOption(server::ClsCompte::Option(o));
    dao::Recordset rs = m_q.requete(QStringLiteral("SELECT %1 FROM PlanCP").arg(champs), {});
    // Accounts beyond the limit are not lost: `creeCompte` and `compte` look them up singly when
    // they are needed.
    for (; !rs.Eof() && m_comptes.size() < kComptesConnusMaxECX; rs.MoveNext()) {
        const QString compte = vb::CStr(rs(0).Value());
        CompteConnu connu;
        connu.tva = core::Arrondi(core::ValNum(rs(1).Value()), 4);
        for (int o = 0; o < server::ClsCompte::NombreOptions; ++o) {
            const vb::Variant v = rs(o + 2).Value();
            // A null or empty column counts as option off; it is tested before the conversion to a
            // boolean.
            if (!v.isNull() && !v.isEmpty() && vb::CBool(v)) connu.options |= 1u << o;
        }
        m_comptes.insert(compte);
        m_comptesConnus.insert(compte, connu);
    }
    rs.Close();
}

// The reference points into `m_journaux`, so a caller can change the entry, as `creeJournal` does.
// It should not be held across a call for another code, because an insertion may move the entries.
JournalConnu& ReferencesECX::journal(const QString& code)
{
    auto it = m_journaux.find(code);
    if (it != m_journaux.end()) return *it;
    JournalConnu j;
    const vb::Variant n = m_q.valeur(
        QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM Journaux WHERE Code = [p0]"),
        { code });
    // A missing journal is cached too, with `existe` false, so the next lines naming it cost no
    // query.
    j.existe = vb::CLng(n) > 0;
    if (j.existe) {
        j.moisClos = qdate(m_q.valeur(
            QStringLiteral("PARAMETERS [p0] Text(255); SELECT DernMoisClot FROM Journaux WHERE Code = [p0]"),
            { code }));
        const vb::Variant att = m_q.valeur(
            QStringLiteral("PARAMETERS [p0] Text(255); SELECT CmptAtt FROM Journaux WHERE Code = [p0]"),
            { code });
        j.attente = att.isNull() ? QString() : vb::CStr(att).trimmed();
    }
    return *m_journaux.insert(code, j);
}

bool ReferencesECX::creeJournal(const QString& code, const QString& typeJournal, const AttributImportECX& a)
{
    JournalConnu& j = journal(code);
    if (j.existe) return true;
    if (!m_import) {
        // Later lines of the check run then find the journal and are not rejected for its absence.
        // Its closed month stays invalid and its suspense account empty, as for a journal without
        // history.
        j.existe = true; // noted: the import run creates it
        return true;
    }
    server::ClsJournal cj;
    cj.SetMessage(false);
    if (!cj.Init(code, server::ModeCreation))
        return m_suivi.echec(QStringLiteral("journal '%1' impossible à créer").arg(code));
    QString nomJ = a("NOM");
    cj.setNom(nomJ.isEmpty() ? code : nomJ);
    // The file's associated account: the bank or cash account of a treasury journal
    // (a cash journal "C" becomes a treasury journal marked as cash), the suspense
    // account of any other.
    QString type = typeJournal;
    // "C" is remembered before the type is replaced by "T", since the cash flag can only be set
    // from the file's original type.
    const bool caisse = type == QLatin1String("C");
    if (caisse) type = QStringLiteral("T");
    cj.setType(type);
    const QString associe = compteAssocie(a("CMPTASSOCIE"));
    if (type == QLatin1String("T")) {
        cj.setCmpts(associe);
        if (caisse) cj.setFlCaisse(true);
    } else {
        cj.setCmptAtt(associe);
    }
    if (!cj.Ecrit()) {
        const QString pourquoi = QString(cj.VErreur()).replace(u'@', u' ');
        return m_suivi.echec(
            QStringLiteral("journal '%1' impossible à créer%2")
                .arg(code, pourquoi.isEmpty() ? QString() : QStringLiteral(" : ") + pourquoi));
    }
    // The cached entry still says the journal is missing. Dropping it makes `journal` read the row
    // just written, suspense account included. `j` refers to the removed entry and must not be
    // used from here on.
    m_journaux.remove(code);
    journal(code);
    return true;
}

bool ReferencesECX::poste(QString code, const QString& libelle, bool divers)
{
    code = code.trimmed().toUpper();
    if (!CodeValideECX(code, 8))
        return m_suivi.echec(QStringLiteral("poste analytique '%1' non valide").arg(code));
    if (!m_import) return true; // noted, created by the import run
    // Only a post inserted by this very call can become the default one; a post the company
    // already had returns false.
    const bool cree = creePoste(code, libelle);
    // A default post created here becomes the company's when it has none; within the
    // run it already takes the rest of the distributions.
    if (cree && divers && m_posteDivers.isEmpty()
        && company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().isEmpty()) {
        // `m_posteDivers` is kept for the caller to read at the end. The preference itself is not
        // written here.
        m_posteDivers = code;
        if (m_preferences.posteReste.isEmpty()) m_preferences.posteReste = code;
    }
    return true;
}

bool ReferencesECX::creePoste(const QString& code, const QString& libelle)
{
    // False covers both "already seen in the run" and "already in the table". The method inserts
    // without looking at `m_import`, so callers must keep check runs away, as `poste` does.
    if (m_postes.contains(code)) return false;
    const vb::Variant n = m_q.valeur(
        QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM PosteAna WHERE Code = [p0]"),
        { code });
    const bool cree = vb::CLng(n) == 0;
    if (cree)
        m_q.execute(QStringLiteral("PARAMETERS [p0] Text(255), [p1] Text(255); "
                                   "INSERT INTO PosteAna (Code, Nom) VALUES ([p0], [p1])"),
            { code, libelle.left(30) });
    // Past the limit, new codes are simply not remembered: the count query still prevents a second
    // insert.
    if (m_postes.size() < 100000) m_postes.insert(code);
    return cree;
}

bool ReferencesECX::compteDuPlan(const AttributImportECX& a)
{
    // Cleared first, so that when this element is skipped its address cannot land on the previous
    // account.
    m_compteCourant.clear();
    if (!m_import) return true;
    QString numero = a("COMPTE").trimmed().left(9).toUpper();
    if (numero.isEmpty()) return true;
    if (!core::ControleNumeroCompte(numero)) return true; // its lines are rejected
    const QString nomC = a("NOM");
    if (!creeCompte(numero, nomC.isEmpty() ? QStringLiteral("Compte à définir") : nomC, &a)) return false;
    // Set for an account that existed already as well: its settings are left alone, but
    // `adresseDuCompte` will write the address to it.
    m_compteCourant = numero;
    return true;
}

bool ReferencesECX::adresseDuCompte(const AttributImportECX& a)
{
    if (!m_import || m_compteCourant.isEmpty()) return true;
    server::ClsCompte c;
    c.SetMessage(false);
    if (!c.Init(m_compteCourant, server::ModeLecture)) return true;
    const QString adresse = a("ADR");
    c.setTiers(server::ClsCompte::Interlocuteur, a("NOM"));
    c.setTiers(server::ClsCompte::Civilite, a("CIVILITE"));
    // The address is cut at 30 characters: one of 45 puts 30 in the first field and 15 in the
    // second.
    c.setTiers(server::ClsCompte::Adresse, adresse.left(30));
    c.setTiers(server::ClsCompte::Suite, adresse.mid(30));
    c.setTiers(server::ClsCompte::CodeP, a("CP"));
    c.setTiers(server::ClsCompte::Ville, a("VILLE"));
    c.setTiers(server::ClsCompte::Pays, a("PAYS"));
    if (!c.Ecrit())
        return m_suivi.echec(
            QStringLiteral("l'adresse du compte %1 n'a pas pu être écrite").arg(m_compteCourant));
    return true;
}

bool ReferencesECX::creeCompte(const QString& numero, const QString& nom, const AttributImportECX* element)
{
    if (!m_import || m_comptes.contains(numero)) return true; // the check run notes, never creates
    // Emptying the set loses nothing but speed, as an unknown number is sought in the table before
    // any creation.
    if (m_comptes.size() >= kComptesConnusMaxECX) m_comptes.clear();
    const vb::Variant n = m_q.valeur(
        QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM PlanCP WHERE Compte = [p0]"),
        { numero });
    if (vb::CLng(n) > 0) {
        m_comptes.insert(numero);
        return true;
    }
    // One writer for the run's created accounts: its tables are opened once.
    if (!m_createurCompte) {
        m_createurCompte = std::make_unique<server::ClsCompte>();
        m_createurCompte->SetMessage(false);
    }
    server::ClsCompte& c = *m_createurCompte;
    if (!c.Init(numero, server::ModeCreation))
        return m_suivi.echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
    c.setNom(nom);
    // The settings are given only to an account being created, before the single write that stores
    // them with the name.
    if (element) reglages(c, *element);
    if (!c.Ecrit()) return m_suivi.echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
    ++m_comptesCrees;
    m_comptes.insert(numero);
    return true;
}

bool ReferencesECX::creeDevise(const QString& code, const QDate& date, const QString& coursTexte)
{
    if (code.isEmpty() || code == core::dossier().MonnaieDossier) return true;
    // The date is part of the key because rates are kept per day: the same code on two dates is
    // handled twice. The separator keeps the code and the date apart.
    const QString cle = code + u'\x1f' + date.toString(Qt::ISODate);
    if (m_devises.contains(cle)) return true;
    if (code.size() > 3 || !CodeValideECX(code, 3))
        return m_suivi.echec(QStringLiteral("devise '%1' non valide").arg(code));
    if (m_import) {
        const vb::Variant deviseIn = m_q.valeur(
            QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
            { code });
        // The row is counted separately because a null `DeviseIn` alone does not tell a missing
        // currency from one whose field is empty.
        const bool existe
            = vb::CLng(m_q.valeur(
                  QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM DeviseE WHERE Code = [p0]"),
                  { code }))
            > 0;
        if (!existe)
            m_q.execute(
                QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime; INSERT INTO DeviseE (Code, Nom, "
                               "Symbole, Note, DeviseIn, DateDerModif) VALUES ([p0], 'Nom à définir', '?', "
                               "'', False, [p1])"),
                { code, vb::Variant(vb::Now()) });
        // A currency outside the euro zone gets the piece's rate of that date when it has
        // none: in euros from 1 January 1999, in francs before.
        const bool zoneEuro = existe && !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
        const double cours = NombreECX(coursTexte, true);
        if (!zoneEuro && cours != 0 && date.isValid()
            && vb::CLng(
                   m_q.valeur(QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime; SELECT "
                                             "Count(*) FROM DeviseL WHERE Code = [p0] AND [Date] = [p1]"),
                       { code, dateVB(date) }))
                == 0) {
            // One column takes the rate and the other zero: 5.5 on 31 December 1998 goes to
            // `Valeur`, the same rate a day later to `valeuro`.
            const bool euro = date >= QDate(1999, 1, 1);
            m_q.execute(QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime, [p2] Double, [p3] Double; "
                                       "INSERT INTO DeviseL (Code, [Date], valeuro, Valeur) VALUES ([p0], "
                                       "[p1], [p2], [p3])"),
                { code, dateVB(date), euro ? cours : 0.0, euro ? 0.0 : cours });
        }
    }
    if (m_devises.size() >= 100000) m_devises.clear();
    m_devises.insert(cle);
    return true;
}

// The reference holds only until the next call, which may empty or enlarge the table.
const CompteConnu& ReferencesECX::compte(const QString& numero)
{
    auto it = m_comptesConnus.find(numero);
    if (it == m_comptesConnus.end()) {
        if (m_comptesConnus.size() >= kComptesConnusMaxECX) m_comptesConnus.clear();
        // One reader for the run: its tables are opened once.
        if (!m_lecteurCompte) m_lecteurCompte = std::make_unique<server::ClsCompte>();
        server::ClsCompte& c = *m_lecteurCompte;
        CompteConnu connu;
        // A missing account is cached with no options and a zero rate for as long as the entry
        // lasts, so an account must be created before its options are asked for.
        if (c.Existe(numero)) {
            connu.tva = c.vTva();
            for (int o = 0; o < server::ClsCompte::NombreOptions; ++o)
                if (c.option(server::ClsCompte::Option(o))) connu.options |= 1u << o;
        }
        it = m_comptesConnus.insert(numero, connu);
    }
    return *it;
}

} // namespace exchange
