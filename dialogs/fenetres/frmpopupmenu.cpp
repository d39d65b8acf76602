/*
 * Shows a pop-up menu by name and turns the chosen key into state the caller reads afterwards.
 * Montre and the public Choisit end in the same private Choisit, so a choice given by key leaves
 * what a choice made on screen would. m_coches holds the check marks between showings, because
 * Montre builds a new pop-up object each time.
 */
#include "dialogs/fenetres/frmpopupmenu.h"

#include "platform/qorcmn/qorpopupmenu.h"

namespace dialogs {

void RemplitMenu(qorcmn::QorPopupMenu& menu, const MenuDecrit& description)
{
    for (const ElementMenu& e : description.elements)
        menu.AddItem(e.legende, e.cle, e.parent, e.coche, e.actif);
}

frmPopupMenu::frmPopupMenu()
    : Form(QStringLiteral("frmPopupMenu"))
{
}

void frmPopupMenu::Construit()
{
    Visible(false);
    Tag(QString());
}

int frmPopupMenu::Mnuindex()
{
    const int v = m_index;
    m_index = -1;
    return v;
}

QString frmPopupMenu::MnuTitre()
{
    const QString v = m_titre;
    m_titre.clear();
    return v;
}

QString frmPopupMenu::Montre(const QString& nom, int x, int y, QWidget* proprietaire)
{
    const QString xml = XmlMenu(nom);
    if (xml.isEmpty()) return {};
    const MenuDecrit description = LitMenu(xml);
    qorcmn::QorPopupMenu menu;
    RemplitMenu(menu, description);
    for (const ElementMenu& e : description.elements)
        if (e.basculeCoche) menu.Checked(e.cle, m_coches.value(e.cle));
    return Choisit(description, menu.Execute(x, y, proprietaire));
}

QString frmPopupMenu::Choisit(const QString& nom, const QString& cle)
{
    const QString xml = XmlMenu(nom);
    if (xml.isEmpty()) return {};
    return Choisit(LitMenu(xml), cle);
}

QString frmPopupMenu::Choisit(const MenuDecrit& description, const QString& cle)
{
    const ElementMenu* choisi = description.element(cle);
    if (!choisi || choisi->code < 0) return {};
    // A key not yet in m_coches reads as false, so its first choice stores true.
    if (choisi->basculeCoche) m_coches.insert(cle, !m_coches.value(cle));
    if (description.titre.isEmpty()) {
        Tag(QString::number(choisi->code));
    } else {
        // In PopupFond, PFondSous(2) leaves index 12 and the earlier title, while PFond(0) leaves
        // index 0 and sets MnuCalendrier.
        if (!choisi->gardeTitre) m_titre = description.titre;
        m_index = choisi->code;
    }
    return cle;
}

} // namespace dialogs
