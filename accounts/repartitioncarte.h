#pragma once
// What the analytic split of the account card decides, apart from its grid: the running total of
// the percentages, the rest of 100 % proposed on an empty percentage, the check of a post typed
// on a line, Ctrl+M and the deletion of a line. The grid hands each cell to it and writes back
// what it answers; the record takes each accepted value at once.
//
//     RepartitionCarte r(carte);
//     const QList<RepartitionCarte::Ligne> lignes = r.Charge();    // into the grid
//     if (const double p = r.EntreePourcentage(ligne, valeur)) ...  // the cell takes p
//     switch (r.QuittePoste(ligne, ancien, saisi, postes).resultat) ...

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace server {
class ClsCompte;
}

namespace accounts {

class CarteCompte;

class RepartitionCarte
{
public:
    // Over the record of the card's controller, whichever record it holds.
    explicit RepartitionCarte(CarteCompte& carte);

    // One line of the split as the grid shows it.
    struct Ligne
    {
        QString poste, nom;
        double pourcent = 0;
        bool operator==(const Ligne&) const = default;
    };
    // The record's lines up to the first without a post, each with the post's name; the total
    // starts again from them.
    QList<Ligne> Charge();
    double total() const { return m_total; }
    // Whether the lines were loaded for the account shown: only then does the save write them.
    bool chargee() const { return m_chargee; }
    // Another account shown: its lines are loaded again when the grid needs them.
    void Oublie() { m_chargee = false; }

    // The percentage cell of line `ligne` (1-based) entered holding `valeur`, on a line that has a
    // post: an empty percentage while the total is below 100 receives what is missing, which the
    // total and the record take. The value proposed, 0 for none.
    double EntreePourcentage(int ligne, double valeur);
    // The percentage cell left: the new value replaces the old one in the total and the record.
    void QuittePourcentage(int ligne, double ancien, double nouveau);

    // The post cell left with `saisi` (`ancien` its value on entering; `postes` the posts of every
    // line of the grid, 0-based).
    enum class Poste {
        Inchange, // nothing to do
        Vide, // the line has no post any more: its name is emptied
        Inconnu, // no message: the former value back, and the list of posts opened on the typed one
        EnDouble, // "!# Ce poste analytique est déjà utilisé." shown: the former value back
        Accepte, // the post (as the post table writes it) and its name into the line
    };
    struct PosteQuitte
    {
        Poste resultat = Poste::Inchange;
        QString poste, nom;
    };
    PosteQuitte QuittePoste(
        int ligne, const QString& ancien, const QString& saisi, const QStringList& postes);

    // Ctrl+M on line `ligne` holding `valeur`: the percentage that brings the total to 100, which
    // the record takes; nothing while the total is already 100.
    std::optional<double> Complete(int ligne, double valeur);
    // A line deleted (F10): its percentage leaves the total.
    void LigneSupprimee(double pourcent) { m_total -= pourcent; }

private:
    server::ClsCompte& compte() const;

    CarteCompte& m_carte;
    double m_total = 0;
    bool m_chargee = false;
};

} // namespace accounts
