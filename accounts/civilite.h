#pragma once
// ModCivilite and ClsCivilite: the civility field of customer and supplier records completes
// what is typed from the known civilities (table Civilite, company/civilites.h) and, when it is
// left with an unknown one, offers to add it.
//
// The known civilities are kept as one text, "@" then each label followed by "@", rebuilt by
// RemplitCivilites when the account card loads, after a creation, and after the civilities
// window saves.

#include "accounts/champsaisi.h"

#include <QString>

namespace accounts {

struct EtatCivilites
{
    QString Liste = QStringLiteral("@");
};
EtatCivilites& etatCivilites();
void reinitialiseCivilites();

// Rebuilds the list from the table, in the order of its index.
void RemplitCivilites();

class ClsCivilite
{
public:
    // To call on each change of the field's text.
    void Change(ChampSaisi& champ);
    // To call when the field is left with its text changed: the civility to store (the known
    // label in its own case, else the text as typed after the creation question); empty for an
    // empty text.
    QString LostFocus(const QString& Libelle);
    // To call with each key pressed in the field.
    void KeyDown(int KeyCode);

private:
    bool m_completion = false;
    bool m_garde = false;
};

} // namespace accounts
