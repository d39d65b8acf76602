/*
 * Keeps the lines of a currency grid at one update date, and carries an accepted change through to
 * the vouchers in that currency. ChargeDevises fills the lines, the focus methods open or lock
 * cells and check what was typed, and leaving a line saves it. A new rate or euro value, or an
 * entry into the euro, goes through ControleCoursDevise, which checks the entries first, then
 * writes the currency, its dated rate and the converted vouchers in one transaction. Each line
 * holds its last saved values beside the typed ones, and the checks compare the two.
 */
#include "accounts/devisesgrille.h"

#include "company/preferences.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/ecran.h"
#include "core/etat.h"
#include "core/formulaires.h"
#include "core/divers.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "server/objetenregistrement.h"

#include <cmath>
#include <functional>

namespace accounts {

namespace col = colonnes_devise;

namespace {

    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");
    const QString kAttention = QStringLiteral("Attention");
    const QString kDeviseIn = QStringLiteral("Devise 'in'");
    const QString kOui = QStringLiteral("O");
    const QString kNon = QStringLiteral("N");
    // This label marks the balancing lines that ConvertitEcrituresDevise adds, and the next
    // conversion finds them again by it. With another text, differences already stored would stay
    // in their vouchers and count as ordinary lines.
    const QString kEcart = QStringLiteral("Ecart de conversion");

    double nombre(const QString& texte) { return core::ValNum(vb::Variant(texte)); }
    QString texteNombre(double v) { return v == 0 ? QString() : QString::number(v, 'g', 15); }

    bool estDate(const vb::Variant& v) { return !v.isEmpty() && !v.isNull(); }
    // A typed date ("dd/mm/yy"), Empty when none.
    vb::Variant date(const QString& texte)
    {
        if (texte.trimmed().isEmpty()) return {};
        return core::DateSiecle(vb::Variant(texte));
    }
    QString jjmmaa(const vb::Variant& d) { return estDate(d) ? vb::Format(d, QStringLiteral("dd/mm/yy")) : QString(); }
    QString jjmmaa(vb::DateVB d) { return jjmmaa(vb::Variant(d)); }
    vb::DateVB lendemain(vb::DateVB d) { return vb::CDate(vb::DateAdd(QStringLiteral("d"), 1, vb::Variant(d))); }

    dao::Database& db() { return core::base().DbDossier; }

    dao::Recordset table(const QString& nom, const QString& index)
    {
        dao::Recordset rs = db().OpenRecordset(nom, dao::dbOpenTable);
        rs.setIndex(index);
        return rs;
    }

    // `travail` inside one workstation transaction: committed when it returns true, rolled back
    // when it returns false or throws (the exception goes on). True once committed.
    bool enTransaction(const std::function<bool()>& travail)
    {
        company::TransactionPoste transaction;
        if (!transaction.debutee() || !travail()) return false;
        return transaction.valide();
    }

    // The hourglass and its text while the entries are converted.
    struct Sablier
    {
        Sablier() { core::SablierDebut(QStringLiteral("Mise à jour des mouvements en fonction du nouveau cours")); }
        ~Sablier() { core::SablierFin(); }
        Sablier(const Sablier&) = delete;
        Sablier& operator=(const Sablier&) = delete;
    };

