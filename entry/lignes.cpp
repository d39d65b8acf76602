/*
 * Moves entry lines between their stored form and the cells of the entry grid, and checks a row
 * before it is stored. LigneVersCellules fills a row and adjusts the running totals;
 * CellulesVersLigne reads it back; LigneVide and ControleLigne judge it in between. Two cells are
 * coded and need both directions kept in step: the letters made by LettresInfo, from which A, E
 * and G are read back, and the date, which CelluleDate may shorten to a day and DateDeCellule
 * completes.
 */
#include "entry/lignes.h"

#include "core/etat.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

namespace entry {

namespace {

    bool vide(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty();
    }
    // Any number other than 0 is true, so both -1 and 1 count as set.
    bool vrai(const vb::Variant& v) { return !v.isNull() && !v.isEmpty() && core::ValNum(v) != 0; }
    // Turns Null into empty text, so that the cells filled through it do not hold Null.
    vb::Variant sansNull(const vb::Variant& v) { return v.isNull() ? vb::Variant(QString()) : v; }
    QString dateCourte(const vb::Variant& d)
    {
        return d.isNull() || d.isEmpty() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"));
    }

} // namespace

QString CellulesLigne::texte(const QString& identifiant) const
{
    return core::TexteOuVide(cellule(identifiant)).trimmed();
}

double CellulesLigne::nombre(const QString& identifiant) const
{
    return core::ValNum(cellule(identifiant));
}

// One letter per mark, in a fixed order. The due-date mark has two set values: -1 gives E and 1
// gives G. Without a header the voucher's own letters N, S and C are left out.
QString LettresInfo(const LigneEcriture& l, bool tvaEncaissement, const EntetePiece* e)
{
    QString r;
    if (vrai(l.FlAna)) r += u'A';
    if (!vide(l.CarRap)) r += u'B';
    const double ech = core::ValNum(l.FlEch);
    if (ech == -1) r += u'E';
    if (ech == 1) r += u'G';
    if (!vide(l.CarLett)) r += u'L';
    if (vrai(l.FlReport)) r += u'R';
    if (vrai(l.FlEnc)) r += u'T';
    if (tvaEncaissement) r += u'T';
    if (e) {
        if (!vide(e->Note)) r += u'N';
        // An unset state is ruled out before the comparison, so that it cannot pass for a
        // simulation through its numeric value.
        if (!e->Etat.isNull() && !e->Etat.isEmpty() && core::ValNum(e->Etat) == EtatSimulation) r += u'S';
        if (core::TexteOuVide(e->OrigineCreation) == QLatin1String("Transfert comptable")) r += u'C';
    }
    return r;
}

QString LettresEntete(const EntetePiece& e)
{
    QString r;
    if (!vide(e.Note)) r += u'N';
    if (vrai(e.FlReport)) r += u'R';
    if (!e.Etat.isNull() && !e.Etat.isEmpty() && core::ValNum(e.Etat) == EtatSimulation) r += u'S';
    if (core::TexteOuVide(e.OrigineCreation) == QLatin1String("Transfert comptable")) r += u'C';
    return r;
}

// With a month given, the cell shows only the day: for "03/24", 15/03/24 gives "15", and a date of
// another month gives "1". Without a month the whole date is shown.
QString CelluleDate(const vb::Variant& date, const QString& mois)
{
    if (date.isNull() || date.isEmpty()) return {};
    if (mois.trimmed().isEmpty()) return dateCourte(date);
    if (vb::Format(date, QStringLiteral("mm/yy")) != mois.trimmed()) return QStringLiteral("1");
    return QString::number(vb::Day(date));
}

// Reverse of CelluleDate: "15" with month "03/24" is read as "15/03/24", while a text with a slash
// is taken as a whole date whatever the month. A blank cell gives an empty value.
vb::Variant DateDeCellule(const QString& texte, const QString& mois)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return {};
    if (t.contains(u'/') || mois.trimmed().isEmpty()) return core::DateSiecle(vb::Variant(t));
    return core::DateSiecle(vb::Variant(QString(t + u'/' + mois.trimmed())));
}

// Returns the earliest of the header's date and the lines' dates: a header of 10/03 with cells
// "12" and "5" in month 03 gives 05/03. Cells that do not yield a date are passed over, and a
// header without a date takes the first one found.
vb::Variant DateEnteteLignesDatees(const vb::Variant& dateEntete, const QStringList& cellulesDate, const QString& mois)
{
    vb::Variant plusTot = core::DateSiecle(dateEntete);
    for (const QString& cellule : cellulesDate) {
        const vb::Variant d = DateDeCellule(cellule, mois);
        if (d.kind() != vb::Kind::Date) continue;
        if (plusTot.kind() != vb::Kind::Date || d < plusTot) plusTot = d;
    }
    return plusTot;
}

