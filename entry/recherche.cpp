/*
 * Carries a search of the entry window from the kind chosen to a piece of SQL. ModeleSaisRech
 * describes the fields of one kind, Recherche opens the window and waits, and the results come
 * back in a DemandeRecherche that Valide or Abandonne has filled. CritereRecherche then turns
 * those results into a condition on EcrEnt, the voucher header. Result 0 links the steps: once it
 * is empty, vide() is true and a search that needs a typed value adds no condition.
 */
#include "entry/recherche.h"

#include "core/etat.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/chaines.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"

namespace entry {

namespace {

    QString dateCourte(const vb::Variant& date)
    {
        if (date.isNull() || date.isEmpty()) return QString();
        return vb::Format(date, QStringLiteral("dd/mm/yy"));
    }

    ChampRecherche champ(const char* libelle, const QString& format, int type, int largeur)
    {
        ChampRecherche c;
        c.libelle = QString::fromUtf8(libelle);
        c.format = format;
        c.type = type;
        c.largeurPixels = largeur;
        return c;
    }

    // DateSiecle settles the century of a two-digit year before CDate reads the text, the same
    // rule OrdonneDates compares with.
    vb::DateVB dateSaisie(const vb::Variant& texte)
    {
        return vb::CDate(core::DateSiecle(texte));
    }

    // Null and Empty are tested before the conversion to text; a Variant holding "" counts as
    // empty too.
    bool estVide(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty();
    }

    // " AND EcrEnt.Piece in (Select Ecritures.piece  from Ecritures Where <condition>)"
    QString piecesOu(const QString& condition)
    {
        return QStringLiteral(" AND EcrEnt.Piece in (Select Ecritures.piece  from Ecritures Where ") + condition
            + QStringLiteral(")");
    }

