#pragma once
// What the identification window decides, without the window: the identifiers known in
// section "Réseau" of VUREZO.ini, the checks of a new one, deletion and validation.

#include "core/servicesecran.h"

#include <QString>
#include <QStringList>

namespace company {

class IdentificationOrdinateur
{
public:
    // The computer identifiers among the values of keys "00" to "60", in key order (the names of
    // the automation server's connections are left out).
    void charge();
    const QStringList& identifiants() const { return m_liste; }

    // A typed identifier: "" when it was added at the end, else the refusal to show.
    QString ajoute(const QString& valeur);

    struct Refus
    {
        QString message;
        QString titre;
        bool valide() const { return message.isEmpty(); }
    };
    // Deletes the identifier (its number becomes free) unless a running workstation uses it.
    Refus supprime(int index);
    // Registers the chosen identifier as this computer's; every identifier of the list without a
    // number gets the next free one.
    Refus valide(int index);

private:
    QStringList m_liste;
};

// Asking the user for this computer's identifier: the window "Identification Ordinateur"
// (company/fenetres/frmutilisateurs.h), opened modally through the screen.
class DemandeIdentification : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmUtilisateurs"); }
    bool valide = false; // set by the window: an identifier was validated
};

// The identification window, modal over the active window; true when it was validated.
bool InitUtil();

} // namespace company
