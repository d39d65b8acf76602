/*
 * Holds what the export windows share: the access right, the progress bar, the choice of accounts
 * and of the file, and the key and closing handlers. A derived window calls PrendOption while
 * loading and supplies its account and file fields through champComptes and champFichier. The
 * right is held until Form_Unload gives it back.
 */
#include "exports/fenetres/fenetreexport.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "editions/criteres.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/listes.h"

#include <algorithm>
#include <cmath>

namespace exports {

namespace {
    // The option of the rights catalogue of the export windows.
    constexpr int kOptionExport = 122;
}

FenetreExport::FenetreExport(const QString& nom, const QString& titre)
    : Form(nom)
    , m_titre(titre)
{
}

bool FenetreExport::PrendOption()
{
    // The result is kept so that Form_Unload releases only a right that was really obtained.
    m_optionPrise = session::VerifAccesPoste(kOptionExport);
    return m_optionPrise;
}

// Sets the total that later DoProgress calls divide by. When another window is in front, neither
// the total nor the bar changes.
void FenetreExport::SetProgress(long total, long position)
{
    if (forms::Screen::ActiveForm() != this) return;
    Progress.Visible(true);
    m_total = total;
    DoProgress(position);
}

void FenetreExport::DoProgress(long position)
{
    if (forms::Screen::ActiveForm() != this) return;
    forms::Screen::MousePointer(forms::vbHourglass);
    // Nothing to count: the bar stays empty until the end.
    const double pourcent = m_total <= 0 ? 0 : std::clamp(std::round(double(position) * 100.0 / double(m_total)), 0.0, 100.0);
    if (Progress.Value() != pourcent) Progress.Value(pourcent);
    // Lets the bar repaint, but other pending events are handled too, so handlers can run while
    // the export is under way.
    forms::DoEvents();
}

void FenetreExport::FinProgress()
{
    if (forms::Screen::ActiveForm() != this) return;
    Progress.Visible(false);
}

void FenetreExport::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (typeListe.toUpper() != QLatin1String("LPC") || indexBouton != session::ActionChoixListe) return;
    // The selection is read before the list is closed.
    const QString comptes = editions::ListeSelection(liste);
    liste.Ferme();
    champComptes().Text(comptes);
}

void FenetreExport::ChoisitFichier(bool balance)
{
    core::DonneFocus(champFichier());
    // Starts as a pattern and receives the chosen name. If the dialogue is cancelled, the field
    // keeps its text.
    QString fichier = balance ? QStringLiteral("*.bal") : QStringLiteral("*.ecr");
    const QString filtre = balance ? QStringLiteral("*.bal|*.bal|*.ecr|*.ecr|Tous les fichiers|*.*")
                                   : QStringLiteral("*.ecr|*.ecr|*.bal|*.bal|Tous les fichiers|*.*");
    if (core::DialogueFichier(true, fichier, balance ? QStringLiteral("bal") : QStringLiteral("ecr"), QString(), filtre, 4)
        && !fichier.trimmed().isEmpty())
        champFichier().Text(fichier);
}

void FenetreExport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(m_titre + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FenetreExport::Form_KeyPress(int& KeyAscii)
{
    // Escape is dropped as a character; Form_KeyDown has already passed the key to GereTouches.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FenetreExport::Form_Unload(int&)
{
    if (m_optionPrise) session::LibereOption(kOptionExport);
    // Cleared so that the right cannot be released twice.
    m_optionPrise = false;
    core::MemorisePositionFiche(*this);
    core::LiberePeriodes(*this);
    core::FermeFenetre(*this);
}

} // namespace exports
