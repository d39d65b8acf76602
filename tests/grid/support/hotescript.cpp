/*
 * Gives a grid under test a host that journals the call-backs it receives and answers from what
 * the test prepared. Each call-back goes through note, which raises error 438 for a member listed
 * as absent, or else copies the grid's present state into the journal and runs the test's hook.
 * The answer queues are read only after that, so a hook can still queue the answer for the very
 * call in progress. A queue gives one entry per call and falls back to a fixed default once empty.
 */
#include "tests/grid/support/hotescript.h"

#include "grid/scroll.h"
#include "platform/vb/erreur.h"

namespace grid {

QStringList HoteScript::appels(bool avecLigne) const
{
    QStringList r;
    for (const Appel& a : m_journal) r.append(avecLigne ? a.membre + QLatin1Char('@') + QString::number(a.ligne) : a.membre);
    return r;
}

bool HoteScript::note(const QString& membre, const QString& nom, const QString& arguments)
{
    // Raised before the journal is touched, so an absent member leaves no entry and the hook does
    // not run for it.
    if (absents.contains(membre)) vb::leveErreur(438);
    Appel a { membre, nom, arguments, 0, 0, {} };
    // Without a grid, cause and line stay 0 and the column stays empty.
    if (m_grille) {
        a.cause = m_grille->Cause();
        a.ligne = m_grille->CurLig();
        a.colonne = m_grille->Curcol();
    }
    m_journal.append(a);
    // The hook may drive the grid and so bring further call-backs here; those are recorded after
    // this one, already in the journal.
    if (pendant) pendant(membre);
    return true;
}

bool HoteScript::DescriptionColonne(const QString& nomScroll, Colonne& colonne, const QString& identifiant)
{
    note(QStringLiteral("DescriptionColonne"), nomScroll, identifiant);
    // An identifier with no description answers false and leaves colonne as received; the request
    // is journalled either way.
    const auto d = descriptions.find(identifiant);
    if (d == descriptions.end()) return false;
    (*d)(colonne);
    return true;
}

void HoteScript::CelluleGotFocus(const QString& nomScroll)
{
    note(QStringLiteral("CelluleGotFocus"), nomScroll);
}

int HoteScript::CelluleLostFocus(const QString& nomScroll)
{
    note(QStringLiteral("CelluleLostFocus"), nomScroll);
    return reponsesCellule.isEmpty() ? -1 : reponsesCellule.dequeue();
}

void HoteScript::LigneGotFocus(const QString& nomScroll)
{
    note(QStringLiteral("LigneGotFocus"), nomScroll);
}

bool HoteScript::LigneLostFocus(const QString& nomScroll)
{
    note(QStringLiteral("LigneLostFocus"), nomScroll);
    return reponsesLigne.isEmpty() ? true : reponsesLigne.dequeue();
}

bool HoteScript::SimpleClick(const QString& nomScroll, QString& identifiant, double ligne)
{
    note(QStringLiteral("SimpleClick"), nomScroll, identifiant + QLatin1Char(',') + QString::number(ligne));
    return reponsesClic.isEmpty() ? true : reponsesClic.dequeue();
}

void HoteScript::SetFormatLigne(const QString& nomScroll, double ligne)
{
    note(QStringLiteral("SetFormatLigne"), nomScroll, QString::number(ligne));
}

void HoteScript::SetFormatCol(const QString& nomScroll, int& ligne, Colonne& colonne)
{
    note(QStringLiteral("SetFormatCol"), nomScroll, QString::number(ligne) + QLatin1Char(',') + colonne.Identifiant);
    // The line goes by value and the column by reference: the test's function can alter the
    // column, not the line.
    if (formatColonne) formatColonne(ligne, colonne);
}

QString HoteScript::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    // An empty or null value leaves nothing after the sign: key REF then answers "REF=".
    const QString r = vb::CStr(cle) + QLatin1Char('=') + (valeur.isEmpty() || valeur.isNull() ? QString() : vb::CStr(valeur));
    note(QStringLiteral("GetLibelle"), QString(), r);
    return r;
}

void HoteScript::DessineRessource(const QString& nomScroll, long, const QString& identifiant, const vb::Variant&, long&,
    long&, long&, long&)
{
    note(QStringLiteral("DessineRessource"), nomScroll, identifiant);
}

void HoteScript::GetStyles(int& ligne, const QString& identifiant, QString& texte, long&, Police&)
{
    note(QStringLiteral("GetStyles"), QString(), QString::number(ligne) + QLatin1Char(',') + identifiant + QLatin1Char(',') + texte);
}

void HoteScript::SortieScroll(const QString& nomScroll)
{
    note(QStringLiteral("SortieScroll"), nomScroll);
}

void HoteScript::ForcerSortie(const QString& nomScroll)
{
    note(QStringLiteral("ForcerSortie"), nomScroll);
}

void HoteScript::retourentete2(const QString& nomScroll)
{
    note(QStringLiteral("retourentete2"), nomScroll);
}

void HoteScript::TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant)
{
    note(QStringLiteral("TriScroll"), nomScroll,
        identifiant + QLatin1Char(',') + champ + QLatin1Char(',') + (croissant ? QStringLiteral("croissant") : QStringLiteral("decroissant")));
}

void HoteScript::AvertirTriScroll(const QString& nomScroll, const QString& identifiant)
{
    note(QStringLiteral("AvertirTriScroll"), nomScroll, identifiant);
}

void HoteScript::ParamCharge(const QString& nomScroll)
{
    note(QStringLiteral("ParamCharge"), nomScroll);
}

void HoteScript::ModificationColonnage()
{
    note(QStringLiteral("ModificationColonnage"), QString());
}

void HoteScript::EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b)
{
    // Empty and null values become empty texts but the separators stay, so the code is still what
    // stands before the first space.
    auto texte = [](const vb::Variant& v) { return v.isEmpty() || v.isNull() ? QString() : vb::CStr(v); };
    note(QStringLiteral("EvenementDansComplement"), nomScroll,
        QString::number(code) + QLatin1Char(' ') + texte(a) + QLatin1Char(' ') + texte(b));
}

} // namespace grid
