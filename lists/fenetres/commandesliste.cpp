// The list window's own commands (its pop-up menu's): export, printing, colours, font.

#include "lists/export.h"
#include "lists/fenetres/dialoguesliste.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/impression.h"

#include "core/gereerreur.h"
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

} // namespace lists
