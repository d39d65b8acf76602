/*
 * Computes display settings for a grid of accounting lines and the panels around it, without
 * touching a window. The constant table kColonnes feeds both the default layout texts and
 * DescriptionColonne, which copies one entry into a grid column. LigneDansCriteres answers the
 * question FormatDeLigne asks first, before dates and voucher state count. DisposeTotaux is
 * independent of the table: it takes positions and widths and returns where the totals go.
 */
#include "consult/presentation.h"

#include "entry/colonnes.h"

#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "platform/vb/nombres.h"
#include "platform/vb/operations.h"
#include <algorithm>

namespace consult {

namespace {

    // One column's fixed settings. The titles stay blank for DEVDEB, DEVCRE and DEVISE, since
    // DescriptionColonne picks them from multiDevise, and a null champ leaves the column's field
    // as the caller had it.
    struct Description
    {
        const char* id;
        int numero;
        const char* champ;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        const char* format; // "$" the company's amount format; nullptr not set
        int type;
        int style;
        int localisation;
        int complN; // n times complC; 0 not set
        char complC;
    };

    // The grid's columns, by identifier.
    const Description kColonnes[] = {
        { "JOURNAL", 1, "Journal", "Journal", "J.", 35, "", 0, 100, 1, 6, 'A' },
        { "COMPTE", 2, "compte", "Compte", "C.", 60, "9", 0, 100, 1, 9, 'A' },
        { "REF", 3, "reference", "Référence", "Réf.", 50, "8", 0, 36, 1, 8, 'A' },
        { "DATE", 4, "date", "Date", "D.", 56, "JMA", 2, 36, 1, 10, '0' },
        { "LIBM", 5, "Libmanu", "Libellé Ecriture", "Lib.", 100, "60", 0, 36, 1, 30, 'A' },
        { "DEBIT", 6, "Debit", "Débit", "D.", 70, "$", 1, 36, 9, 15, '0' },
        { "CREDIT", 7, "Credit", "Crédit", "C.", 70, "$", 1, 36, 9, 15, '0' },
        { "CARLETT", 8, "CarLett", "Caract. Lettrage", "C.L.", 30, "3", 0, 36, 2, 4, 'A' },
        { "DATELETT", 9, "dateLett", "Date Lettrage", "D.L", 56, "JMA", 2, 36, 2, 10, '0' },
        { "CARRAP", 10, "CarRap", "Caractères pointage", "Car.", 30, "3", 0, 36, 2, 4, 'A' },
        { "DATERAP", 11, "daterap", "Date Pointage", "D.P", 56, "JMA", 2, 36, 2, 10, '0' },
        { "TYPERAP", 12, "TypeRap", "Type pointage", "T.", 30, "1", 0, 36, 4, 2, 'A' },
        { "QTE", 13, "Qte", "Quantité", "Qté", 56, "10.2", 1, 0, 4, 10, '0' },
        { "UNITE", 14, "Unite", "Unité", "U.", 56, "3", 0, 0, 4, 10, '0' },
        { "PIECE", 15, "Piece", "Pièce", "P", 60, "8", 0, 36, 4, 8, 'A' },
        { "DEVDEB", 16, "DevDeb", "", "", 80, "$", 1, 36, 4, 15, '0' },
        { "DEVCRE", 17, "DevCre", "", "", 80, "$", 1, 36, 4, 15, '0' },
        { "ANA", 18, "FlAna", "Analytique", "A.", 30, "&Non;&Oui", 3, 36, 4, 4, 'A' },
        { "ECH", 19, "FlEch", "Echéancier", "E.", 30, nullptr, 0, 36, 4, 4, 'A' },
        { "LIGNE", 20, "Ligne", "Ligne", "L", 0, "8", 0, 36, 4, 0, ' ' },
        { "NUMERO", 21, "Numero", "Ligne", "L", 0, "8", 0, 36, 4, 0, ' ' },
        { "COM", 22, "Commentaire", "Commentaire", "Comment", 100, "50", 0, 0, 4, 50, '0' },
        { "SOLDE", 23, "Solde", "Solde", "Sold.", 70, "$", 1, 36, 1, 15, '0' },
        { "SOLDECUM", 24, nullptr, "Solde Cumulé", "Sold. C.", 70, "$", 1, 36, 1, 15, '0' },
        { "DEVISE", 25, "Devise", "", "", 70, "5", 0, 36, 2, 15, '0' },
        { "INFO", 26, "Info", "Information", "Info", 60, nullptr, 0, 260, 0, 0, ' ' },
    };

