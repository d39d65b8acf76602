#pragma once
// The VAT editions of a range of months (window FrmEditTva): "Tva débit" (TVADEBIT, the VAT of
// the invoices by rate and month), "Tva encaissement/décaissement" (TVAENC, the VAT of the
// payments of the period traced back to their invoices, due in the payment's month) and "Tva
// globale" (TVAGLO, both in one table). The model runs the queries this object builds and asks it
// for the rows of its working table by rate and month, as named values (Verbe) and numbered
// values (ValeurNumerotee).
//
// Amounts are read as Sens x Signe x Montant. The queries are Jet text for the data engine's
// translator; the further filter is accepted only as one condition the engine parses. Nothing is
// written: every table is read, nothing reserved.
//
// The share of a payment agrees with the register (vat/calculregistre.h): the payment over the
// invoices' customer and supplier total, capped at the whole invoice (a payment above its invoice
// makes the whole VAT due, never more), 100 % when that total is 0.

#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace vat {

inline const QString EditionTvaDebit = QStringLiteral("TVADEBIT");
inline const QString EditionTvaEncaissement = QStringLiteral("TVAENC");
inline const QString EditionTvaGlobale = QStringLiteral("TVAGLO");
inline const QString TitreEditionTva = QStringLiteral("Edition de la TVA");

// One of the three editions: the letter of the field "Type TVA", the model family, the number
// choosing the queries, the printed title.
struct TypeEditionTva
{
    QString lettre;
    QString code;
    int numero = 1;
    QString titre;
};
// "T" débit, "E" encashment, "G" overall; any other letter is "T".
TypeEditionTva TypeEditionTvaDe(const QString& lettre);

// One row of the working table: the rate, the month "yyyy/mm", then the collected VAT, the
// deductible VAT on goods and services, the VAT on fixed assets, and the base (débit) or the VAT
// credit (encashment). A row without month is free.
struct LigneTvaMois
{
    double taux = 0;
    QString mois;
    std::array<double, 4> montants { 0, 0, 0, 0 };
    bool libre() const { return mois.isEmpty(); }
};

// What ExtractMontant reads of an entry line.
struct LigneTvaLue
{
    QString compte;
    double montant = 0; // Signe x Montant
    int sens = 1;
    bool flEnc = false;
};

// The VAT values of the lines of one invoice read so far (in and out of ExtractMontant).
struct MontantsTva
{
    double ttc = 0; // 40... and 41... lines, debit positive
    double collectee = 0; // 4457..., credit positive
    double immo = 0; // 44562...
    double credit = 0; // 44567...
    double abs = 0; // other 4456...
    bool nuls() const { return collectee + abs + immo + credit == 0; }
};

// Classifies the line (tests in this order): a 41... or 40... account adds Sens x Montant to the
// TTC; otherwise, only for a line flagged for encashment, 4457... sets the collected VAT (credit
// positive), 44562... the fixed assets' VAT, 44567... the credit, other 4456... the deductible
// VAT. 1 when the line is flagged for encashment, else 0.
int ExtractMontant(const LigneTvaLue& ligne, MontantsTva& m);

// The message of an empty selection, and of a filter the engine does not read.
inline const QString MessageAucuneDonneeTva
    = QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée.");

class EditionTva
{
public:
    // ---- the criteria, as the window's fields hold them
    TypeEditionTva type = TypeEditionTvaDe(QStringLiteral("T"));
    QString moisDebut, moisFin; // "mm/yy" (fields 0 and 1)
    QString codePeriode; // field 2
    QString filtre; // the filter window's condition, "" without filter

    // Throws vb::Erreur (description: the message) when the filter is not one condition.
    void VerifieFiltre() const;

    // ---- the queries
    // The débit edition: one row per rate and month whose three sums do not add to 0 (DateTva,
    // TvaCollectee, TvaABS, TvaImmo, TxTva, Solde). Stores the journal condition (with months
    // and filter) that ConditionJournal answers.
    QString CreeRequete();
    // The taxable bases of the débit edition: one row per VAT line (Piece, DateTva, BaseHT,
    // TxTva), BaseHT the pièce's lines on the roots PlanTva ties to the line's account.
    QString CreeRequeteBase();
    // The payments of the period: one row per reference, root ("40", "41") and date (Reference,
    // Rac, Date, Solde credit positive) on customer, supplier and discount accounts.
    QString CreeRequeteEncaissement();

    // ---- the working table
    // Empties it to one free row (the start of a run).
    void VideTableau();
    // Fills it with the débit rows and their bases.
    void SetTableauDebit();
    // Spreads one payment over the VAT flagged for encashment of its invoices (the lines of the
    // reference in the purchase journals for root "40", the sales journals otherwise), in the
    // payment's month (`dateMois`); merges the rows into the table. Returns the pièce whose bases
    // were read, 0 when the reference has no line flagged for encashment.
    long SetTab(const QString& reference, const QString& rac, double solde, const vb::Variant& dateMois);
    const QList<LigneTvaMois>& tableau() const { return m_tableau; }
    // Whether the table holds nothing but its first, free row.
    bool TableauVide() const;

    // The VAT credit carried into the period (44567...): at the start of year N the chart's
    // opening figures, else the movements since the start of the year; rounded to the company's
    // decimals; also the current row's sixth value.
    void CalculTvaCredit();
    double tvaCredit() const { return m_tvaCredit; }

    // ---- the call-backs of the model
    // Code 8: the journal condition of the last débit query, with its months and filter.
    QString ConditionJournal() const { return m_conditionJournal; }
    // Code 9: a grouping by name ("COMPTE", "COMPTESANSDATE", another, "").
    QString Groupement(const QString& nom) const;
    // Code 2: a named value (upper case) and its arguments; Empty for a name it does not know.
    vb::Variant Verbe(const QString& nom, const QList<vb::Variant>& args);
    // Code 3: a numbered value.
    vb::Variant ValeurNumerotee(int numero) const;

    // What the last SetTab left.
    double totalBases() const { return m_totalBases; }
    double ttc() const { return m_ttc; }
    double prorata() const { return m_prorata; }
    const LigneTvaMois& ligneCourante() const { return m_courante; }

private:
    QString conditionCommune(QString* tables, bool debit);
    QString conditionDates(const QString& colonne) const;
    void fusionne(const LigneTvaMois& ligne);
    long lignesReference(const QString& table, const QString& reference, const QString& typeJournal,
        QList<LigneTvaMois>& lignes, MontantsTva& m, int& comptees, const QString& mois);
    double basesPiece(long piece);
    void chargeAnnexes();

    QList<LigneTvaMois> m_tableau { LigneTvaMois {} };
    LigneTvaMois m_courante;
    QString m_conditionJournal;
    double m_totalBases = 0;
    double m_ttc = 0;
    double m_prorata = 100;
    double m_tvaCredit = 0;
    // The journals' types and the roots of PlanTva, read once per run.
    bool m_annexes = false;
    QHash<QString, QString> m_typesJournaux;
    QHash<QString, QStringList> m_racines;
};

// The groupings of code 9.
inline const QString GroupementTva = QStringLiteral("Ecritures.TxTva, Format(Ecritures.Date, 'YYYY/MM')");

} // namespace vat
