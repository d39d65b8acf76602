#pragma once
// The register lines computed from the invoices a payment settles: one pièce for one payment
// line (the register window's Ctrl+L and entry list), or every payment of a lettering code (the
// lettering). Amounts read from entries are Sens x Signe x Montant.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace vat {

struct LigneRegistre
{
    long NumeroEcriture = 0;
    QString Reference;
    QString Compte;
    vb::Variant DateTVA;
    vb::Variant DateDoc;
    double Montant = 0;
    QString Libelle;
    QString TypeDoc;
};

inline const QString AucuneLigneGeneree = QStringLiteral(
    "i#Aucune ligne de TVA n'a pu être générée. Veuillez vérifier les paramètres des comptes ou consultez l'aide pour "
    "plus d'informations.");

// The lines of the encashment VAT lines of `piece` (read from the history table when the pièce
// lies there) for the payment line `reglement`, in the share of the invoice the payment settles
// (the whole VAT when the payment exceeds the invoice); rate-0 lines take the share of the others.
// TypeDoc "A" when the payment and the VAT line are on opposite sides. Appended to `lignes`.
void CalculRegistrePiece(long reglement, long piece, QList<LigneRegistre>& lignes, const vb::Variant& dateReglement);
// The condition on EcrEnt, Ecritures and Journaux of the invoices a payment of `compte`
// (attribute bits `attribut`: 4 client, 8 supplier) may settle: kind 1 the pièces of the account,
// kind 2 those of the reference filter (all when it is blank), kind 0 those of the account and
// the filter holding an encashment VAT line. The account and the filter stay literals.
QString FiltreEcritures(int genre, const QString& compte, int attribut, const QString& filtreReference);
// The pièces of kind 0 (Ctrl+L of the register window).
QList<long> PiecesCalculAuto(const QString& compte, int attribut, const QString& filtreReference);
inline QString MessageAucunePiece(const QString& filtre)
{
    return QStringLiteral("i#Aucune écriture de référence ") + filtre + QStringLiteral(" avec de la TVA sur Encaissement n'a été trouvée.");
}

// True when the pièce comes from a carry-forward (its header's FlReport).
bool EstPieceReport(long piece);
// The message of a carry-forward pièce in the entry list.
QString MessagePieceReport(long piece);
inline const QString TitrePieceReport = QStringLiteral("Création de registre manuel");

// The lines of the pièces chosen in the entry list for the payment line `reglement` (the lines
// of all of them gathered); a carry-forward pièce is left out and its message added to `messages`
// (title TitrePieceReport); when pièces were computed and gave no line, AucuneLigneGeneree is
// added.
QList<LigneRegistre> CalculDepuisPieces(
    long reglement, const QList<long>& pieces, const vb::Variant& dateReglement, QStringList& messages);

// The share of the pièce's customer and supplier total (40..., 41...) on `compte`; 1 when that
// total is 0 or the share 0.
double ProrataTiersPiece(long piece, const QString& compte);

// The lines of every payment (treasury line) lettered with `code`, in its share of the lettered
// invoices of `compte`; carry-forward lines left out.
void CalculRegistreLettrageCompte(const QString& code, const QString& compte, QList<LigneRegistre>& lignes);
// The same without an account: the lettered customer and supplier lines themselves.
void CalculRegistreLettrage(const QString& code, QList<LigneRegistre>& lignes);

// Writes the lines into TVAEncaissement in one workstation transaction, skipping a payment that
// already has rows and a line without account or amount. False when nothing could be written.
bool EcritLignesRegistre(const QList<LigneRegistre>& lignes);

} // namespace vat