void LigneVersCellules(const LigneEcriture& l, CellulesLigne& c, TotauxLignes& totaux, const ContexteLignes& ctx,
    const QString& lettres)
{
    c.fixe(colonne::Numero, vb::Variant(static_cast<int>(l.Numero)));
    c.fixe(colonne::Ligne, sansNull(l.Ligne));
    c.fixe(colonne::Ref, sansNull(l.Reference));
    c.fixe(colonne::Compte, sansNull(l.Compte));
    c.fixe(colonne::LibManu, sansNull(l.LibManu));
    c.fixe(colonne::Qte, sansNull(l.Qte));
    c.fixe(colonne::Uni, sansNull(l.Unite));
    c.fixe(colonne::Com, sansNull(l.Commentaire));
    c.fixe(colonne::TxTva, sansNull(l.TxTVA));
    c.fixe(colonne::Lett, sansNull(l.CarLett));
    c.fixe(colonne::Rapp, sansNull(l.CarRap));
    c.fixe(colonne::TypeLett, sansNull(l.TypeLett));
    c.fixe(colonne::TypeRapp, sansNull(l.TypeRap));
    c.fixe(colonne::DateLett, dateCourte(l.DateLett));
    c.fixe(colonne::DateRapp, dateCourte(l.DateRap));
    c.fixe(colonne::DateCreation, dateCourte(l.DateCreation));
    c.fixe(colonne::DateModif, dateCourte(l.DateDerModif));
    c.fixe(colonne::Date, CelluleDate(l.Date, ctx.mois));
    c.fixe(colonne::Devise, ctx.devise);
    c.fixe(colonne::Ana, lettres);
    const double montant = core::ValNum(l.Montant);
    const double devMontant = core::ValNum(l.devMontant);
    // Side 1 is debit; any other value is shown as credit.
    const bool debit = core::ValNum(l.Sens) == 1;
    const QString cMontant = debit ? colonne::Debit : colonne::Credit;
    const QString cDevise = debit ? colonne::DevDeb : colonne::DevCre;
    double& total = debit ? totaux.debit : totaux.credit;
    double& totalDevise = debit ? totaux.devDebit : totaux.devCredit;
    // The total moves by the difference from what this cell held, so the cell must be read before
    // it is overwritten. A debit cell going from 100 to 120 adds 20, and filling it again with 120
    // adds nothing.
    total += montant - c.nombre(cMontant);
    c.fixe(cMontant, vb::Variant(montant));
    totalDevise += devMontant - c.nombre(cDevise);
    c.fixe(cDevise, ctx.deviseDossier ? vb::Variant(QString()) : vb::Variant(devMontant));
    // The row may have shown an amount on the other side before, so those cells are cleared.
    c.fixe(debit ? colonne::Credit : colonne::Debit, QString());
    c.fixe(debit ? colonne::DevCre : colonne::DevDeb, QString());
    for (int n : ctx.rubriques)
        if (n >= 0 && n < NombreSupplements) c.fixe(colonne::RubSup(n), sansNull(l.Supplements[n]));
}

// An account, a comment or an amount makes the row count as filled. A label does so only in label
// mode N, and a quantity or unit only with option E91 on.
bool LigneVide(const CellulesLigne& c, const OptionsSaisie& options)
{
    if (!c.texte(colonne::Compte).isEmpty() || !c.texte(colonne::Com).isEmpty()) return false;
    if (!c.texte(colonne::LibManu).isEmpty() && options.modeLibelle.toUpper() == u'N') return false;
    if (c.nombre(colonne::Debit) != 0 || c.nombre(colonne::Credit) != 0) return false;
    if (!options.active(option::E91)) return true;
    return c.nombre(colonne::Qte) == 0 && c.texte(colonne::Uni).isEmpty();
}

// Returns the message for the first rule broken, or an empty text when the row may be stored. The
// order is account, amount, then the mandatory fields in the order of their list.
QString ControleLigne(const CellulesLigne& c, const ContexteLignes& ctx, bool colonnesDeviseVisibles,
    bool multiDevise, const QList<RubriqueObligatoire>& obligatoires)
{
    if (c.texte(colonne::Compte).isEmpty()) return QStringLiteral("!#Vous devez saisir le compte comptable.");
    // An amount in any one of the four columns is enough, so a row with only a currency amount
    // passes.
    if (c.nombre(colonne::Debit) == 0 && c.nombre(colonne::Credit) == 0 && c.nombre(colonne::DevDeb) == 0
        && c.nombre(colonne::DevCre) == 0) {
        QString m = QStringLiteral("!#Vous devez saisir le montant de l'écriture.");
        if (ctx.options.active(option::E40) && !ctx.deviseDossier && !colonnesDeviseVisibles) {
            m += QStringLiteral("@@La pièce est libellée en devise (") + ctx.devise + QStringLiteral(").")
                + QStringLiteral("@Pour pouvoir saisir le montant, vous devez")
                + QStringLiteral("@quitter la pièce, puis rajouter les colonnes")
                + (multiDevise ? QStringLiteral("@'Débit Devise' et 'Crédit Devise'.")
                               : QStringLiteral("@'Débit Monnaie' et 'Crédit Monnaie'."));
        }
        return m;
    }
    for (const RubriqueObligatoire& r : obligatoires)
        if (c.texte(colonne::RubSup(r.numero)).isEmpty())
            return QStringLiteral("!#Vous devez renseigner le champ ") + r.titre;
    return {};
}

