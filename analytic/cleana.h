#pragma once
// A distribution key as FrmRepAnaPiece edits it: up to ten pairs of an analytic post and a
// percentage (a model voucher line's key, an account's key, or a free key the caller reads back),
// the total and what remains to reach 100 %, the percentage proposed on entering a cell, the
// remainder given to a line ("S&older;F3") and the check before the key is kept.
//
//     CleAna cle;
//     cle.charge({ { "A1", 60 }, { "A2", 30 } });
//     cle.proposition(2);   // 10
//     cle.controle();       // a question: the key totals 90,00 %

#include <QList>
#include <QString>

namespace analytic {

inline constexpr int MaxLignesCle = 10;

struct PaireCle
{
    QString Poste;
    double Pourcent = 0;
    bool operator==(const PaireCle&) const = default;
};

class CleAna
{
public:
    // The pairs in order up to the first without a post (at most ten).
    void charge(const QList<PaireCle>& paires);
    const QList<PaireCle>& lignes() const { return m_lignes; }
    int nombre() const { return static_cast<int>(m_lignes.size()); }
    PaireCle ligne(int n) const; // n from 0; an empty pair beyond the lines

    double total() const; // rounded to two decimals
    double reste() const { return 100 - total(); }
    // "#,##0.00" of the total and of the remainder.
    QString texteTotal() const;
    QString texteReste() const;

    // The percentage the "%" cell of line n shows on entry: the remainder when the line has a
    // post, no percentage yet and the key is under 100, else the line's own.
    double proposition(int n) const;
    // Gives line n the remainder (0 when it would fall outside 0 to 100); nothing on a line
    // without a post.
    void solde(int n);

    // The cell rules: "" when accepted, else the message (the cell then keeps its value). An
    // empty post deletes its line (the following ones move up); a post on another line and a line
    // beyond the tenth are refused. `n` may be the line after the last (a new line).
    QString changePoste(int n, const QString& poste);
    void changePourcent(int n, double pourcent);
    // An empty line before line n; false when the ten lines are taken.
    bool insere(int n);
    void supprime(int n);

    struct Controle
    {
        enum Issue { Accepte, Refuse, Question } issue = Accepte;
        QString message; // with Refuse ("i#...") and Question ("?#...", "&Oui" keeps the key)
    };
    // Before the key is kept: a post without a percentage is refused; a key that does not total
    // 100 % (and is not empty) asks the question with its total.
    Controle controle() const;
    // Whether leaving line n forward validates the key by itself: the key totals 100 %, at
    // `decimales`, and no line follows it.
    bool complete(int n, int decimales) const;

    // The pairs to keep, in order: the lines with a post and a percentage, padded with empty pairs
    // to ten.
    QList<PaireCle> paires() const;

private:
    void etend(int n);
    QList<PaireCle> m_lignes;
};

// The account whose key a free key starts from: "" when it may (its key in `cle`), else the
// message, shown under "Analytique": no account, unknown account, account without analytics.
QString CleDuCompte(const QString& compte, QList<PaireCle>* cle);

// True when every pair has a blank post and a percentage of 0: no key at all.
bool CleVide(const QList<PaireCle>& paires);

} // namespace analytic
