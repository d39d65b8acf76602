#pragma once
// The program's link to its automation server: the project object of Velnor, created by ProgID
// ("<client code>.ClsProjet", else "VELNOR.ClsProjet"), initialised, and holding the same company
// as the program while it is open. The record objects are asked of it by kind.
//
// At the opening of a company: OuvreLienComptable(); at its closing: FermeLienComptable().

#include "core/etat.h"
#include "platform/automation/automation.h"
#include "platform/vb/erreur.h"

#include <QString>
#include <optional>

namespace company {

// Runs one step of a link routine: in "/DEBUG" mode its errors go on, otherwise they are ignored.
template<class F> void SansErreurLien(F&& f)
{
    if (core::programme().ModeDebug) {
        f();
        return;
    }
    try {
        f();
    } catch (const vb::Erreur&) {
    }
}

struct EtatLien
{
    automation::Objet LienComptable; // Nothing while the link is not made
    // Whether the link is wanted: on in the program, off by default (tests, tools).
    bool LienVoulu = false;
    QString MessageLien;
    // The logged user, passed to the server (set by the login).
    QString UtilisateurCourant;
    QString MotDePasseCourant;
};
EtatLien& etatLien();
void reinitialiseLien();

void EtablitLienComptable();
bool TesteInitComptable();
// Opens the company in the server; the currency is accepted and passed on ("" gives a beep).
bool OuvreDossierComptable(const QString& code, const std::optional<QString>& monnaie = std::nullopt);
bool VerifieLienComptable(bool silencieux = false);
void FermeDossierComptable();
void LibereComptable();

// What the company opening and closing do with the link.
void OuvreLienComptable();
void FermeLienComptable();

// A record object of the server ("CLSCOMPTE", "CLSJOURNAL", "POSTEANA"); Nothing without link.
automation::Objet ObjetServeurOLE(const QString& type);

} // namespace company
