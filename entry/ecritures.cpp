/*
 * Copies voucher headers and entry lines from DAO recordsets into records, resets those records,
 * and derives what a row implies: amounts by side, the next line code, the fiscal-year index. The
 * methods that seek set their own index and move the recordset they are handed, so a caller that
 * needs its former row must save it first. MontantLigne keeps the entry it last sought in the
 * process state, LigneSuivante passes a voucher's highest code to CodeSuivant, and IndiceExercice
 * rests on DateDansExerciceN.
 */
#include "entry/ecritures.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/supplements.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

#include <cmath>

namespace entry {

namespace {

    const QString kVide;
    // The order of the characters is the order of the codes: a character's place is its rank, 0
    // for "0", 10 for "A" and 35 for "Z".
    const QString kCodes = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    // The last entry MontantLigne sought, and on which recordset.
    struct DerniereLigne
    {
        const void* recordset = nullptr;
        long numero = 0;
    };
    DerniereLigne& derniereLigne()
    {
        return core::processus().etat<DerniereLigne>();
    }

    vb::Variant champ(const dao::Recordset& rs, const QString& nom)
    {
        return rs(nom).Value();
    }

    // A Currency read from a field that may hold Null.
    vb::Currency montant(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return {};
        return vb::CCur(v);
    }

    int entier(const vb::Variant& v, int defaut)
    {
        if (v.isNull() || v.isEmpty()) return defaut;
        return static_cast<int>(vb::CLng(v));
    }

