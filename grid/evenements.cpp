/*
 * Gives each host event the outcome of a window that does not define it. Most bodies go through
 * absent(), which raises an automation error through the VB error layer, so the error travels up
 * to whoever made the grid act. The notifications with empty bodies let the grid carry on instead.
 * A host window overrides just the members it needs and holds no state here.
 */
#include "grid/evenements.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

namespace grid {

namespace {
    // The automation error of a late-bound call to a member the host does not have.
    [[noreturn]] void absent()
    {
        // Since this call does not return, the bool, int and QString members that end in absent()
        // need no return value.
        vb::leveErreur(vb::ErrMethodeNonGeree);
    }
} // namespace

bool EvenementsScroll::DescriptionColonne(const QString&, Colonne&, const QString&)
{
    absent();
}
void EvenementsScroll::CelluleGotFocus(const QString&)
{
    absent();
}
int EvenementsScroll::CelluleLostFocus(const QString&)
{
    absent();
}
void EvenementsScroll::LigneGotFocus(const QString&)
{
    absent();
}
bool EvenementsScroll::LigneLostFocus(const QString&)
{
    absent();
}
bool EvenementsScroll::SimpleClick(const QString&, QString&, double)
{
    absent();
}
void EvenementsScroll::SetFormatLigne(const QString&, double)
{
    absent();
}
void EvenementsScroll::SetFormatCol(const QString&, int&, Colonne&)
{
    absent();
}
void EvenementsScroll::DessineRessource(
    const QString&, long, const QString&, const vb::Variant&, long&, long&, long&, long&)
{
    absent();
}
void EvenementsScroll::GetStyles(int&, const QString&, QString&, long&, Police&)
{
    absent();
}
void EvenementsScroll::SortieScroll(const QString&) { }
void EvenementsScroll::ForcerSortie(const QString&)
{
    absent();
}
void EvenementsScroll::retourentete2(const QString&)
{
    absent();
}
// The sort direction comes back as the grid passed it, since croissant is left untouched.
void EvenementsScroll::TriScroll(const QString&, const QString&, const QString&, bool&) { }
void EvenementsScroll::AvertirTriScroll(const QString&, const QString&) { }
void EvenementsScroll::ParamCharge(const QString&) { }
void EvenementsScroll::ModificationColonnage()
{
    absent();
}
QString EvenementsScroll::GetLibelle(const vb::Variant&, const vb::Variant&)
{
    absent();
}
void EvenementsScroll::EvenementDansComplement(const QString&, int, const vb::Variant&, const vb::Variant&) { }

} // namespace grid
