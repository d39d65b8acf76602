#pragma once
// The tip of the day: one tip at a time from "Astuces.dat" of the data folder (one tip per
// line, Windows-1252), under "Le savez-vous...". Each workstation remembers, in its section of
// the data folder's INI file, the next tip ("NumeroAstuce") and whether the window opens at
// start ("CaseCochee"). The window is "Astuces" (shell/fenetres/astuces.h).

#include "core/servicesecran.h"

#include <QString>
#include <QStringList>

namespace shell {

class Astuces : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("Astuces"); }

    // Reads the tips and the workstation's settings; false when nothing is to open (no file, an
    // empty one, or at start with the box off).
    bool ouvre(bool auDemarrage);
    // The tip shown: its number (from 1) and its text.
    int numero() const { return m_numero; }
    QString texte() const { return m_texte; }
    bool caseCochee() const { return m_caseCochee; }
    // The next tip, the first after the last.
    void suivante();
    // Closing by "&Fermer;Echap": the next number and the box are kept for this workstation.
    void ferme(bool caseCochee);

private:
    void lit(int numero);

    QStringList m_lignes;
    int m_numero = 0;
    QString m_texte;
    bool m_caseCochee = true;
};

// Opens the tip of the day modally when it may (at start only when the workstation's box is on).
void AfficheAstuce(bool auDemarrage);

} // namespace shell
