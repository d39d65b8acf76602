/*
 * Picks the tip to show and remembers where to resume. AfficheAstuce calls ouvre, which loads the
 * lines and the saved settings, and opens the window only if that succeeds; suivante then moves
 * through the loaded lines, and ferme saves the position and the box.
 */
#include "shell/astuces.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"

#include <QFileInfo>

namespace shell {

namespace {

    const QString kNumero = QStringLiteral("NumeroAstuce");
    const QString kCase = QStringLiteral("CaseCochee");

    QString fichierAstuces()
    {
        return core::programme().RepDonnees + QStringLiteral("Astuces.dat");
    }

} // namespace

bool Astuces::ouvre(bool auDemarrage)
{
    // Cleared first, so after a refused opening there are no tips and suivante does nothing.
    m_lignes.clear();
    m_numero = 0;
    m_texte.clear();
    if (!QFileInfo::exists(win::cheminLinux(fichierAstuces()))) return false;
    const QString coche = core::LitIni(core::SectionPoste(), kCase).trimmed();
    // A workstation with no saved setting counts as having the box on.
    m_caseCochee = coche.isEmpty() || core::ValNum(vb::Variant(coche)) != 0;
    if (auDemarrage && !m_caseCochee) return false;
    const std::optional<QString> contenu = win::litFichierTexte(fichierAstuces());
    if (!contenu || contenu->isEmpty()) return false;
    m_lignes = contenu->split(QStringLiteral("\n"));
    for (QString& l : m_lignes)
        if (l.endsWith(u'\r')) l.chop(1);
    // At least one line is kept, even for a file holding a single line break; the modulo below
    // divides by this count.
    if (m_lignes.size() > 1 && m_lignes.last().isEmpty()) m_lignes.removeLast(); // the final line break
    // With 5 tips, a saved 6 gives (6 - 1) % 5 + 1 = 1 and a saved 12 gives 2.
    int n = static_cast<int>(core::ValNum(vb::Variant(core::LitIni(core::SectionPoste(), kNumero))));
    if (n <= 0) n = 1;
    // Past the last tip the file starts again.
    lit((n - 1) % static_cast<int>(m_lignes.size()) + 1);
    return true;
}

void Astuces::lit(int numero)
{
    m_numero = numero;
    const QString ligne = m_lignes.value(numero - 1).trimmed();
    // On a blank line the number moves on but the previous text stays.
    if (!ligne.isEmpty()) m_texte = ligne;
}

void Astuces::suivante()
{
    if (m_lignes.isEmpty()) return;
    lit(m_numero >= m_lignes.size() ? 1 : m_numero + 1);
}

void Astuces::ferme(bool caseCochee)
{
    m_caseCochee = caseCochee;
    // The number is saved without wrapping, as ouvre does that. A failed write is dropped so that
    // closing still goes through.
    try {
        core::EcritIni(core::SectionPoste(), kNumero, m_numero + 1);
        core::EcritIni(core::SectionPoste(), kCase, caseCochee ? 1 : 0);
    } catch (const vb::Erreur&) {
    }
}

void AfficheAstuce(bool auDemarrage)
{
    Astuces a;
    if (!a.ouvre(auDemarrage)) return;
    // The window works on a local object, so it must be closed before this function returns; hence
    // the modal opening.
    core::ecran().OuvreFenetre(a, core::OuvertureModale);
}

} // namespace shell
