#pragma once
// The vouchers whose header totals differ (EcrEnt.Debit <> EcrEnt.Credit), as the window
// "Pièces déséquilibrées" treats them: counted again after the integrity check, printed with the
// edition "PIENONEQU", or deleted. The vouchers the opener leaves aside stay out of every
// treatment.

#include <QList>
#include <QString>

namespace entry {

inline const QString EditionPiecesDesequilibrees = QStringLiteral("PIENONEQU");
inline const QString TitrePiecesDesequilibrees = QStringLiteral("Pièces déséquilibrées");

class PiecesDesequilibrees
{
public:
    // The vouchers left aside, numbers separated by commas ("12,15"); anything that is not a
    // voucher number is ignored, so that the list always reads as a list of numbers in SQL.
    void LstEcrituresAEcarter(const QString& liste);
    const QList<long>& ecartees() const { return m_ecartees; }

    // " EcrEnt.Debit <> EcrEnt.Credit", and " AND Ecrent.Piece NOT IN (12,15)" with vouchers left aside.
    QString Condition() const;
    // The statement of the edition: every line of the vouchers concerned with its header.
    QString CreeRequete() const;
    // How many vouchers are concerned now.
    long Recompte() const;
    // The vouchers concerned, in order.
    QList<long> Pieces() const;

    // The deletion, after its question: refused without the right to delete vouchers (option
    // 26) or while another workstation works in the company; validated vouchers and vouchers
    // declared for VAT are kept (and said so); the others go in one transaction through the
    // voucher deletion, their totals, analytic lines, lettering, VAT register and due dates
    // with them. True when vouchers were deleted.
    bool Supprime();

    // The print: "Aucune donnée..." when the statement gives no row, else the job goes to the
    // print engine with the title, the parameter set, the output and the variables "Date Edition"
    // and "INITSQL". True when the job was handed over.
    bool Imprime(int parametrage, const QString& sortie);

private:
    QString listeEcartees() const;
    QList<long> m_ecartees;
};

} // namespace entry