    // Every entry, the last included, ends with "//", and the width follows an "@" when asked for:
    // "JOURNAL@35//COMPTE@60//". An identifier missing from the table would be listed without a
    // width.
    QString liste(std::initializer_list<const char*> ids, bool largeurs)
    {
        QString l;
        for (const char* id : ids) {
            l += QString::fromLatin1(id);
            if (largeurs) {
                for (const Description& d : kColonnes)
                    if (qstrcmp(d.id, id) == 0) l += u'@' + QString::number(d.largeur);
            }
            l += QStringLiteral("//");
        }
        return l;
    }

    // A trailing star asks for a prefix, anything else for the whole text, both ignoring case:
    // "FA*" accepts "fa12", while "FA" does not.
    bool commence(const QString& valeur, const QString& motif)
    {
        if (motif.endsWith(u'*')) return valeur.startsWith(motif.chopped(1), Qt::CaseInsensitive);
        return valeur.compare(motif, Qt::CaseInsensitive) == 0;
    }

} // namespace

QString ListeColOrigine()
{
    return liste({ "JOURNAL", "COMPTE", "REF", "DATE", "LIBM", "DEBIT", "CREDIT", "SOLDE", "SOLDECUM" }, true);
}

QString ListeComplOrigine()
{
    return liste({ "CARLETT", "DATELETT", "CARRAP", "DATERAP", "DEVISE" }, false);
}

QString ListeColNonGereOrigine()
{
    // Together the three lists name each identifier of kColonnes once; a column added to the table
    // appears in none of them until it is added here or above.
    return liste({ "TYPERAP", "QTE", "UNITE", "PIECE", "DEVDEB", "DEVCRE", "ANA", "ECH", "NUMERO", "LIGNE", "COM", "INFO" }, false);
}

bool DescriptionColonne(grid::Colonne& c, const QString& identifiant, bool multiDevise,
    const std::function<int(int, QChar)>& largeurCompl)
{
    const QString id = identifiant.trimmed().toUpper();
    for (const Description& d : kColonnes) {
        if (id != QLatin1String(d.id)) continue;
        c.Numero = d.numero;
        if (d.champ) c.Champ = QString::fromLatin1(d.champ);
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        if (id == u"DEVDEB") {
            c.TitreLong = multiDevise ? QStringLiteral("Débit Devise") : QStringLiteral("Débit Monnaie");
            c.TitreCourt = multiDevise ? QStringLiteral("D.D") : QStringLiteral("D.M");
        } else if (id == u"DEVCRE") {
            c.TitreLong = multiDevise ? QStringLiteral("Crédit Devise") : QStringLiteral("Crédit Monnaie");
            c.TitreCourt = multiDevise ? QStringLiteral("C.D.") : QStringLiteral("C.M.");
        } else if (id == u"DEVISE") {
            c.TitreLong = multiDevise ? QStringLiteral("Devise") : QStringLiteral("Monnaie");
            c.TitreCourt = multiDevise ? QStringLiteral("Dev") : QStringLiteral("Mon");
        }
        c.Largeur = d.largeur;
        // A null format keeps what the column already holds, as for ECH and INFO, whereas an empty
        // one, as for JOURNAL, overwrites it. The "$" mark is replaced and never reaches the grid.
        if (d.format) c.Format = qstrcmp(d.format, "$") == 0 ? entry::FormatMontantsSignes() : QString::fromUtf8(d.format);
        c.TypeSaisie(d.type);
        c.Style = d.style;
        c.Localisation = d.localisation;
        // Without a measuring function, or with a count of 0 as for LIGNE, the complement width
        // keeps its previous value.
        if (d.complN > 0 && largeurCompl) c.LargeurDansCompl = largeurCompl(d.complN, QLatin1Char(d.complC));
        if (id == u"JOURNAL") c.Param = QStringLiteral("A5@CODE Car=M");
        if (qstrcmp(d.format ? d.format : "", "$") == 0) {
            c.FormatAff = entry::FormatAffMontants();
            // DEVDEB and DEVCRE share the amount format but are not flagged as monetary.
            c.Monetaire = id == u"DEBIT" || id == u"CREDIT" || id == u"SOLDE" || id == u"SOLDECUM";
        }
        if (id == u"ECH") c.FormatAff = QStringLiteral("'0:Non;-1:Oui;-2:Oui");
        return true;
    }
    return false;
}

// The order of the tests sets the priority: a line outside the criteria is grey even when its date
// or state would colour it otherwise. The right to modify counts only for the states that reach
// the black and blue results.
FormatLigne FormatDeLigne(bool dansCriteres, const vb::Variant& date, const vb::Variant& debutN, std::optional<int> etat,
    bool droitModif)
{
    const long gris = vb::RGB(128, 128, 128);
    const long rouge = vb::RGB(255, 0, 0);
    if (!dansCriteres) return { gris, false };
    const vb::Variant d = core::DateSiecle(date);
    // With N starting on 01/01/24, a line of 31/12/23 is red and locked whatever its state, while
    // one of 01/01/24 goes on to the state tests. If either date is empty, the state alone
    // decides.
    if (!d.isEmpty() && !debutN.isEmpty() && vb::CDate(d).serie < vb::CDate(debutN).serie) return { rouge, false };
    if (!etat) return { gris, false };
    if (*etat == entry::EtatBrouillard) return { 0, droitModif };
    if (*etat == entry::EtatValide) return { rouge, false };
    return { vb::RGB(0, 0, 255), droitModif };
}

// An empty criterion accepts every line, and the first one that fails settles the answer.
bool LigneDansCriteres(const Criteres& c, const QString& compte, const QString& journal, const QString& reference,
    const QString& carLett)
{
    const QString cpt = c.compte.trimmed(), jou = c.journal.trimmed(), ref = c.reference.trimmed(), code = c.carLett.trimmed();
    if (!cpt.isEmpty() && cpt.compare(compte.trimmed(), Qt::CaseInsensitive) != 0) return false;
    if (!jou.isEmpty() && jou.compare(journal.trimmed(), Qt::CaseInsensitive) != 0) return false;
    if (!ref.isEmpty() && !commence(reference.trimmed(), ref)) return false;
    const QString lett = carLett.trimmed();
    // A starred lettering code decides alone, without the lettered and unlettered flags. An exact
    // code must match and then still pass the flag: "AB" on a line lettered "AB" also needs
    // lettree.
    if (code.endsWith(u'*')) return commence(lett, code);
    if (!code.isEmpty() && code.compare(lett, Qt::CaseInsensitive) != 0) return false;
    return lett.isEmpty() ? c.nonLettree : c.lettree;
}

QString TitreConsultation(const QString& compte, const QString& nomCompte, const QString& journal, const QString& nomJournal)
{
    QString t = QStringLiteral("Consultation");
    if (!compte.trimmed().isEmpty()) t += QStringLiteral(" - ") + compte.trimmed() + u' ' + nomCompte;
    if (!journal.trimmed().isEmpty()) t += QStringLiteral(" - ") + journal.trimmed() + u' ' + nomJournal;
    return t;
}

} // namespace consult