    bool memeNombre(const QString& a, const QString& b) { return nombre(a) == nombre(b); }
    bool memeDate(const QString& a, const QString& b)
    {
        const vb::Variant da = date(a);
        const vb::Variant d2 = date(b);
        if (!estDate(da) || !estDate(d2)) return estDate(da) == estDate(d2);
        return vb::CDate(da) == vb::CDate(d2);
    }

} // namespace

// ---------------------------------------------------------------- LigneDevise

bool LigneDevise::modifiee() const
{
    // Name, symbol and note are not compared: a change to them alone has no effect on amounts, and
    // LigneLostFocus then saves the line through MajOk without checking the entries.
    return !memeDate(dateIn, oDateIn) || !memeNombre(val, oVal) || !memeNombre(valeuro, oValeuro) || in != oIn;
}

// Makes the current values the reference for modifiee() and for undoing a refusal. Call it after
// loading or after a committed save; any earlier, an unsaved change would pass for a saved one.
void LigneDevise::fixe()
{
    oIn = in;
    oDateIn = dateIn;
    oVal = val;
    oValeuro = valeuro;
}

QString LigneDevise::valeur(const QString& c) const
{
    if (c == col::Code) return code;
    if (c == col::Nom) return nom;
    if (c == col::Symb) return symbole;
    if (c == col::Note) return note;
    if (c == col::In) return in;
    if (c == col::Val) return val;
    if (c == col::ValEuro) return valeuro;
    if (c == col::DateIn) return dateIn;
    return {};
}

void LigneDevise::definit(const QString& c, const QString& v)
{
    if (c == col::Code) code = v;
    else if (c == col::Nom) nom = v;
    else if (c == col::Symb) symbole = v;
    else if (c == col::Note) note = v;
    else if (c == col::In) in = v;
    else if (c == col::Val) val = v;
    else if (c == col::ValEuro) valeuro = v;
    else if (c == col::DateIn) dateIn = v;
}

// ---------------------------------------------------------------- GrilleDevises

GrilleDevises::GrilleDevises(vb::DateVB dateMaj)
    : m_dateMaj(dateMaj)
{
}

// The two cases differ at the limit: outside the euro zone the euro value takes over strictly
// after the cut-off, inside it from the entry date itself. With an entry on 01/01/07, an update
// date of 31/12/06 gives false and 01/01/07 gives true. An 'in' line without a date gives false.
bool GrilleDevises::euroRegitLigne(const LigneDevise& l) const
{
    if (!l.estIn()) return core::SortieEnEuro() && m_dateMaj > core::DateButoirDevise();
    const vb::Variant entree = date(l.dateIn);
    return estDate(entree) && m_dateMaj >= vb::CDate(entree);
}

// Once a saved 'in' currency has reached its entry date, its rate row stays filed under that date,
// so later saves edit one row instead of adding one per update date. Entry 01/01/07 and update
// 15/03/07 give 01/01/07; an update on 15/12/06 gives 15/12/06.
vb::DateVB GrilleDevises::dateCours(const LigneDevise& l) const
{
    const vb::Variant entree = date(l.oDateIn);
    if (l.estIn() && l.oIn == kOui && estDate(entree) && m_dateMaj >= vb::CDate(entree)) return vb::CDate(entree);
    return m_dateMaj;
}

void GrilleDevises::ChargeDevises()
{
    lignes.clear();
    courante = 0;
    core::CreeDevisesEuroFranc(core::TauxEuro());
    dao::Recordset e = db().OpenRecordset(
        QStringLiteral("SELECT * FROM DeviseE WHERE Code <> ") + jetsql::sqlTexte(core::CodeEuro)
            + QStringLiteral(" ORDER BY Code"),
        dao::dbOpenSnapshot);
    while (!e.Eof()) {
        LigneDevise l;
        l.code = vb::CStr(core::ValeurNonNulle(e, QStringLiteral("Code")));
        l.nom = vb::CStr(core::ValeurNonNulle(e, QStringLiteral("Nom")));
        l.symbole = vb::CStr(core::ValeurNonNulle(e, QStringLiteral("Symbole")));
        l.note = vb::CStr(core::ValeurNonNulle(e, QStringLiteral("Note")));
        l.in = vb::CBool(core::ValeurNonNulle(e, QStringLiteral("DeviseIn"))) ? kOui : kNon;
        l.dateIn = jjmmaa(core::ValeurChamp(e, QStringLiteral("DateIn")));
        if (l.estIn()) l.valeuro = texteNombre(vb::CDbl(core::ValeurNonNulle(e, QStringLiteral("valeuro"))));
        // The rate in force: the last row dated on or before the update date.
        dao::Recordset c = db().OpenRecordset(QStringLiteral("SELECT TOP 1 Valeur, valeuro FROM DeviseL WHERE Code = ")
                + jetsql::sqlTexte(l.code) + QStringLiteral(" AND [Date] <= ") + jetsql::sqlDate(m_dateMaj)
                + QStringLiteral(" ORDER BY [Date] DESC"),
            dao::dbOpenSnapshot);
        // Without a row on or before the update date the rate stays empty. With rows on 01/03 and
        // 01/06, an update date of 15/05 takes the one of 01/03.
        if (!c.Eof()) {
            l.val = texteNombre(vb::CDbl(core::ValeurNonNulle(c, QStringLiteral("Valeur"))));
            const double ve = vb::CDbl(core::ValeurNonNulle(c, QStringLiteral("valeuro")));
            // The fixed parity of an 'in' currency stands when its row carries none.
            if (ve != 0 || !l.estIn()) l.valeuro = texteNombre(ve);
        }
        c.Close();
        l.fixe();
        lignes << l;
        e.MoveNext();
    }
    e.Close();
}

// For the code cell the 'in' state comes from the line, for the 'in' cell from the value passed;
// other columns change nothing. LigneLostFocus uses this to restyle a line whose declaration is
// given up.
void GrilleDevises::StylesLigneDevise(const QString& colonne, const QString& valeur)
{
    LigneDevise& l = ligne();
    bool in = false;
    if (colonne == col::Code) {
        if (valeur.isEmpty()) {
            l.in.clear();
            for (const QString& c : { col::Nom, col::Symb, col::In, col::DateIn, col::Val, col::ValEuro })
                editables[c] = false;
            return;
        }
        if (l.in.isEmpty()) l.in = kNon;
        editables[col::Nom] = true;
        editables[col::Symb] = true;
        in = l.estIn();
    } else if (colonne == col::In) {
        in = valeur == kOui;
    } else {
        return;
    }
    if (!in) {
        editables[col::In] = true;
        editables[col::DateIn] = false;
        // One of the two value cells is open at a time: the rate up to and including the cut-off,
        // the euro value afterwards. While SortieEnEuro() is false the rate stays the open one,
        // whatever the date.
        const bool parCours = !core::SortieEnEuro() || m_dateMaj <= core::DateButoirDevise();
        editables[col::Val] = parCours;
        editables[col::ValEuro] = !parCours;
    } else {
        editables[col::In] = false;
        // The saved date decides, not the typed one: a currency being declared has none yet and
        // keeps its three cells open, while a saved one has both values locked from its entry date
        // on.
        const vb::Variant bascule = date(l.oDateIn);
        if (!estDate(bascule)) {
            editables[col::Val] = editables[col::ValEuro] = editables[col::DateIn] = true;
        } else {
            const bool avant = m_dateMaj < vb::CDate(bascule);
            editables[col::Val] = editables[col::ValEuro] = avant;
            editables[col::DateIn] = false;
        }
    }
    // Comes last to override the cases above: the franc's rate cell stays locked in both states.
    if (l.code == core::CodeFranc) editables[col::Val] = false;
}

void GrilleDevises::LigneGotFocus()
{
    // The code is the key ecritLigne seeks by: changing it on an existing line would add a second
    // currency rather than rename the first.
    editables[col::Code] = ligne().code.isEmpty();
    StylesLigneDevise(col::Code, ligne().code);
}

void GrilleDevises::CelluleGotFocus(const QString& colonne)
{
    LigneDevise& l = ligne();
    // Proposes the earliest date that CelluleLostFocus accepts, the day after the cut-off: a
    // cut-off of 31/12/01 gives 01/01/02. It is filled in before the value is remembered, so a
    // refused date falls back to this proposal rather than to an empty cell.
    if (colonne == col::DateIn && l.dateIn.isEmpty()) l.dateIn = jjmmaa(lendemain(core::DateButoirDevise()));
    m_valeurEntree = l.valeur(colonne);
}

bool GrilleDevises::CelluleLostFocus(const QString& colonne, bool passeOutre, const QString& erreurSaisie)
{
    colonneDemandee.clear();
    complementDemande = false;
    if (passeOutre) return true;
    if (!erreurSaisie.isEmpty()) {
        core::MsgBoite(erreurSaisie, QStringLiteral("Erreur saisie"));
        return false;
    }
    LigneDevise& l = ligne();
    // Shows the reason, then puts back the value that CelluleGotFocus remembered, so that call
    // must have come first for the same cell.
    const auto refuse = [&](const QString& texte, const QString& titre) {
        core::MsgBoite(texte, titre);
        l.definit(colonne, m_valeurEntree);
        return false;
    };
    const vb::DateVB butoir = core::DateButoirDevise();
    if (colonne == col::Code) {
        if (l.code == core::CodeEuro)
            return refuse(QStringLiteral("!#Ce code est réservé, choisissez une autre codification !"), kAttention);
        for (int i = 0; i < lignes.size(); ++i)
            if (i != courante && !l.code.isEmpty() && lignes.at(i).code == l.code)
                return refuse(QStringLiteral("!#Ce code est déjà présent dans la liste !"), kAttention);
        return true;
    }
    if (colonne == col::Nom) {
        if (l.nom.trimmed().isEmpty())
            return refuse(QStringLiteral("!#Vous devez saisir le nom de cette devise."), kAttention);
        return true;
    }
    if (colonne == col::In) {
        const vb::Variant entree = date(l.dateIn);
        // Past the entry date the euro value governs the line, so the rate is emptied and
        // LigneLostFocus does not ask for one.
        if (l.estIn() && estDate(entree) && m_dateMaj > vb::CDate(entree)) l.val.clear();
        return true;
    }
    if (colonne == col::DateIn) {
        const vb::Variant entree = date(l.dateIn);
        if (estDate(entree) && vb::CDate(entree) <= butoir)
            return refuse(QStringLiteral("i#La date de bascule doit être supérieure au ") + jjmmaa(butoir),
                QStringLiteral("Devise 'In'"));
        return true;
    }
    if (colonne == col::ValEuro) {
        const double v = nombre(l.valeuro);
        const vb::Variant entree = date(l.dateIn);
        if (v == 0) {
            if (!l.estIn() && core::SortieEnEuro() && m_dateMaj > butoir)
                return refuse(QStringLiteral("!#Vous devez saisir une valeur en Euro différente de zéro."),
                    QStringLiteral("Devise 'OUT'"));
            if (estDate(entree) && m_dateMaj > vb::CDate(entree))
                return refuse(QStringLiteral("!#Vous devez saisir un cours différent de zéro."), kDeviseIn);
            return true;
        }
        if (v == nombre(m_valeurEntree)) return true;
        if (l.code == core::CodeFranc) {
            core::MsgBoite(QStringLiteral("i#La saisie du cours de l'Euro est autorisée jusqu'à la date"
                                          "@du 10/01/1999 ; au delà de cette date le cours fixe de l'Euro"
                                          "@devra avoir été saisi."
                                          "@Les versions du produit ultérieures n'autoriseront plus la"
                                          "@modification de ce cours qui sera fixé par décret."),
                QStringLiteral("Cours de l'euro"));
        } else if (estDate(entree) && m_dateMaj <= vb::CDate(entree)) {
            core::MsgBoite(QStringLiteral("!#La valeur en Euro sera utilisée à partir de la date officielle"
                                          "@de bascule ")
                    + jjmmaa(entree)
                    + QStringLiteral(".@au delà de cette date la valeur en Euro de la devise"
                                     "@devra avoir été saisi."
                                     "@Les versions du produit ultérieures n'autoriseront plus la"
                                     "@modification de cette valeur qui sera fixée par décret."),
                QStringLiteral("Saisie d'une valeur en Euro"));
        }
        return true;
    }
    // Any other cell of a line without a code stays empty.
    if (l.code.isEmpty()) l.definit(colonne, QString());
    return true;
}

bool GrilleDevises::refuseLigne(const QString& texte, const QString& titre, const QString& colonne)
{
    core::MsgBoite(texte, titre);
    colonneDemandee = colonne;
    return false;
}

bool GrilleDevises::LigneLostFocus(bool passeOutre)
{
    colonneDemandee.clear();
    complementDemande = false;
    LigneDevise& l = ligne();
    if (passeOutre || l.code.isEmpty()) return true;
    if (!l.modifiee()) return MajOk();

    if (nombre(l.val) == 0 && nombre(l.valeuro) == 0)
        return refuseLigne(QStringLiteral("!#Vous devez saisir la valeur de cette devise."), kAttention, {});
    if (l.nom.trimmed().isEmpty())
        return refuseLigne(QStringLiteral("!#Vous devez saisir le nom de cette devise."), kAttention, col::Nom);

    const QString zeroCours = QStringLiteral("!#Vous devez saisir un cours différent de zéro.");
    // Judged against the saved state: this branch applies until the declaration has been
    // committed, then the line takes the ordinary path below.
    if (l.estIn() && l.oIn != kOui) {
        // A currency newly declared 'in'.
        vb::Variant entree = date(l.dateIn);
        if (!estDate(entree)) {
            // The first pass fills in the proposed date and returns false, so that the user can
            // see it before confirming; the next pass finds a date and goes on to the checks and
            // the question.
            l.dateIn = jjmmaa(lendemain(core::DateButoirDevise()));
            editables[col::DateIn] = true;
            complementDemande = true;
            colonneDemandee = col::DateIn;
            return false;
        }
        if (m_dateMaj >= vb::CDate(entree) && nombre(l.valeuro) == 0) {
            editables[col::ValEuro] = true;
            return refuseLigne(QStringLiteral("!#Vous devez saisir la valeur en Euro de la devise"
                                              "@Cette valeur fixée par décret ne sera plus modifiable."),
                kDeviseIn, col::ValEuro);
        }
        if (l.code != core::CodeFranc && !euroRegitLigne(l) && nombre(l.val) == 0) {
            l.val = l.oVal;
            return refuseLigne(zeroCours, kDeviseIn, col::Val);
        }
        const QString question = QStringLiteral("!#Attention la déclaration d'une devise 'in' est irréversible."
                                                "@Une devise 'in' ne peut plus être déclarée en devise 'out'"
                                                "@@Le cours et la valeur en Euro d'une devise 'in' ne seront "
                                                "@plus modifiables aprés sa date officielle de bascule : ")
            + jjmmaa(entree) + QStringLiteral(".@Confirmez-vous ce changement ?");
        // Undoes the declaration as typed: state, date and euro value go back to the saved ones,
        // and the cells are restyled as outside the euro zone, which makes the 'in' cell editable
        // again. A line with no saved state becomes 'out'.
        const auto renonce = [&] {
            l.in = l.oIn.isEmpty() ? kNon : l.oIn;
            l.dateIn = l.oDateIn;
            l.valeuro = l.oValeuro;
            StylesLigneDevise(col::In, kNon);
            return false;
        };
        if (core::MsgBoite(question, kDeviseIn, kOuiNon) != 1) return renonce();
        // Filed under the entry date, not the update date, so that vouchers are converted from the
        // day the currency enters. Declared on 15/12/06 with entry on 01/01/07, it leaves the
        // December entries untouched.
        if (!ControleCoursDevise(vb::CDate(entree))) return renonce();
        return true;
    }

    if (l.code != core::CodeFranc && !euroRegitLigne(l) && nombre(l.val) == 0) {
        l.val = l.oVal;
        return refuseLigne(zeroCours, QStringLiteral("Devise"), col::Val);
    }
    const bool coursChange = !memeNombre(l.val, l.oVal);
    const bool euroChange = !memeNombre(l.valeuro, l.oValeuro);
    if (!coursChange && !euroChange) return MajOk();
    // The euro value first, then the rate: each one is checked (and the entries converted) alone.
    if (euroChange) {
        // The old rate is put in place while the euro value is checked. With the rate going from 6
        // to 7 and the euro value from 0 to 2, the first save writes 6 and 2; fixe() then makes
        // them the reference, and the second save writes 7 and 2.
        const QString nouveauCours = l.val;
        l.val = l.oVal;
        if (!ControleCoursDevise(m_dateMaj)) {
            l.val = nouveauCours;
            l.valeuro = l.oValeuro;
            colonneDemandee = col::ValEuro;
            return false;
        }
        l.val = nouveauCours;
    }
    if (coursChange && !memeNombre(l.val, l.oVal)) {
        if (!ControleCoursDevise(m_dateMaj)) {
            // The rate alone is undone: a euro value accepted by the step above is already
            // committed and stays.
            l.val = l.oVal;
            colonneDemandee = col::Val;
            return false;
        }
    }
    return true;
}

// Writes two rows: the currency in DeviseE, then its rate at `dateLigne` in DeviseL. It opens no
// transaction, so call it inside one: a failure on the second row returns false after the first
// has been written, and the caller's rollback must undo it.
bool GrilleDevises::ecritLigne(const LigneDevise& l, const vb::DateVB& dateLigne)
{
    dao::Recordset e = table(QStringLiteral("DeviseE"), QStringLiteral("Code"));
    e.Seek(QStringLiteral("="), l.code);
    if (e.NoMatch()) {
        e.AddNew();
    } else if (core::EditeEnregistrement(e) != core::StatutOk) {
        e.Close();
        return false;
    }
    e(QStringLiteral("Code")) = l.code;
    e(QStringLiteral("Nom")) = l.nom;
    e(QStringLiteral("Symbole")) = l.symbole;
    e(QStringLiteral("Note")) = l.note;
    e(QStringLiteral("DeviseIn")) = l.estIn();
    const vb::Variant entree = date(l.dateIn);
    e(QStringLiteral("DateIn")) = estDate(entree) ? entree : vb::Variant(vb::Null);
    e(QStringLiteral("valeuro")) = nombre(l.valeuro);
    e(QStringLiteral("DateDerModif")) = vb::Now();
    const bool ok = core::MajEnregistrement(e) == core::StatutOk;
    e.Close();
    if (!ok) return false;

    dao::Recordset c = table(QStringLiteral("DeviseL"), QStringLiteral("CodeDate"));
    // The key is code and date: a second save at the same date corrects that row, while another
    // date adds a row and leaves the earlier rates in place.
    c.Seek(QStringLiteral("="), l.code, dateLigne);
    if (c.NoMatch()) {
        c.AddNew();
        c(QStringLiteral("Code")) = l.code;
        c(QStringLiteral("Date")) = dateLigne;
    } else if (core::EditeEnregistrement(c) != core::StatutOk) {
        c.Close();
        return false;
    }
    c(QStringLiteral("Valeur")) = nombre(l.val);
    c(QStringLiteral("valeuro")) = nombre(l.valeuro);
    const bool okCours = core::MajEnregistrement(c) == core::StatutOk;
    c.Close();
    return okCours;
}

bool GrilleDevises::MajOk()
{
    LigneDevise& l = ligne();
    // The currency and its rate together, or neither.
    if (!enTransaction([&] { return ecritLigne(l, dateCours(l)); })) return false;
    l.fixe();
    return true;
}

// The user is questioned before the transaction opens, so none stays pending behind a message box.
// With rates on 01/03 and 01/06, a change dated 01/03 concerns the vouchers from 01/03 to 31/05;
// without a later rate the period has no end. The reference values move after the commit, so a
// failure leaves them as they were.
bool GrilleDevises::ControleCoursDevise(const vb::DateVB& dateChange)
{
    LigneDevise& l = ligne();
    // The change holds until the currency's next rate.
    const vb::Variant fin = core::ValeurRequete(QStringLiteral("SELECT Min([Date]) FROM DeviseL WHERE Code = ")
        + jetsql::sqlTexte(l.code) + QStringLiteral(" AND [Date] > ") + jetsql::sqlDate(dateChange));
    bool aConvertir = false;
    if (!ControleDeviseEcritures(l.code, dateChange, fin, aConvertir)) return false;
    const bool ok = enTransaction([&] {
        // The new rate goes in first because ConvertitEcrituresDevise is given none: it converts
        // by date and code. If the conversion throws, the rollback takes the rate back as well.
        if (!ecritLigne(l, dateChange)) return false;
        if (aConvertir) {
            Sablier sablier;
            ConvertitEcrituresDevise(l.code, dateChange, fin);
        }
        return true;
    });
    if (!ok) return false;
    l.fixe();
    return true;
}

bool GrilleDevises::DeviseSupprimable()
{
    const QString code = ligne().code;
    if (code.isEmpty()) return true;
    if (code == core::CodeEuro || code == core::CodeFranc) {
        core::MsgBoite(QStringLiteral("!#Cette devise n'est pas supprimable."), QStringLiteral("Suppression"));
        return false;
    }
    return DeviseSupprimableEcritures(code);
}

// Deletes the stored rows, not the line in `lignes`. It checks nothing itself, so
// DeviseSupprimable must have agreed first.
bool GrilleDevises::SupprimeLignesDevise(const QString& code)
{
    const QString c = jetsql::sqlTexte(code);
    return enTransaction([&] {
        core::ExecuteSQL(QStringLiteral("DELETE * FROM DeviseL WHERE Code = ") + c);
        core::ExecuteSQL(QStringLiteral("DELETE * FROM DeviseE WHERE Code = ") + c);
        return true;
    });
}

// ---------------------------------------------------------------- the currency in the entries

namespace {

