#pragma once
// What the window "Parametrage Etebac" decides: the card root it was opened for, the values it
// was given, whether the user accepted what was typed, and what the caller reads back.

#include <QString>

namespace server {

class CarteEtebac
{
public:
    // False, with the message, for a root the banks do not accept.
    bool Prepare(const QString& typeRacine, const QString& abonne = QString(),
        const QString& carte = QString(), bool affichageMini = false);
    // The user accepts what is typed, or leaves.
    void Valide(const QString& abonne, const QString& carte);
    void Quitte();

    QString racine() const { return m_racine; }
    QString abonneInitial() const { return m_abonne; }
    QString carteInitiale() const { return m_carte; }
    bool affichageMini() const { return m_mini; }
    // The typed values when accepted, else the initial ones.
    QString DonneValeurCarte() const { return m_acceptee ? m_carteSaisie : m_carte; }
    QString DonneValeurAbonne() const { return m_acceptee ? m_abonneSaisi : m_abonne; }

    // The rulers under the card: units under each character, tens under columns 10, 20... 80.
    static QString RegleUnites();
    static QString RegleDizaines();

    static constexpr int LongueurAbonne = 20;
    static constexpr int LongueurVariable = 72; // characters 9 to 80

private:
    QString m_racine, m_abonne, m_carte, m_abonneSaisi, m_carteSaisie;
    bool m_mini = false;
    bool m_acceptee = false;
};

} // namespace server