namespace consult {

// Columns come in pixels and panels in twips, at 15 twips a pixel, with a gap of 30. For a left of
// 0, a debit column at 400 and a credit column at 472, both 70 wide, the panels start at 6000 and
// 7080 and are 1020 wide.
DispositionTotaux DisposeTotaux(int gaucheGrille, int xDebit, int wDebit, int xCredit, int wCredit, Panneau debitActuel,
    Panneau creditActuel, int largeurBas, int largeurDevise)
{
    constexpr int tpp = 15;
    constexpr int g = 2 * tpp;
    constexpr int minimum = 3820;
    DispositionTotaux d;
    int ld = gaucheGrille + xDebit * tpp, wd = wDebit * tpp - g;
    int lc = gaucheGrille + xCredit * tpp, wc = wCredit * tpp - g;
    // A hidden column has width 0, which gives -30 here, so it takes the minimum as its width.
    if (wd < 0) wd = minimum;
    if (wc < 0) wc = minimum;
    d.debit = debitActuel;
    d.credit = creditActuel;
    // When either column starts left of the minimum, the panels stay where they stand; ld and lc
    // then become notional positions that still settle the order and the room left for the
    // balance.
    if (ld < minimum) {
        ld = minimum;
        lc = minimum + wd;
    } else if (lc >= minimum) {
        d.deplaces = true;
        d.debit = { ld, wd };
        d.credit = { lc, wc };
    } else {
        lc = minimum;
        ld = minimum + wc;
    }
    const bool creditAGauche = lc < ld;
    d.ordre = creditAGauche ? QStringLiteral("Crédit/Débit") : QStringLiteral("Débit/Crédit");
    const int droite = creditAGauche ? ld + wd + g : lc + wc + g;
    d.largeurLibelle = (creditAGauche ? d.credit.gauche : d.debit.gauche) - g;
    // In the example above the right edge is 8130. A holder 9000 wide leaves 870, so the balance
    // goes left of both, at 4770, and the labels get 4740. A holder 12000 wide leaves 3870, so it
    // goes right.
    if (largeurBas - droite < 1200) {
        d.ordre = QStringLiteral("Solde/") + d.ordre;
        d.solde = { std::min(ld, lc) - 1200 - g, 1200 };
        d.largeurLibelle = d.solde.gauche - g;
    } else {
        d.ordre += QStringLiteral("/Solde");
        // The edge is taken from the panels' final places, not from ld and lc, because the panels
        // may not have moved. In the example, a currency picture 300 wide leaves the balance 3570.
        const int bord = std::max(d.debit.gauche + d.debit.largeur, d.credit.gauche + d.credit.largeur) + g;
        d.solde = { bord, largeurBas - largeurDevise - bord };
    }
    return d;
}

} // namespace consult