    // The journal of the first voucher of the currency in `table` that meets `condition`, Null
    // when none (or when the table does not exist in this company).
    vb::Variant journalUtilisant(const QString& table, const QString& code, const QString& condition = {})
    {
        // `condition` is appended as it stands to the WHERE clause, so it must begin with " AND ",
        // as the text from periode() does. The sort by date makes the journal named in a message
        // that of the earliest voucher.
        if (!core::TableExiste(table)) return vb::Variant(vb::Null);
        return core::ValeurRequete(QStringLiteral("SELECT TOP 1 Journal FROM ") + table
            + QStringLiteral(" WHERE Devise = ") + jetsql::sqlTexte(code) + condition
            + QStringLiteral(" ORDER BY [Date], Piece"));
    }

    // The end is left out because the next rate applies from its own date: 01/03 to 01/06 covers
    // 31/05 but not 01/06. A missing end leaves the period open.
    QString periode(const vb::DateVB& debut, const vb::Variant& fin)
    {
        QString sql = QStringLiteral(" AND [Date] >= ") + jetsql::sqlDate(debut);
        if (estDate(fin)) sql += QStringLiteral(" AND [Date] < ") + jetsql::sqlDate(vb::CDate(fin));
        return sql;
    }

} // namespace

bool DeviseSupprimableEcritures(const QString& code)
{
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression de la devise ") + code + QStringLiteral(" ?"),
            QStringLiteral("Suppression"), kOuiNon)
        != 1)
        return false;
    const QString titre = QStringLiteral("Suppression devise ") + code;
    vb::Variant journal = journalUtilisant(QStringLiteral("EcrEnt"), code);
    if (!journal.isNull()) {
        core::MsgBoite(QStringLiteral("!#Cette devise est utilisée sur le journal '") + vb::CStr(journal)
                + QStringLiteral("'@Vous ne pouvez pas la supprimer."),
            titre);
        return false;
    }
    journal = journalUtilisant(QStringLiteral("HEcrEnt"), code);
    if (!journal.isNull()) {
        core::MsgBoite(QStringLiteral("!#Cette devise est utilisée par l'historique des écritures@sur le journal '")
                + vb::CStr(journal) + QStringLiteral("'@Vous ne pouvez pas la supprimer."),
            titre);
        return false;
    }
    return true;
}

