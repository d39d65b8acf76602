/*
 * A screen that answers from prepared replies and records what it was asked. It takes the place of
 * the current screen for as long as the object lives, and windows, files and folders requested
 * meanwhile are noted in lists.
 */
#include "core/ecranscript.h"

#include <algorithm>

namespace core {

EcranScript::EcranScript()
    : m_precedent(installeEcran(this))
{
}

// Puts back the screen found at construction, so nested instances must be destroyed in reverse
// order.
EcranScript::~EcranScript()
{
    installeEcran(m_precedent);
}

void EcranScript::vide()
{
    videReponses();
    m_demandees.clear();
    m_pointeurs.clear();
    m_fichiers.clear();
}

void EcranScript::MessageDeSecours(const QString& titre, const QString& texte)
{
    BoiteMessage boite;
    boite.titre = titre;
    boite.texte = texte;
    boite.icone = IconeMessage::Avertissement;
    boite.boutons = { QStringLiteral("OK") };
    note(boite);
}

void EcranScript::PointeurSouris(int pointeur)
{
    m_pointeurs.append(pointeur);
    ServicesEcran::PointeurSouris(pointeur);
}

bool EcranScript::OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode)
{
    const QString nom = logique.nomFenetre();
    m_demandees.append(nom);
    // The first entry with that name, ignoring case, decides the result; a window without one is
    // noted but reported as not opened.
    for (auto& [n, action] : m_ouvertures) {
        if (n.compare(nom, Qt::CaseInsensitive) == 0) return action(logique, mode);
    }
    return false;
}

bool EcranScript::OuvreFichierBureau(const QString& fichierLocal)
{
    m_fichiers.append(fichierLocal);
    return true;
}

bool EcranScript::OuvreAdresse(const QString& adresse)
{
    m_fichiers.append(adresse);
    return true;
}

QString EcranScript::ChoixDossier(const QString& titre)
{
    m_titresDossiers << titre;
    // Replies are used up in order, one per call; after the last, the choice is empty.
    return m_dossiers.isEmpty() ? QString() : m_dossiers.takeFirst();
}

} // namespace core