    // motifLitteral runs on the typed text alone, before the outer stars are added, so these two
    // are the pattern's only wildcards: "50*" finds labels that contain the characters 50*.
    QString contient(const vb::Variant& texte)
    {
        return jetsql::sqlTexte(u'*' + jetsql::motifLitteral(vb::CStr(texte)) + u'*');
    }

} // namespace

ModeleRecherche ModeleSaisRech(int typeRech)
{
    using namespace recherche;
    ModeleRecherche m;
    m.legende = QStringLiteral("Rechercher avec filtre");
    switch (typeRech) {
    case AllerPiece:
        m.legende = QStringLiteral("Aller à la pièce ...");
        m.premier = champ("Numéro Pièce:", QStringLiteral("8.0;>0"), ChampNombre, 90);
        break;
    case AllerReference:
        m.legende = QStringLiteral("Aller à la pièce de référence...");
        m.premier = champ("Référence:", QStringLiteral("8;M"), ChampTexte, 90);
        break;
    case Dates:
        m.premier = champ("Date Début:", QStringLiteral("JMA;R"), ChampDate, 70);
        // The bounds of the open financial years are proposed, so validating at once searches over
        // all of them.
        m.premier.valeur = dateCourte(core::dossier().DateDebutExercices);
        m.second = true;
        m.deuxieme = champ("Date Fin:", QStringLiteral("JMA;R"), ChampDate, 70);
        m.deuxieme.valeur = dateCourte(core::dossier().DateFinExercices);
        m.statut = QStringLiteral("F4 : Calendrier");
        break;
    case LibellePiece:
        m.premier = champ("Libellé pièce:", QStringLiteral("30"), ChampTexte, 150);
        break;
    case Reference:
        m.premier = champ("Référence :", QStringLiteral("8;M"), ChampTexte, 90);
        break;
    case Compte:
        m.premier = champ("Compte :", QStringLiteral("F;R"), ChampCompte, 90);
        m.statut = QStringLiteral("F4 : Recherche");
        break;
    case LibelleEcriture:
        m.premier = champ("Libellé écriture:", QStringLiteral("30"), ChampTexte, 150);
        break;
    case Montant:
        m.premier = champ("Montant:", FormatMontants() + QStringLiteral(";B"), ChampNombre, 90);
        m.second = true;
        // The tolerance is subtracted from and added to the amount, so it is typed in the amount's
        // own format.
        m.deuxieme = champ("Tolérance:", m.premier.format, ChampNombre, 90);
        m.sens = true;
        break;
    default:
        break;
    }
    return m;
}

// Result 0 alone decides: a period with only its end date typed counts as no search.
bool DemandeRecherche::vide() const
{
    return estVide(Result[0]);
}

void DemandeRecherche::Valide(const QString& saisie0, const QString& saisie1, const QString& saisie2)
{
    switch (TypeRech) {
    case recherche::Montant: {
        const double montant = core::ValNum(saisie0);
        const double tolerance = core::ValNum(saisie1);
        // For 100 with a tolerance of 5 the bounds are 95 and 105; for 3 with 5 they are 0 and 8,
        // the low one being stopped at zero.
        Result[0] = std::max(0.0, montant - tolerance);
        Result[1] = montant + tolerance;
        Result[2] = saisie2;
        break;
    }
    case recherche::LibellePiece:
    case recherche::LibelleEcriture:
        Result[0] = saisie0;
        Result[1] = QString();
        break;
    default:
        Result[0] = saisie0;
        Result[1] = saisie1;
        break;
    }
}

// Result 2 may stay as it was, because vide() reads result 0 and CritereRecherche stops there.
void DemandeRecherche::Abandonne()
{
    Result[0] = QString();
    Result[1] = QString();
}

bool OrdonneDates(QString& debut, QString& fin)
{
    const vb::Variant d = core::DateSiecle(debut);
    const vb::Variant f = core::DateSiecle(fin);
    if (!vb::IsDate(d) || !vb::IsDate(f)) return false;
    // Equal dates are left alone. What is exchanged below is the typed texts, not the dates read
    // from them, so the fields keep the user's own writing.
    if (!(vb::CDate(f).serie < vb::CDate(d).serie)) return false;
    std::swap(debut, fin);
    return true;
}

DemandeRecherche Recherche(int typeRech)
{
    DemandeRecherche d;
    d.TypeRech = typeRech;
    // A window that was not validated may leave texts behind; emptying them makes CritereRecherche
    // return "".
    if (!core::ecran().OuvreFenetre(d, core::OuvertureModale)) d.Abandonne();
    return d;
}

QString CritereRecherche(int item, const DemandeRecherche& r)
{
    using namespace recherche;
    // Tested before vide(), since this item has no window and comes with empty results.
    if (item == Desequilibrees) return QStringLiteral(" AND (EcrEnt.Debit-EcrEnt.Credit)<>0");
    if (r.vide()) return QString();
    switch (item) {
    case Dates: {
        const QString debut = jetsql::sqlDate(dateSaisie(r.Result[0]));
        // Without an end date the period stays open: every voucher from the first date on is kept.
        if (estVide(r.Result[1])) return QStringLiteral(" And EcrEnt.Date >= ") + debut;
        return QStringLiteral(" And EcrEnt.Date between ") + debut + QStringLiteral(" And ")
            + jetsql::sqlDate(dateSaisie(r.Result[1]));
    }
    case LibellePiece:
        return QStringLiteral(" AND EcrEnt.Libpiece Like ") + contient(r.Result[0]);
    case Reference:
        // Reference, account, line label and amount belong to the lines, so the condition goes
        // through a subquery: a voucher is kept as soon as one of its lines matches.
        return piecesOu(QStringLiteral("Ecritures.reference = ") + jetsql::sqlTexte(vb::CStr(r.Result[0])));
    case Compte:
        return piecesOu(QStringLiteral("Ecritures.compte = ") + jetsql::sqlTexte(vb::CStr(r.Result[0])));
    case LibelleEcriture:
        return piecesOu(QStringLiteral("Ecritures.Libmanu like ") + contient(r.Result[0]));
    case Montant: {
        QString sens;
        // Any letter other than D or C, or none, leaves both directions in. The direction sits in
        // the same subquery as the amount, so one line must satisfy both.
        const QString s = vb::CStr(r.Result[2]).toUpper();
        if (s == QLatin1String("D")) sens = QStringLiteral(" AND Ecritures.Sens = 1");
        else if (s == QLatin1String("C")) sens = QStringLiteral(" AND Ecritures.Sens = -1");
        return piecesOu(QStringLiteral("(Ecritures.Montant Between ") + jetsql::sqlNombre(core::ValNum(r.Result[0]))
            + QStringLiteral(" AND ") + jetsql::sqlNombre(core::ValNum(r.Result[1])) + u')' + sens);
    }
    default:
        return QString();
    }
}

QString RequeteAllerReference(const QString& journal, const QString& reference)
{
    return QStringLiteral("SELECT TOP 1 Ecritures.Piece FROM Ecritures WHERE Ecritures.Journal = ")
        + jetsql::sqlTexte(journal) + QStringLiteral(" AND Ecritures.Reference = ") + jetsql::sqlTexte(reference);
}

} // namespace entry
