// The columns of the voucher entry grid.

#include "entry/colonnes.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/modbase.h"
#include "core/supplements.h"
#include "entry/ecritures.h"
#include "grid/colonne.h"
#include "grid/scroll.h"
#include "platform/dao/constantes.h"
#include "platform/vb/variant.h"
#include "server/clscompte.h"

namespace entry {

namespace colonne {
    // Plain decimal without padding: 3 gives "RUBSUP3". NumeroRubrique and decritRubrique read the
    // number back from the seventh character on.
    QString RubSup(int n) { return QStringLiteral("RUBSUP") + QString::number(n); }
    bool estMontant(const QString& id) { return id == Debit || id == Credit || id == DevDeb || id == DevCre; }
} // namespace colonne

namespace {

    using namespace colonne;
    namespace loc = grid::localisation;

    // The host's font measure wins when it is set. Without it, 8 letters "A" take 56 pixels and 15
    // digits "0" take 90.
    int largeur(const ContexteColonnes& ctx, int n, QChar c)
    {
        if (ctx.largeurTexte) return ctx.largeurTexte(n, c);
        return n * (c == u'0' ? 6 : 7);
    }
    constexpr QChar A = u'A';
    constexpr QChar Z = u'0';

    // The caption of a header label less its last character ("Date:" gives "Date").
    QString sansDernier(const QString& libelle) { return libelle.left(libelle.size() - 1); }

    // The part of a row set once when the column is created.
    struct Fixe
    {
        // A reference to the identifier constants of colonnes.h, so whatever a row names must live
        // as long as the program.
        const QString& id;
        int numero;
        // A null title is not applied: decritVariable builds it from the header's captions or the
        // currency.
        const char* titreLong;
        const char* titreCourt;
        // Always applied, even 0. DATE and DEVISE hold 0 here because DescriptionColonne then
        // takes their width from the header field.
        int largeur;
        int type;
        const char* format; // nullptr: not set
        int style; // -1: not set
        // 0 leaves the column the localisation it already has.
        int localisation;
        // Number of characters the complement zone must have room for, measured with
        // caractereCompl; largeur turns it into pixels.
        int nCompl; // 0: not set
        QChar caractereCompl;
    };

    // The rows whose every property is set at creation; ‡ columns are completed below.
    const Fixe kFixes[] = {
        { Compte, 1, "Compte", "Cmpt", 80, 4, "R;F", 66, loc::Grille | loc::ListeGrille, 9, A },
        { Ref, 2, "Référence", "Réf", 70, 0, "8;M;R;S", -1, 0, 8, A },
        { DesCompte, 3, "Désignation Compte", "Dés.", 90, 0, "78", 4, 0, 30, A },
        { Date, 4, nullptr, nullptr, 0, 0, nullptr, -1, loc::Grille | loc::ListeGrille, 0, A },
        { Devise, 5, nullptr, nullptr, 0, 0, nullptr, -1, loc::Complement, 5, A },
        { LibManu, 6, "Libellé", "Lib.", 110, 0, "60;R;S", 2, 0, 60, A },
        { Debit, 7, nullptr, "D.", 70, 1, nullptr, 2, loc::Grille | loc::ListeGrille, 15, Z },
        { Credit, 8, nullptr, "C.", 70, 1, nullptr, 2, loc::Grille | loc::ListeGrille, 10, A },
        { DevDeb, 9, nullptr, nullptr, 70, 1, nullptr, -1, 0, 15, Z },
        { DevCre, 10, nullptr, nullptr, 70, 1, nullptr, -1, 0, 15, Z },
        { Qte, 11, "Quantité", "Qté", 70, 1, nullptr, -1, 0, 10, A },
        { Uni, 12, "Unité", "U.", 80, 0, "3", -1, 0, 3, A },
        { TxTva, 13, "Taux Tva", "TVA", 30, 1, "2.2;>0", 4, 0, 5, A },
        { Lett, 14, "Lettrage", "L.", 30, 0, "3", 4, 0, 4, A },
        { Rapp, 15, "Caractère Bancaire", "B.", 30, 0, "3", 4, 0, 4, A },
        { Ana, 16, "Information", "Info", 60, 0, nullptr, style::Affichage | style::DessinHote, 0, 0, A },
        // The long title is the shorter one, as the stored layouts have it.
        { Ligne, 17, "Lig", "Ligne", 0, 0, "3", 4, 0, 3, A },
        { Numero, 18, "Numéro", "N°", 30, 1, "8", 4, 0, 8, Z },
        { Com, 19, "Commentaire", "Comment", 100, 0, "50", 2, loc::Nulle, 50, A },
        { DateCreation, 20, "Date Création", "Date Créa.", 100, 0, nullptr, 4, loc::Complement, 50, A },
        { DateModif, 21, "Date dernières Modif.", "Date Modif.", 100, 0, nullptr, 4, loc::Complement, 50, A },
        { TypeLett, 22, "Type Lettrage", "Type Lett", 100, 0, "1", -1, loc::Nulle, 0, A },
        { TypeRapp, 23, "Type Rapp.", "Type Rap", 100, 0, "1", -1, loc::Nulle, 0, A },
        { DateRapp, 24, "Date Rapp", "Date Rapp", 100, 0, "1", -1, loc::Nulle, 0, A },
        { DateLett, 25, "Date Lettrage", "Date Lett", 100, 0, "1", -1, loc::Nulle, 0, A },
    };

