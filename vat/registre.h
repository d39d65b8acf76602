#pragma once
// The VAT-on-encashment register (TVAEncaissement): the VAT a payment line makes due, one row per
// VAT account, rate and document. What the register window decides (its opening checks, the
// default type and the saving), the one-time check at loading, the deletion of an entry line's
// register and the declaration of a pièce. Rows whose DeclarationTVA is not '' are never
// deleted nor changed here.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace vat {

inline const QString TitreRegistre = QStringLiteral("TVA sur encaissements");

// The amount of a grid line as mode asks it: 0 the absolute value; 1 the absolute value, negative
// for a credit note ("A"); 2 the absolute value, negative when the type is "F" or "A" and the sign
// negative; another mode gives Empty.
vb::Variant MontantSigne(const vb::Variant& valeur, int signe, const QString& typeDoc, int mode);

// One row of the register, as the window's grid holds it (amounts positive, the type carrying
// the sign).
struct LigneGrilleRegistre
{
    QString reference;
    QString compte;
    vb::Variant dateTVA;
    vb::Variant dateDoc;
    QString libelle;
    QString typeDoc;
    double montant = 0;
    QString declaration;
};

// The register of one payment line, as the window FrmTvaEnc opens, shows and saves it.
class RegistrePaiement
{
public:
    // The opening checks of the payment line `numero` of account `compte` (attribute bits
    // `attribut`: 4 client, 8 supplier, 32 encashment VAT account), in a journal of type
    // `typeJournal`. False: `message` says why (title TitreRegistre), nothing opens.
    bool Ouvre(long numero, const QString& compte, int attribut, const QString& typeJournal, const vb::Variant& dateReglement);
    // The rows of the register, read again; a declared row makes it read-only.
    void Charge();

    long numero() const { return m_numero; }
    const QString& message() const { return m_message; }
    const QString& typeDefaut() const { return m_typeDefaut; }
    const vb::Variant& dateDefaut() const { return m_dateDefaut; }
    int signe() const { return m_signe; }
    double montantReglement() const { return m_montant; }
    bool lectureSeule() const { return m_lectureSeule; }
    const QList<LigneGrilleRegistre>& lignes() const { return m_lignes; }
    // Sum of the amounts, negative for the credit notes.
    static double Total(const QList<LigneGrilleRegistre>& lignes);

    // Replaces the undeclared rows of the payment line by the grid's lines, in one workstation
    // transaction: a line without account or amount is left out, a line without type takes the
    // default type, amounts are written signed (MontantSigne mode 2). Refused (false, nothing
    // written) when the register holds a declared row.
    bool Enregistre(const QList<LigneGrilleRegistre>& lignes);

private:
    long m_numero = 0;
    QString m_compte;
    QString m_message;
    QString m_typeDefaut = QStringLiteral("F");
    vb::Variant m_dateDefaut;
    int m_signe = 1;
    double m_montant = 0;
    bool m_lectureSeule = false;
    QList<LigneGrilleRegistre> m_lignes;
};

// The refusal of an account without the encashment VAT flag in the COMPTETVA cell.
inline const QString RefusCompteSansEncaissement
    = QStringLiteral("!#Vous ne pouvez pas utiliser ce compte. @Vous devez utiliser un compte de TVA gérant l'encaissement.");

// The one-time check of the register at loading (key "VerifRegistre" of section "Verification
// lettrage" of Ste.ini): deletes, in one transaction, the undeclared rows whose entry line no
// longer exists, and journals their count. True once done.
bool VerifieRegistre();
// Deletes the undeclared register rows of an entry line; false (told when `afficher`) on failure.
bool SupprimeRegistre(long numero, bool afficher);
// The DeclarationTVA of a pièce; "" when it is not declared (or unknown).
QString DeclarationPiece(long piece);

// Installs the register's members of the voucher writers' services (deleting an entry line's
// register, the lettering's register lines) over those installed before, keeping theirs.
void installeRegistre();

} // namespace vat