    vb::Currency produit(vb::Currency m, int facteur)
    {
        // The factor is a Sens or a Signe, 1 or -1. Working on the raw integer keeps the amount
        // exact, with no passage through a floating-point value.
        return vb::Currency::fromRaw(m.raw() * facteur);
    }

} // namespace

void InitEntetePiece(EntetePiece& e)
{
    e.Piece = 0;
    e.Journal = kVide;
    e.Date = vb::Variant();
    e.Devise = core::dossier().MonnaieDossier;
    e.LibPiece = kVide;
    e.Etat = EtatBrouillard;
    e.Edit = 0;
    e.Note = kVide;
    e.Debit = vb::Currency();
    e.Credit = vb::Currency();
    e.FlReport = false;
    e.Travail.clear();
    e.OrigineCreation = kVide;
    e.SessionCreation = kVide;
    e.DateValid = vb::Variant();
    e.IdentDGI = 0;
    e.OrigineLogiciel = kVide;
    e.OrigineDossier = kVide;
    e.OrigineTypePiece = kVide;
    e.OrigineIdentDGI = 0;
    e.Origineinfo = kVide;
    e.DeclarationTVA = kVide;
}

void InitLigneEcriture(LigneEcriture& l)
{
    l.Numero = 0;
    l.Piece = 0;
    l.Ligne = kVide;
    l.Date = vb::Variant();
    l.Journal = kVide;
    l.Reference = kVide;
    l.Compte = kVide;
    l.Montant = vb::Currency();
    // Sens and Signe must start at 1, not 0: amounts are read as Sens x Signe x Montant, and a
    // zero factor would wipe out the amount of a line whose side was not set.
    l.Sens = 1;
    l.Signe = 1;
    l.LibManu = kVide;
    l.FlReport = 0;
    l.FlEch = 0;
    l.FlEnc = false;
    l.FlAna = false;
    l.FlGenere = false;
    l.CarRap = kVide;
    l.DateRap = vb::Variant();
    l.TypeRap = kVide;
    l.CarLett = kVide;
    l.DateLett = vb::Variant();
    l.TypeLett = kVide;
    l.TxTVA = 0.0;
    l.NivRelance = 0;
    l.devMontant = vb::Currency();
    l.Qte = 0.0;
    l.Unite = kVide;
    l.Commentaire = kVide;
}

void EffaceEntetePiece(EntetePiece& e)
{
    e = EntetePiece();
}

void EffaceLigneEcriture(LigneEcriture& l)
{
    l = LigneEcriture();
}

void LitEntetePiece(const dao::Recordset& rs, EntetePiece& e)
{
    e.Piece = vb::CLng(champ(rs, QStringLiteral("Piece")));
    e.Journal = champ(rs, QStringLiteral("Journal"));
    e.LibPiece = champ(rs, QStringLiteral("LibPiece"));
    e.Date = champ(rs, QStringLiteral("Date"));
    e.Devise = champ(rs, QStringLiteral("Devise"));
    e.Etat = champ(rs, QStringLiteral("Etat"));
    e.Edit = champ(rs, QStringLiteral("Edit"));
    e.Note = champ(rs, QStringLiteral("Note"));
    e.Debit = champ(rs, QStringLiteral("Debit"));
    e.Credit = champ(rs, QStringLiteral("Credit"));
    e.FlReport = champ(rs, QStringLiteral("FlReport"));
    e.OrigineCreation = champ(rs, QStringLiteral("OrigineCreation"));
    e.SessionCreation = champ(rs, QStringLiteral("SessionCreation"));
    e.DateValid = champ(rs, QStringLiteral("DateValid"));
    e.IdentDGI = champ(rs, QStringLiteral("IdentDGI"));
    e.OrigineLogiciel = champ(rs, QStringLiteral("OrigineLogiciel"));
    e.OrigineDossier = champ(rs, QStringLiteral("OrigineDossier"));
    e.OrigineTypePiece = champ(rs, QStringLiteral("OrigineTypePiece"));
    e.OrigineIdentDGI = champ(rs, QStringLiteral("OrigineIdentDGI"));
    e.Origineinfo = champ(rs, QStringLiteral("Origineinfo"));
    e.DeclarationTVA = champ(rs, QStringLiteral("DeclarationTVA"));
}

void LitLigneEcriture(const dao::Recordset& rs, LigneEcriture& l)
{
    l.Numero = vb::CLng(champ(rs, QStringLiteral("Numero")));
    l.Piece = entier(champ(rs, QStringLiteral("Piece")), 0);
    l.Ligne = champ(rs, QStringLiteral("Ligne"));
    l.Date = champ(rs, QStringLiteral("Date"));
    l.Journal = champ(rs, QStringLiteral("Journal"));
    l.Reference = champ(rs, QStringLiteral("Reference"));
    l.Compte = champ(rs, QStringLiteral("Compte"));
    l.Montant = champ(rs, QStringLiteral("Montant"));
    l.Sens = champ(rs, QStringLiteral("Sens"));
    l.Signe = champ(rs, QStringLiteral("Signe"));
    l.LibManu = champ(rs, QStringLiteral("LibManu"));
    l.FlReport = champ(rs, QStringLiteral("FlReport"));
    l.FlEch = champ(rs, QStringLiteral("FlEch"));
    l.FlEnc = champ(rs, QStringLiteral("FlEnc"));
    l.FlAna = champ(rs, QStringLiteral("FlAna"));
    l.FlGenere = champ(rs, QStringLiteral("FlGenere"));
    l.CarRap = champ(rs, QStringLiteral("CarRap"));
    l.DateRap = champ(rs, QStringLiteral("DateRap"));
    l.TypeRap = champ(rs, QStringLiteral("TypeRap"));
    l.CarLett = champ(rs, QStringLiteral("CarLett"));
    l.DateLett = champ(rs, QStringLiteral("DateLett"));
    l.TypeLett = champ(rs, QStringLiteral("TypeLett"));
    const vb::Variant taux = champ(rs, QStringLiteral("TxTVA"));
    // A Null rate stays Null instead of becoming 0. Other rates lose what lies beyond the fourth
    // decimal, 5.50004 becoming 5.5.
    l.TxTVA = taux.isNull() ? taux : vb::Variant(core::Arrondi(core::ValNum(taux), 4));
    l.NivRelance = champ(rs, QStringLiteral("NivRelance"));
    l.devMontant = champ(rs, QStringLiteral("devMontant"));
    l.Qte = champ(rs, QStringLiteral("Qte"));
    l.Unite = champ(rs, QStringLiteral("Unite"));
    l.Commentaire = champ(rs, QStringLiteral("Commentaire"));
    l.DateCreation = champ(rs, QStringLiteral("DateCreation"));
    l.DateDerModif = champ(rs, QStringLiteral("DateDerModif"));
    const QList<int> supplements = core::ListeChampsSupplement(rs);
    // The company may have fewer supplementary fields than the record has places, or more: the
    // loop stops at the shorter of the two, and the places beyond it keep their former values. The
    // position in this list, not the field's number, ties a value to its place, and the line
    // writer relies on the same order.
    for (int i = 0; i < supplements.size() && i < NombreSupplements; ++i) {
        try {
            l.Supplements[i] = core::ValeurChamp(rs, supplements[i]);
        } catch (const vb::Erreur&) {
            // A supplementary field that cannot be read keeps the record's value.
        }
    }
}

vb::Currency MontantLigne(dao::Recordset& rs, long numero, int genre)
{
    DerniereLigne& d = derniereLigne();
    if (numero == 0) {
        d = DerniereLigne();
        return {};
    }
    // The memory alone is not enough: the caller may have moved the recordset since, or may pass
    // another one. The row is taken as current only when the recordset, the number and the Numero
    // under the cursor all agree.
    const bool courante = d.recordset == rs.pimpl().get() && d.numero == numero && !rs.Eof() && !rs.Bof()
        && entier(champ(rs, QStringLiteral("Numero")), 0) == numero;
    if (!courante) {
        rs.setIndex(QStringLiteral("Numero"));
        rs.Seek(QStringLiteral("="), numero);
        if (rs.NoMatch()) {
            d = DerniereLigne();
            return {};
        }
        d.recordset = rs.pimpl().get();
        d.numero = numero;
    }
    const int signe = entier(champ(rs, QStringLiteral("Signe")), 1);
    const int sens = entier(champ(rs, QStringLiteral("Sens")), 1);
    // Signe goes in first, so that older and newer rows give the same amount. With Montant 100,
    // Signe -1 and Sens 1, s is -100: the debit kind gives -100, the credit kind 0 and the signed
    // kind -100.
    const vb::Currency s = produit(montant(champ(rs, QStringLiteral("Montant"))), signe);
    const vb::Currency dv = produit(montant(champ(rs, QStringLiteral("devMontant"))), signe);
    switch (genre) {
    case MontantDebit:
        return sens == 1 ? s : vb::Currency();
    case MontantCredit:
        return sens != 1 ? s : vb::Currency();
    case MontantSigne:
        return produit(s, sens);
    case MontantDebitDevise:
        return sens == 1 ? dv : vb::Currency();
    case MontantCreditDevise:
        return sens != 1 ? dv : vb::Currency();
    case MontantSigneDevise:
        return produit(dv, sens);
    default:
        return {};
    }
}

QString FiltreEtat(const QString& table, bool valides, bool brouillards, bool simulations)
{
    if (valides && brouillards && simulations) return {};
    QString filtre;
    if (!valides) filtre += QStringLiteral(" AND %1.Etat <> %2 ").arg(table).arg(EtatValide);
    if (!simulations) filtre += QStringLiteral(" AND %1.Etat <> %2 ").arg(table).arg(EtatSimulation);
    if (!brouillards) filtre += QStringLiteral(" AND ") + table + QStringLiteral(".Etat <> 1 ");
    if (filtre.isEmpty()) return {};
    // Each condition begins with " AND", and mid(4) drops those four characters from the first
    // one. With only validated vouchers wanted, the conditions on 0 and on 1 remain, joined by
    // AND; with no state wanted all three remain, and no voucher in one of these states passes.
    return QLatin1Char('(') + filtre.mid(4) + QLatin1Char(')');
}

bool EtatEcriture(
    bool valides, bool brouillards, bool simulations, dao::Recordset& rs, const QString& table, long numero)
{
    rs.setIndex(QStringLiteral("Numero"));
    rs.Seek(QStringLiteral("="), numero);
    if (rs.NoMatch()) return false;
    const long piece = entier(champ(rs, QStringLiteral("Piece")), 0);
    // The state is read from the header, so the line only leads to its voucher number; the header
    // table must match the line table, HEcrEnt for HEcritures.
    const QString entetes = table.compare(QStringLiteral("HEcritures"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("HEcrEnt")
        : QStringLiteral("EcrEnt");
    const vb::Variant etat = core::ValeurRequete(QStringLiteral("SELECT Etat FROM ") + entetes
        + QStringLiteral(" WHERE Piece = ") + QString::number(piece));
    if (etat.isNull()) return false;
    switch (entier(etat, -1)) {
    case EtatValide:
        return valides;
    case EtatBrouillard:
        return brouillards;
    case EtatSimulation:
        return simulations;
    default:
        return false;
    }
}

QString CodeSuivant(const QString& code)
{
    if (code.trimmed().isEmpty()) return QStringLiteral("000");
    // A short code is filled with zeros on the right and a long one cut to three: "a" is read as
    // "A00" and gives "A01".
    const QString c = code.leftJustified(3, QLatin1Char('0')).left(3).toUpper();
    int rang[3];
    for (int i = 0; i < 3; ++i)
        rang[i] = static_cast<int>(kCodes.indexOf(c[i]));
    // A character outside the alphabet counts as the one before "0".
    for (int i = 2; i >= 0; --i) {
        // Counts like an odometer from the right: "0A9" gives "0AA", while "0ZZ" resets two places
        // and gives "100". When even the leftmost place overflows, the loop ends and no code is
        // returned, which callers must test.
        if (++rang[i] < kCodes.size()) {
            QString r;
            for (int j = 0; j < 3; ++j)
                r += kCodes[qMax(0, rang[j])];
            return r;
        }
        rang[i] = 0;
    }
    return {};
}

bool DateDansExerciceN(const vb::Variant& date)
{
    if (core::EstVide(date)) return false;
    const core::DossierOuvert& d = core::dossier();
    if (core::EstVide(d.DateDebutN) || core::EstVide(d.DateFinN)) return false;
    const double jour = vb::CDate(date).serie;
    // The end bound is compared with the whole day, so an entry dated the last day at 14:30 still
    // belongs to the year. The start needs no such care, since a time only makes the serial
    // larger.
    return jour >= vb::CDate(d.DateDebutN).serie && std::floor(jour) <= vb::CDate(d.DateFinN).serie;
}

int IndiceExercice(const vb::Variant& date)
{
    return DateDansExerciceN(date) ? 0 : 1;
}

QString SignetTexte(const dao::Recordset& rs)
{
    try {
        if (rs.isNothing() || rs.Eof() || rs.Bof()) return {};
        // Bookmark bytes are binary; written as hex they pass through a QString unharmed, and the
        // Tables class of the writers turns them back with fromHex.
        return QString::fromLatin1(rs.Bookmark().toHex());
    } catch (const vb::Erreur&) {
        return {};
    }
}

bool PieceALignes(long piece, dao::Recordset& rs)
{
    rs.setIndex(QStringLiteral("PieceLigne"));
    // The seek lands on the first row at or after the voucher, which may belong to a later one,
    // hence the comparison: with vouchers 7 and 9 stored, asking for 8 lands on 9 and gives false.
    rs.Seek(QStringLiteral(">="), piece);
    return !rs.NoMatch() && entier(champ(rs, QStringLiteral("Piece")), 0) == piece;
}

QString LigneSuivante(long piece, dao::Recordset& rs)
{
    rs.setIndex(QStringLiteral("PieceLigne"));
    // "ZZZ" is the highest code, so the seek lands on the voucher's last line, or on a line of an
    // earlier voucher when it has none, which gives "000". If the last code is "00B", the result
    // is "00C".
    rs.Seek(QStringLiteral("<="), piece, QStringLiteral("ZZZ"));
    if (rs.NoMatch() || entier(champ(rs, QStringLiteral("Piece")), 0) != piece) return QStringLiteral("000");
    const vb::Variant ligne = champ(rs, QStringLiteral("Ligne"));
    return CodeSuivant(ligne.isNull() ? QString() : vb::CStr(ligne));
}

vb::Currency MontantSigneLigne(const LigneEcriture& l, bool devise)
{
    return core::MontantSigne(l.Sens, l.Signe, devise ? l.devMontant : l.Montant);
}

} // namespace entry