    // Exact, case-sensitive search. Null means the identifier is not in the table, and
    // DescriptionColonne then tries it as an extra field.
    const Fixe* ligneFixe(const QString& id)
    {
        for (const Fixe& f : kFixes)
            if (f.id == id) return &f;
        return nullptr;
    }

    // Writes only what the row sets; a null pointer, a style of -1, or a 0 localisation or nCompl
    // leaves the column's own value. The width and input type are written in every case, so this
    // must run before the header's values are applied, or they would be overwritten.
    void decritFixe(grid::Colonne& c, const Fixe& f, const ContexteColonnes& ctx)
    {
        c.Numero = f.numero;
        if (f.titreLong) c.TitreLong = QString::fromUtf8(f.titreLong);
        if (f.titreCourt) c.TitreCourt = QString::fromUtf8(f.titreCourt);
        c.Largeur = f.largeur;
        c.TypeSaisie(f.type);
        if (f.format) c.Format = QString::fromUtf8(f.format);
        if (f.style >= 0) c.Style = f.style;
        if (f.localisation) c.Localisation = f.localisation;
        if (f.nCompl) c.LargeurDansCompl = largeur(ctx, f.nCompl, f.caractereCompl);
    }

    // "Débit " / "Crédit " and the currency of the currency-amount columns.
    void titresDevise(grid::Colonne& c, const QString& sens, const ContexteColonnes& ctx)
    {
        const core::DossierOuvert& d = core::dossier();
        // A voucher opened alone has a known currency, so the titles can name it. The company's
        // own currency gets the general word instead, "Devise" or "Monnaie" depending on whether
        // the company works in several currencies.
        if (ctx.pieceSeule) {
            if (ctx.deviseEntete == d.MonnaieDossier)
                c.TitreLong = sens + (d.MultiDevise ? QStringLiteral("Devise") : QStringLiteral("Monnaie"));
            else
                c.TitreLong = sens + core::LibelleDevise(ctx.deviseEntete);
            c.TitreCourt = c.TitreLong;
            return;
        }
        // With the caption "Devise:", the debit column is titled "Débit Devise" and, in short,
        // "Débit D.".
        c.TitreLong = sens + sansDernier(ctx.devise.libelle);
        c.TitreCourt = sens + ctx.devise.libelle.left(1) + QStringLiteral(".");
    }