// The context is not constant because a pending request to reset the bank matching is used up
// here.
void CellulesVersLigne(const CellulesLigne& c, LigneEcriture& l, ContexteLignes& ctx)
{
    l.Date = DateDeCellule(c.texte(colonne::Date), ctx.mois);
    l.Ligne = c.texte(colonne::Ligne);
    l.Reference = c.texte(colonne::Ref);
    l.Compte = c.texte(colonne::Compte);
    // Read from the raw cell, because texte() would trim the blanks typed around the label.
    l.LibManu = core::TexteOuVide(c.cellule(colonne::LibManu));
    l.CarLett = c.texte(colonne::Lett);
    l.TypeLett = c.texte(colonne::TypeLett);
    const vb::Variant dateLett = core::DateSiecle(vb::Variant(c.texte(colonne::DateLett)));
    // A blank date is stored as Null, not as an empty value.
    l.DateLett = dateLett.isEmpty() ? vb::Variant(vb::Null) : dateLett;
    l.CarRap = c.texte(colonne::Rapp);
    const vb::Variant dateRap = core::DateSiecle(vb::Variant(c.texte(colonne::DateRapp)));
    l.DateRap = dateRap.isEmpty() ? vb::Variant(vb::Null) : dateRap;
    l.TypeRap = c.texte(colonne::TypeRapp);
    const QString lettres = c.texte(colonne::Ana);
    // G is looked for before E, and an account without due dates gets 0 whatever the letters say.
    // For an account with due dates, "AE" gives -1 and "AG" gives 1.
    l.FlEch = !ctx.compteEcheances ? 0 : lettres.contains(u'G') ? 1 : lettres.contains(u'E') ? -1 : 0;
    l.FlAna = lettres.contains(u'A') && ctx.compteAnalytique;
    const double debit = c.nombre(colonne::Debit);
    // Debit wins if its cell is not 0; a currency debit decides only when both company amounts are
    // 0. With just 50 in the currency debit cell, the line gets side 1, amount 0 and currency
    // amount 50. A negative amount keeps its sign and its side.
    const bool auDebit = debit != 0 || (c.nombre(colonne::Credit) == 0 && c.nombre(colonne::DevDeb) != 0);
    l.Sens = auDebit ? 1 : -1;
    l.Signe = 1;
    l.Montant = vb::Variant(vb::Currency::fromDouble(auDebit ? debit : c.nombre(colonne::Credit)));
    l.devMontant = vb::Variant(vb::Currency::fromDouble(c.nombre(auDebit ? colonne::DevDeb : colonne::DevCre)));
    l.Numero = static_cast<long>(c.nombre(colonne::Numero));
    l.TxTVA = c.nombre(colonne::TxTva);
    l.Qte = c.nombre(colonne::Qte);
    l.Unite = c.texte(colonne::Uni);
    l.Commentaire = core::TexteOuVide(c.cellule(colonne::Com));
    // Must follow the reading of the cells, which would otherwise put the old values back. The
    // flag is cleared at once, so only this line loses its bank matching.
    if (ctx.raz_rapprochement) {
        l.CarRap = QString();
        l.DateRap = vb::Variant(vb::Null);
        l.TypeRap = QStringLiteral("D");
        ctx.raz_rapprochement = false;
    }
    for (int n : ctx.rubriques) {
        if (n < 0 || n >= NombreSupplements) continue;
        vb::Variant v = c.cellule(colonne::RubSup(n));
        // The modifier's field takes the current user at each pass, the creator's only while its
        // cell is empty, so the first name stays. This comes before the empty test below, which
        // then sees the user's name.
        if (n == ctx.rubriqueModificateur || (n == ctx.rubriqueCreateur && vide(v))) v = ctx.utilisateur;
        // An empty cell clears the field: a text field refuses an empty text.
        l.Supplements[n] = vide(v) ? vb::Variant(vb::Null) : v;
    }
}

} // namespace entry