// True has two meanings, told apart by aConvertir: nothing to convert, or vouchers the user agreed
// to convert. Vouchers in the history block the change outright, then closed ones do; the question
// comes when neither is found.
bool ControleDeviseEcritures(const QString& code, const vb::DateVB& debut, const vb::Variant& fin, bool& aConvertir)
{
    aConvertir = false;
    const QString titre = QStringLiteral("Mise à jour devise ") + code;
    const QString dates = periode(debut, fin);
    const vb::Variant historique = journalUtilisant(QStringLiteral("HEcrEnt"), code, dates);
    if (!historique.isNull()) {
        core::MsgBoite(QStringLiteral("!#Cette devise est utilisée par l'historique des écritures@sur le journal '")
                + vb::CStr(historique) + QStringLiteral("'@Vous ne pouvez plus actualiser son cours."),
            titre);
        return false;
    }
    if (journalUtilisant(QStringLiteral("EcrEnt"), code, dates).isNull()) return true;
    // One closed voucher in the period refuses the whole change, since converting just the others
    // would leave two rates in use over the same period.
    if (!journalUtilisant(QStringLiteral("EcrEnt"), code, dates + QStringLiteral(" AND Etat = 2")).isNull()) {
        core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas modifier le cours ou la valeur en Euro de cette devise."
                                      "@car celle-ci est mouvementée sur des écritures clôturées."),
            titre);
        return false;
    }
    if (core::MsgBoite(QStringLiteral("!#Une actualisation des écritures va avoir lieu,@si celles-ci sont déjà "
                                      "lettrées avec@des écritures enregistrées à une date@antérieure à cette mise à "
                                      "jour,@veillez à les délettrer.@Confirmez-vous votre modification ?"),
            titre, kOuiNon)
        != 1)
        return false;
    aConvertir = true;
    return true;
}

