#pragma once
// The owners of the management lists that are not windows: the record classes and display
// controllers of the reference data ("ClsBudget", "ClsAffJournal"...), which the list window
// creates by class name when it opens and keeps until it closes. The subsystem that has them
// registers their makers at start; a class without a maker leaves the list without an owner.
//
// The same classes open the record sheet of one code typed in a field of another window (the
// shell's OuvreFicheListe): a sheet maker is registered by list code.

#include "lists/liste.h"
#include "session/listes.h"

#include <QString>
#include <functional>
#include <memory>

namespace lists {

using FabriqueProprietaire = std::function<std::shared_ptr<ProprietaireListe>()>;

// Registers the maker of an owner class (name compared without regard to case).
void EnregistreProprietaire(const QString& classe, FabriqueProprietaire fabrique);
void RetireProprietaire(const QString& classe);
// A new owner of that class; nullptr when no maker is registered.
std::shared_ptr<ProprietaireListe> CreeProprietaire(const QString& classe);

// The record sheet of one code of a list: the record class or display controller that loads the
// record, shows its sheet and waits until the sheet closes.
class FicheDeListe
{
public:
    virtual ~FicheDeListe() = default;
    // The sheet window's name in the shell's openers registry; "" for a class without a sheet.
    virtual QString FenetreFiche() const = 0;
    // Loads the record of `code` in `mode` (0 an existing record, 3 a new one under `code` or the
    // next free code); false when there is nothing to show in that mode.
    virtual bool ChargeFiche(const QString& code, int mode) = 0;
    // Shows the sheet as a child of the window named `parent` ("" the main window) and waits.
    virtual void MontreFiche(const QString& parent) = 0;
    // The code of the record the sheet showed last.
    virtual QString CodeMontre() const = 0;
};
using FabriqueFiche = std::function<std::unique_ptr<FicheDeListe>()>;

// Registers the sheet maker of a list code ("LJOURN"...; compared without regard to case).
void EnregistreFiche(const QString& codeListe, FabriqueFiche fabrique);
void RetireFiche(const QString& codeListe);
// A new sheet of that list code; nullptr when no maker is registered.
std::unique_ptr<FicheDeListe> CreeFiche(const QString& codeListe);

// The shell's services for the sheets opened by code, over the registered sheets: a sheet is
// plugged in when its list code has a sheet and its window an opener (a class without a sheet
// shows nothing and leaves the caller's value). The list window's services build on it.
class ServicesFiches : public session::ServicesListes
{
public:
    bool FicheBranchee(const QString& code) override;
    std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int mode) override;

protected:
    // The name of the window the sheet opens over; "" the main window.
    virtual QString fenetreParent() const { return {}; }
};

} // namespace lists
