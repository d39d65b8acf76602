#pragma once
// The distribution of one entry line as its window edits it: up to ten lines of post, percentage
// and amount over the amount to distribute, the total distributed and the remainder, and the
// check before the write. Percentages are rounded to two decimals, amounts to the company's.
// The window shows it and writes it through LignesAna::EcritRepartition.

#include "analytic/lignesana.h"
#include "session/analytique.h"

#include <QList>
#include <QString>

namespace analytic {

inline constexpr int MaxLignesRepartition = 10;
inline const QString NomPosteDivers = QStringLiteral("Poste divers");

struct LigneRepartition
{
    QString Poste;
    double Pourcent = 0;
    double Montant = 0;
    int Lig = 0; // the stored row it came from, 0 when none
};

class Repartition
{
public:
    // `anaCent`: the company asks every distribution to total the line ("ANA100" "O").
    Repartition(double montantARepartir, int decimales, bool anaCent);

    // The stored rows; when there are none, the key (a model line's or the account's). With
    // `anaCent`, the last line takes the difference to the amount.
    void charge(const QList<LigneAna>& stockees, const QList<session::PosteRepartition>& cle);

    const QList<LigneRepartition>& lignes() const { return m_lignes; }
    double montantARepartir() const { return m_montant; }
    double montantReparti() const { return m_reparti; }
    double reste() const;
    double pourcentReparti() const; // 0 when there is nothing to distribute
    bool depuisLaTable() const; // a line came from the stored rows

    // The cell rules; the answer is "" or the message to show (the cell then keeps its value).
    // A post emptied deletes its line; a post on another line is refused; a line beyond the tenth
    // is refused.
    QString changePoste(int n, const QString& poste);
    void changePourcent(int n, double pourcent);
    // On a negative line only negative amounts (and 0) are accepted, on a positive one only
    // positive amounts.
    QString changeMontant(int n, double montant);
    // Gives line n the remainder (nothing when it has no post).
    void solde(int n);
    void supprime(int n);
    // An empty line before line n (the grid's insertion); false when the ten lines are taken.
    bool insere(int n);

    // The check before the write. `posteDefaut`: preference "ANAP". With `anaCent`, a shortfall
    // goes on a new line of that post (posteDefautAjoute).
    struct Controle
    {
        enum Issue { Accepte, Refuse, Question } issue = Accepte;
        QString message; // with Refuse and Question ("&Oui" accepts)
        bool posteDefautAjoute = false;
    };
    Controle controle(const QString& posteDefaut);

    // The lines to write, in order.
    QList<PartAna> parts() const;

private:
    double arrondi(double montant) const;
    double pourcentDe(double montant) const;
    void recalcule();
    QString texteMontant(double montant) const;

    double m_montant;
    int m_decimales;
    bool m_anaCent;
    double m_reparti = 0;
    QList<LigneRepartition> m_lignes;
};

} // namespace analytic
