#include "core/msgboite.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/langagemessage.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

namespace core {

namespace {
    struct EmplacementOuverte
    {
        bool valeur = false;
    };
    bool& etatOuverte()
    {
        return core::processus().etat<EmplacementOuverte>().valeur;
    }

    struct BoiteEnCours
    {
        BoiteEnCours() { etatOuverte() = true; }
        ~BoiteEnCours() { etatOuverte() = false; }
        BoiteEnCours(const BoiteEnCours&) = delete;
        BoiteEnCours& operator=(const BoiteEnCours&) = delete;
    };

    void messageDeSecours(int numero)
    {
        ecran().MessageDeSecours(programme().TitreApplication, QStringLiteral("Message : Erreur %1").arg(numero));
    }
} // namespace

bool BoiteOuverte()
{
    return etatOuverte();
}

BoiteMessage PrepareBoite(
    const QString& message, const std::optional<QString>& titre, const QString& boutons, long aide)
{
    const TexteMessage texte = AnalyseTexteMessage(message);
    BoiteMessage boite;
    boite.titre = titre.value_or(programme().TitreApplication);
    // The paths the message names read as on this computer, whatever form the code built them in.
    boite.texte = win::cheminsPourUtilisateur(texte.texte);
    boite.icone = texte.icone;
    boite.bips = texte.bips;
    const QList<BoutonMessage> liste = AnalyseBoutons(boutons);
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const BoutonMessage& b = liste.at(i);
        boite.boutons.append(b.legende);
        // The window gives the focus to the first default button and Escape presses the first
        // Escape button.
        if (b.defaut && boite.defaut < 0) boite.defaut = static_cast<int>(i);
        if (b.echap && boite.echap < 0) boite.echap = static_cast<int>(i);
    }
    boite.aide = static_cast<int>(aide);
    boite.ouvreAide = [](int rubrique) { AideRubrique(rubrique); };
    return boite;
}

int MsgBoite(const QString& message, const std::optional<QString>& titre, const QString& boutons, long aide)
{
    return MsgBoite(PrepareBoite(message, titre, boutons, aide));
}

int MsgBoite(const BoiteMessage& boite)
{
    if (programme().ServeurAutomation && !messages().AffichageMessages) {
        // No box can be shown to the client program: the question counts as answered with its
        // default button, and the text is kept for the automation object's last error.
        messages().MessageNonAffiche = boite.texte;
        return boite.defaut >= 0 ? boite.defaut + 1 : 1;
    }
    // One box at a time: a message asked for while one is open is dropped.
    if (etatOuverte()) return 0;
    int resultat = 0;
    try {
        const BoiteEnCours enCours;
        ecran().PointeurSouris(PointeurDefaut);
        resultat = ecran().MontreMessage(boite);
    } catch (const vb::Erreur& e) {
        messageDeSecours(e.numero());
    } catch (...) {
        messageDeSecours(51);
    }
    return resultat;
}

} // namespace core
