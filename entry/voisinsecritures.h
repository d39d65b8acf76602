#pragma once
// What the voucher writers need of the subsystems around them: the entry windows to refresh, the
// lettering (undoing a code, the next code of an account) and the VAT-on-encashment register.
// Each default does what this folder can do alone on the company database; the subsystem
// installs its own when it comes.

#include "platform/vb/variant.h"

#include <QString>

namespace entry {

// An open entry window, told when a voucher it may show changed (`Courante`). The window
// registers itself while it is loaded.
class FenetreEcritures
{
public:
    virtual ~FenetreEcritures() = default;
    virtual bool Visible() const = 0;
    virtual void Courante(const vb::Variant& piece, const vb::Variant& numero) = 0;
};
void inscritFenetreEcritures(FenetreEcritures* f);
void desinscritFenetreEcritures(FenetreEcritures* f);

class ServicesEcritures
{
public:
    virtual ~ServicesEcritures() = default;
    // Clears CarLett, TypeLett and DateLett of every entry of the account lettered with `code`.
    virtual bool DelettreCode(const QString& code, const QString& compte);
    // Takes the next lettering code of the account ("" when none is left); called inside the
    // workstation-wide transaction of the lettering, which records the code as handed out.
    virtual QString CodeLettrageSuivant(const QString& compte);
    // Deletes the register rows of an entry; false (told with `afficher`) when they stay.
    virtual bool SupprimeTvaEncaissement(long numero, bool afficher);
    // Brings the register up to date for the entries a lettering settled.
    virtual void MajTvaEncaissementLettrage(const QString& compte, const QString& code);
};
ServicesEcritures& servicesEcritures();
void installeServicesEcritures(ServicesEcritures* services); // nullptr: the defaults

} // namespace entry