    // The properties that follow the options and the header (set at creation and by a refresh).
    void decritVariable(grid::Colonne& c, const QString& id, ContexteColonnes& ctx)
    {
        const OptionsSaisie& o = ctx.options;
        const int saisieOuAffichage = style::Saisie;
        if (id == Compte) {
            c.Style = style::Saisie | style::AvecLibelle;
        } else if (id == Ref) {
            // In numbering "A" the cursor passes over the reference; in the other modes it is
            // typed.
            c.Style = ctx.numerotation == u'A' ? style::Affichage : saisieOuAffichage;
            c.LargeurDansCompl = largeur(ctx, 8, A);
        } else if (id == Date) {
            c.TitreLong = sansDernier(ctx.date.libelle);
            c.TitreCourt = c.TitreLong;
            c.TypeSaisie(ctx.date.type);
            c.Format = ctx.date.format;
            // Display only until the options are read. After that, EENT alone makes the date
            // display only, and E35 opens it again: EENT with E35 is typed, EENT without E35 is
            // not.
            const bool affichage = !o.lues || (o.active(option::EENT) && !o.active(option::E35));
            c.Style = affichage ? style::Affichage : style::Saisie;
            // A numeric header field holds just the day, so two digits are enough; otherwise there
            // must be room for a ten-character date.
            c.LargeurDansCompl = ctx.date.type == 1 ? largeur(ctx, 2, Z) : largeur(ctx, 10, Z);
        } else if (id == Devise) {
            c.TitreLong = sansDernier(ctx.devise.libelle);
            c.TitreCourt = c.TitreLong;
            c.TypeSaisie(ctx.devise.type);
            c.Format = ctx.devise.format;
            c.Param = ctx.devise.param;
            // Same rule as DATE but without the E35 exception: with EENT the currency is never
            // typed on the line.
            c.Style = !o.lues || o.active(option::EENT) ? style::Affichage : style::Saisie;
        } else if (id == LibManu || id == Com) {
            c.Style = style::Saisie;
        } else if (id == Debit || id == Credit) {
            const QString sens = id == Debit ? QStringLiteral("Débit ") : QStringLiteral("Crédit ");
            c.TitreLong = sens + core::LibelleDevise(core::dossier().MonnaieDossier);
            c.Format = FormatMontantSaisie(o);
            c.Style = style::Saisie;
        } else if (id == DevDeb || id == DevCre) {
            titresDevise(c, id == DevDeb ? QStringLiteral("Débit ") : QStringLiteral("Crédit "), ctx);
            c.Format = FormatMontantSaisie(o);
            // In a company with a single currency the currency amounts are shown but cannot be
            // typed.
            c.Style = core::dossier().MultiDevise ? style::Saisie : style::Affichage;
        } else if (id == Qte || id == Uni) {
            // Unlike DATE and DEVISE, these cells can be typed while the options are still unread.
            c.Style = !o.lues || o.active(option::E91) ? style::Saisie : style::Affichage;
        } else if (id == DateCreation || id == DateModif) {
            c.Style = style::Affichage;
        }
    }

    // "RUBSUP0" to "RUBSUP99" compared as texts: "RUBSUP100" lies inside, "RUBSUPA" after.
    bool dansPlageRubSup(const QString& id)
    {
        // Only a coarse filter: "RUBSUP1X" also passes, since the comparison is by text.
        // decritRubrique does the real check on the number.
        return QString::compare(id, QStringLiteral("RUBSUP0")) >= 0 && QString::compare(id, QStringLiteral("RUBSUP99")) <= 0;
    }

    // Refuses, before touching the column, an identifier whose end is not a number or whose number
    // has no entry in ctx.rubriques. With 3 extra fields, "RUBSUP2" is described and "RUBSUP3"
    // gives false.
    bool decritRubrique(grid::Colonne& c, const QString& id, ContexteColonnes& ctx)
    {
        bool ok = false;
        const int n = id.mid(6).toInt(&ok);
        if (!ok || n < 0 || n >= ctx.rubriques.size()) return false;
        const RubriqueSupplementaire& r = ctx.rubriques[n];
        // Extra fields follow the 25 fixed slots: n = 4 goes to slot 30.
        c.Numero = PremierSlotRubSup + n;
        c.TitreLong = r.nomClair;
        c.TitreCourt = r.nomClair;
        c.Format = r.formatSaisie;
        c.Style = style::Saisie;
        // The creator and modifier columns are recognised by their title alone, ignoring case.
        // Their identifiers are handed back through ctx, and the cells become display only so that
        // nobody types over them.
        if (r.nomClair.compare(QStringLiteral("Crée par"), Qt::CaseInsensitive) == 0) {
            ctx.colonneCreateur = id;
            c.Style = style::Affichage;
        } else if (r.nomClair.compare(QStringLiteral("Modifiée par"), Qt::CaseInsensitive) == 0) {
            ctx.colonneModificateur = id;
            c.Style = style::Affichage;
        }
        c.TypeSaisie(TypeSaisieRubrique(r));
        if (r.type == dao::dbDouble) {
            c.Largeur = 80;
            c.LargeurDansCompl = largeur(ctx, 15, A);
        } else if (r.type == dao::dbDate) {
            c.Largeur = 56;
            c.LargeurDansCompl = largeur(ctx, 10, A);
        } else {
            c.Largeur = 100;
            c.LargeurDansCompl = largeur(ctx, 20, A);
        }
        return true;
    }