// Recomputes the amounts of each voucher in the period from its amounts in foreign currency, which
// stay untouched, so repeated conversions do not pile up rounding. It neither asks nor opens a
// transaction: ControleDeviseEcritures must have accepted the period, and the caller must hold the
// transaction.
void ConvertitEcrituresDevise(const QString& code, const vb::DateVB& debut, const vb::Variant& fin)
{
    const QString monnaie = core::dossier().MonnaieDossier;
    const QString compteDebit = company::GetPref(QStringLiteral("L11"));
    const QString compteCredit = company::GetPref(QStringLiteral("L12"));
    // The numbers are gathered and the recordset closed before the first change, because the loop
    // below updates EcrEnt, the table being read.
    QList<long> pieces;
    {
        dao::Recordset p = db().OpenRecordset(QStringLiteral("SELECT Piece FROM EcrEnt WHERE Devise = ")
                + jetsql::sqlTexte(code) + periode(debut, fin) + QStringLiteral(" ORDER BY Piece"),
            dao::dbOpenSnapshot);
        while (!p.Eof()) {
            pieces << vb::CLng(p(0).Value());
            p.MoveNext();
        }
        p.Close();
    }
    for (const long piece : pieces) {
        // The differences of an earlier conversion go: the voucher is balanced afresh.
        core::ExecuteSQL(QStringLiteral("DELETE * FROM Ecritures WHERE Piece = ") + QString::number(piece)
            + QStringLiteral(" AND LibManu = ") + jetsql::sqlTexte(kEcart));
        // The order matters: the last line read holds the highest number, from which the
        // difference line takes the next one.
        dao::Recordset l = db().OpenRecordset(
            QStringLiteral("SELECT * FROM Ecritures WHERE Piece = ") + QString::number(piece)
                + QStringLiteral(" ORDER BY Ligne"),
            dao::dbOpenDynaset);
        // Totals are added up in the integer units of vb::Currency, so the comparison at the end
        // is exact; sums of doubles could show a difference that does not exist.
        std::int64_t debit = 0;
        std::int64_t credit = 0;
        QString derniere;
        vb::Variant dateLigne;
        QString journal;
        while (!l.Eof()) {
            dateLigne = core::ValeurChamp(l, QStringLiteral("Date"));
            journal = vb::CStr(core::ValeurNonNulle(l, QStringLiteral("Journal")));
            derniere = vb::CStr(core::ValeurNonNulle(l, QStringLiteral("Ligne")));
            const double enDevise = vb::CDbl(core::ValeurNonNulle(l, QStringLiteral("devMontant")));
            // Converted without its sign: Sens gives the side, and Signe whether the amount adds
            // or subtracts. A debit line of 100 with Signe -1 takes 100 off the debit total.
            const vb::Currency montant
                = core::ConvertitMontant(std::fabs(enDevise), dateLigne, code, monnaie);
            l.Edit();
            l(QStringLiteral("Montant")) = montant;
            l(QStringLiteral("DateDerModif")) = vb::Now();
            l.Update();
            const bool auDebit = vb::CLng(core::ValeurNonNulle(l, QStringLiteral("Sens"))) == 1;
            const long signe = vb::CLng(core::ValeurNonNulle(l, QStringLiteral("Signe"))) < 0 ? -1 : 1;
            (auDebit ? debit : credit) += signe * montant.raw();
            l.MoveNext();
        }
        // Each line is converted by itself, so rounding can unbalance a voucher that balances in
        // foreign currency. Debits of 1000.02 against credits of 1000.00 leave 0.02, which is
        // credited to the account of L12, and both totals end at 1000.02.
        const std::int64_t ecart = debit - credit;
        if (ecart != 0) {
            // Debits above credits: a gain, on the credit side; else a loss, on the debit side.
            l.AddNew();
            l(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
            l(QStringLiteral("Ligne")) = server::CodeSuivant(derniere.isEmpty() ? QStringLiteral("000") : derniere, 3);
            l(QStringLiteral("Date")) = dateLigne;
            l(QStringLiteral("Journal")) = journal;
            l(QStringLiteral("Compte")) = ecart > 0 ? compteCredit : compteDebit;
            l(QStringLiteral("Sens")) = ecart > 0 ? -1 : 1;
            l(QStringLiteral("Signe")) = 1;
            l(QStringLiteral("Montant")) = vb::Currency::fromRaw(ecart > 0 ? ecart : -ecart);
            // No foreign amount: the line exists in the company's currency alone, so the voucher's
            // balance in foreign currency does not move.
            l(QStringLiteral("devMontant")) = vb::Currency();
            l(QStringLiteral("LibManu")) = kEcart;
            l(QStringLiteral("DateCreation")) = vb::Now();
            l(QStringLiteral("DateDerModif")) = vb::Now();
            l.Update();
            (ecart > 0 ? credit : debit) += ecart > 0 ? ecart : -ecart;
        }
        l.Close();
        // The voucher header takes the recomputed totals, difference line included, so that it
        // agrees with its lines.
        core::ExecuteSQL(QStringLiteral("UPDATE EcrEnt SET Debit = ") + jetsql::sqlNombre(vb::Currency::fromRaw(debit).toDouble())
            + QStringLiteral(", Credit = ") + jetsql::sqlNombre(vb::Currency::fromRaw(credit).toDouble())
            + QStringLiteral(" WHERE Piece = ") + QString::number(piece));
    }
}

} // namespace accounts
