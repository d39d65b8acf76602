// The list window's own commands (its pop-up menu's): export, printing, colours, font.

#include "lists/export.h"
#include "lists/fenetres/dialoguesliste.h"
#include "lists/fenetres/frmcouleurs.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/impression.h"

#include "core/fenetres/chainefenetre.h"
#include "core/gereerreur.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace lists {

void frmQORListe::Exporte(const QString& code)
{
    try {
        DemandesExportFenetre demandes;
        ExporteListe(m_liste, code, demandes);
        txtFocus.SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (EXP)"));
    }
}

void frmQORListe::Imprime(bool ecran)
{
    try {
        ImprimeListeCourante(m_liste, ecran);
        txtFocus.SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (IMP)"));
    }
}

void frmQORListe::Couleurs()
{
    try {
        txtFocus.SetFocus();
        frmCouleurs& d = forms::Nouvelle<frmCouleurs>();
        d.Prepare(m_liste.GetDb(), m_liste.GetRcs(), m_liste.GetTable());
        d.SetValeurs(m_liste.vue().couleurs);
        core::OuvreFenetre(this, d);
        core::AttendFermeture(d);
        if (!d.Loaded()) return;
        const QList<RegleCouleur> regles = d.GetValeurs();
        forms::Unload(d);
        if (!Loaded()) return;
        m_liste.SetCouleurs(regles);
        // The rules are kept with the view at once: the user asked for them.
        m_liste.EnregPropListe();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (COUL)"));
    }
}

} // namespace lists