    // Null and Empty both become "", so neither reaches CStr.
    QString propriete(const dao::Field& champ, const QString& nom)
    {
        const vb::Variant v = core::LitPropriete(champ.properties(), nom);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

} // namespace

QList<RubriqueSupplementaire> RubriquesLignes(const dao::Recordset& lignes)
{
    QList<RubriqueSupplementaire> r;
    for (const int i : core::ListeChampsSupplement(lignes)) {
        // The position in this list is the n of "RUBSUPn" and sets the slot, so the order must not
        // change and the list stops at what a line record can hold.
        if (r.size() >= NombreSupplements) break;
        const dao::Field champ = lignes.fields()(i);
        r << RubriqueSupplementaire { propriete(champ, QStringLiteral("NomClair")),
            propriete(champ, QStringLiteral("FormatSaisie")), champ.Type(), static_cast<int>(champ.Size()) };
    }
    return r;
}

int TypeSaisieRubrique(const RubriqueSupplementaire& r)
{
    if (r.type == dao::dbDouble) return 1;
    if (r.type == dao::dbDate) return 2;
    // The size counts only once number and date are ruled out: any other field of size 1 becomes a
    // choice, the rest text.
    return r.taille == 1 ? 3 : 0;
}

// The prefix is case-sensitive, and "RUBSUP" with no number gives -1. No upper limit is checked
// here: the caller must compare the result with the number of extra fields it has.
int NumeroRubrique(const QString& identifiant)
{
    if (!identifiant.startsWith(QLatin1String("RUBSUP"))) return -1;
    bool ok = false;
    const int n = identifiant.mid(6).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

bool DescriptionColonne(grid::Colonne& c, const QString& identifiant, ContexteColonnes& ctx, bool rafraichit)
{
    if (const Fixe* f = ligneFixe(identifiant)) {
        // Creation applies the fixed part first, then the header's widths and the variable part,
        // which replace the table's placeholders. A refresh skips this block, so the column keeps
        // its current width and place.
        if (!rafraichit) {
            decritFixe(c, *f, ctx);
            if (identifiant == Date) c.Largeur = ctx.date.largeur;
            if (identifiant == Devise) c.Largeur = ctx.devise.largeur;
            // Quantities may be negative, so this format lacks the ";>0" condition.
            if (identifiant == Qte) c.Format = FormatMontantsSignes();
            if (estMontant(identifiant)) c.FormatAff = FormatAffCellulesMontants();
            if (identifiant == Ref) c.Identifiant = Ref;
        }
        decritVariable(c, identifiant, ctx);
        return true;
    }
    // Nothing in an extra field depends on the options or the header, so a refresh answers true
    // and leaves the column as it is.
    if (dansPlageRubSup(identifiant)) return rafraichit || decritRubrique(c, identifiant, ctx);
    return false;
}

QStringList ColonnesRafraichies()
{
    // COMPTE, LIBMANU, COM, DATECREATION and DATEMODIF are left out because their part in
    // decritVariable is constant.
    return { Ref, Debit, Credit, DevDeb, DevCre, Qte, Uni, Date, Devise };
}

void RafraichitColonnes(grid::Scroll& grille, ContexteColonnes& ctx, const QStringList& identifiants)
{
    for (const QString& id : identifiants) {
        for (int i = 1; i <= grille.NbCol(); ++i) {
            const grid::ColonnePtr c = grille.colonne(i);
            // Matches whatever the case, but passes on the list's spelling, because
            // DescriptionColonne compares exactly. The search goes on after a match, so a column
            // present twice is refreshed twice.
            if (c && c->Identifiant.compare(id, Qt::CaseInsensitive) == 0) DescriptionColonne(*c, id, ctx, true);
        }
    }
}

QString FormatMontantsSignes()
{
    // With 2 decimals in the company file this gives "13.2", and FormatMontants gives "13.2;>0".
    return QStringLiteral("13.%1").arg(core::dossier().NbDecimalesDossier);
}

QString FormatMontants()
{
    return FormatMontantsSignes() + QStringLiteral(";>0");
}

QString FormatAffMontants()
{
    return core::formatsMontant().FormatMontant;
}

QString FormatAffCellulesMontants()
{
    // A line carries its amount on one side; the other side's cell holds 0 once the cursor went
    // through it, and shows nothing, as the company's amount format opened from its file does.
    const QString format = FormatAffMontants();
    // "#,##0.00" becomes "#,##0.00;;#": the third section is the one for zero, and "#" prints no
    // digit for it. A mask that already has a ";" is returned unchanged.
    return format.contains(u';') ? format : format + QStringLiteral(";;#");
}

QString FormatMontantSaisie(const OptionsSaisie& options)
{
    // Negative amounts are accepted while the options are unread or when E90 is on: "13.2;B" then,
    // "13.2;>0;B" otherwise.
    const bool signes = !options.lues || options.active(option::E90);
    return (signes ? FormatMontantsSignes() : FormatMontants()) + QStringLiteral(";B");
}

QString ListeColOrigine()
{
    return QStringLiteral("REF@70//COMPTE@85//DATE@75//DEVISE@50//LIBMANU@250//DEBIT@100//CREDIT@100//ANA@60//");
}

QString ListeComplOrigine()
{
    return QStringLiteral("DESCOMPTE//DEVDEB//DEVCRE//QTE//UNI//DATECREATION//DATEMODIF//");
}

QString ListeColNonGereOrigine(int nbRubriques)
{
    // Together the three layouts name each row of kFixes exactly once, so a row added to the table
    // also needs an entry in one of them. Every entry ends with "//", the extra fields included: 2
    // of them append "RUBSUP0//RUBSUP1//".
    QString l = QStringLiteral("TXTVA//LETT//RAPP//LIGNE//NUMERO//COM//TYPELETT//TYPERAPP//DATERAPP//DATELETT//");
    for (int n = 0; n < nbRubriques; ++n)
        l += RubSup(n) + QStringLiteral("//");
    return l;
}

int MaxLigneEcritures(const QString& valeurIni)
{
    bool ok = false;
    const int n = valeurIni.trimmed().toInt(&ok);
    // A value out of range is not brought to the nearest limit: "50000", "500" and an empty text
    // all give 1000.
    return ok && n >= 1000 && n <= 32000 ? n : 1000;
}

PlacementTotaux PlaceTotaux(int gaucheDebit, int largeurDebit, int gaucheCredit, int largeurCredit,
    int largeurBande, int largeurSolde)
{
    PlacementTotaux p;
    p.gaucheDebit = gaucheDebit;
    p.largeurDebit = largeurDebit + 4;
    p.gaucheCredit = gaucheCredit;
    p.largeurCredit = largeurCredit + 4;
    // The right edge of whichever total lies further right, as the user may have put the credit
    // column before the debit.
    const int droite = gaucheCredit < gaucheDebit ? p.gaucheDebit + p.largeurDebit : p.gaucheCredit + p.largeurCredit;
    // Debit at 400 and credit at 470, both 70 wide, end at 470 + 74 = 544. With a balance 80 wide,
    // a strip of 624 or more puts it at 544; a strip of 600 puts it at 400 - 80 = 320, and the
    // caption then reaches to the balance.
    if (largeurBande >= droite + largeurSolde) {
        p.gaucheSolde = droite;
        p.panneauReference = 1;
    } else {
        p.gaucheSolde = gaucheDebit - largeurSolde;
        p.panneauReference = 3;
    }
    return p;
}

QString GetLibelle(const QString& identifiant, const vb::Variant& valeur)
{
    if (identifiant.compare(Compte, Qt::CaseInsensitive) != 0) return {};
    const QString numero = vb::CStr(valeur).trimmed();
    // A blank cell returns before an account object is created.
    if (numero.isEmpty()) return {};
    server::ClsCompte compte;
    compte.SetMessage(false);
    // An account that Init refuses shows no label.
    return compte.Init(numero, 0) ? compte.vNom() : QString();
}

} // namespace entry
